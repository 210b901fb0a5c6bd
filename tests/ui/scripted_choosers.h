#pragma once
// Choosers that answer from a script and record how they were asked, for window tests.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/look/colour_chooser.h"
#include "io/file_chooser.h"

namespace uitest {

struct FileRequest {
    bool save = false;
    bool folder = false;
    std::string title;
    std::string preset;
    std::string filters;
};

class ScriptedFileChooser : public io::FileChooser {
public:
    // Answers in order; an empty answer (also when the script has run out) is a cancel.
    std::deque<std::string> answers;
    std::vector<FileRequest> requests;

    std::string chooseOpenFile(const std::string& title, const std::string& preset,
                               const std::string& filters) override {
        return answer({false, false, title, preset, filters});
    }
    std::string chooseSaveFile(const std::string& title, const std::string& preset,
                               const std::string& filters) override {
        return answer({true, false, title, preset, filters});
    }
    std::string chooseFolder(const std::string& title, const std::string& preset) override {
        return answer({false, true, title, preset, {}});
    }

private:
    std::string answer(FileRequest request) {
        requests.push_back(std::move(request));
        if (answers.empty()) return {};
        std::string next = answers.front();
        answers.pop_front();
        return next;
    }
};

class ScriptedColourChooser : public core::ColourChooser {
public:
    // Answers in order; nothing (also when the script has run out) is a cancel.
    std::deque<std::optional<std::int64_t>> answers;
    std::vector<std::int64_t> starts;

    std::optional<std::int64_t> chooseColour(std::int64_t start) override {
        starts.push_back(start);
        if (answers.empty()) return std::nullopt;
        auto next = answers.front();
        answers.pop_front();
        return next;
    }
};

}  // namespace uitest
