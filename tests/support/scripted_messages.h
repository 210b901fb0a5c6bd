#pragma once
// User messages that answer from a script and record what they were asked and told.

#include <deque>
#include <string>
#include <vector>

#include "core/words/user_messages.h"

namespace testing_support {

class ScriptedMessages : public core::UserMessages {
public:
    struct Question {
        std::string question, accept, cancel;
        std::vector<std::string> choices;  // every button, for choose; accept and cancel for confirm
    };

    // Answers to confirm and choose, in order: for choose, true takes the first choice and
    // false the last. Once the script has run out, the user cancels (takes the last).
    std::deque<bool> answers;
    // Answers to choose by index, taken before `answers` while there are any.
    std::deque<std::size_t> choices;
    std::vector<Question> questions;
    std::vector<std::string> errors;

    bool confirm(const std::string& question, const std::string& accept, const std::string& cancel) override {
        questions.push_back({question, accept, cancel, {accept, cancel}});
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::size_t choose(const std::string& question, const std::vector<std::string>& offered) override {
        questions.push_back({question, offered.front(), offered.back(), offered});
        if (!choices.empty()) {
            const std::size_t choice = choices.front();
            choices.pop_front();
            return choice;
        }
        if (answers.empty()) return offered.size() - 1;
        const bool answer = answers.front();
        answers.pop_front();
        return answer ? 0 : offered.size() - 1;
    }
    void showError(const std::string& message) override { errors.push_back(message); }
};

}  // namespace testing_support
