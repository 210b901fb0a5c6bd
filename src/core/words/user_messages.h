#pragma once
// Questions and failure messages to the user, behind an interface so that tests can
// script the answers. Both are modal: they return once the user has answered or seen them.
// Texts are UTF-8.

#include <cstddef>
#include <string>
#include <vector>

namespace core {

class UserMessages {
public:
    virtual ~UserMessages() = default;
    // Asks `question` with two buttons. True only when the user chose `accept`; the
    // `cancel` button is the default, so Return and Escape both answer with it.
    virtual bool confirm(const std::string& question, const std::string& accept, const std::string& cancel) = 0;
    // Asks `question` with one button per choice, in order; the last choice is the default,
    // so Return and Escape both answer with it. The index of the choice taken.
    virtual std::size_t choose(const std::string& question, const std::vector<std::string>& choices) = 0;
    // Tells the user that something failed.
    virtual void showError(const std::string& message) = 0;
};

}  // namespace core
