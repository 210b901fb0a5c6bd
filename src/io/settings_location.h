#pragma once
// Where the default settings file lives, the one read at start-up and written at exit.
//
//   WorkingFolder  "Stampello.ini" in the working folder: the program started from a shell.
//   UserConfig     "Stampello.ini" in the user's configuration folder for this program:
//                  $XDG_CONFIG_HOME/stampello/, or $HOME/.config/stampello/ when
//                  XDG_CONFIG_HOME is unset, empty or not an absolute path (such a value
//                  is to be ignored). The menu entry starts the program so (--desktop).
//                  Without a home folder either, the working folder's file is used.
//
// Nothing is looked at on disk; the configuration folder need not exist yet.

#include <filesystem>
#include <string>
#include <system_error>

#include "base/environment.h"

namespace io {

enum class SettingsPlace { WorkingFolder, UserConfig };

// `workingFolder` may be empty, which gives a path relative to the working folder.
std::string DefaultSettingsPath(SettingsPlace place, const std::filesystem::path& workingFolder,
                                const base::EnvironmentLookup& environment);

// Creates the folders of `settingsPath` that do not exist yet, each open to its owner
// only, as configuration folders are made. An empty error when the folder is there.
[[nodiscard]] std::error_code MakeSettingsFolder(const std::string& settingsPath);

}  // namespace io
