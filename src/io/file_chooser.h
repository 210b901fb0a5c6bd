#pragma once
// Modal file choosers, behind an interface so that tests can script the answers.
// `filters` is a list of name|patterns pairs joined by "|", patterns separated by ";",
// for example "Settings|*.ini|all|*.*"; the first filter is preselected.
// An empty result means the user cancelled. No chooser changes the working directory.

#include <string>

namespace io {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen file need not exist; its folder must. `preset` fills in folder and name.
    virtual std::string chooseOpenFile(const std::string& title, const std::string& preset,
                                       const std::string& filters) = 0;
    // An existing folder; `preset` is the folder it opens in.
    virtual std::string chooseFolder(const std::string& title, const std::string& preset) = 0;
    // Never asks before an existing file is replaced.
    virtual std::string chooseSaveFile(const std::string& title, const std::string& preset,
                                       const std::string& filters) = 0;
};

}  // namespace io
