#pragma once
// User messages that answer from a script and record what they were asked and told.

#include <deque>
#include <string>
#include <vector>

#include "core/user_messages.h"

namespace testing_support {

class ScriptedMessages : public core::UserMessages {
public:
    struct Question {
        std::string question, accept, cancel;
    };

    // Answers to confirm, in order; once the script has run out, the user cancels.
    std::deque<bool> answers;
    std::vector<Question> questions;
    std::vector<std::string> errors;

    bool confirm(const std::string& question, const std::string& accept, const std::string& cancel) override {
        questions.push_back({question, accept, cancel});
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showError(const std::string& message) override { errors.push_back(message); }
};

}  // namespace testing_support
