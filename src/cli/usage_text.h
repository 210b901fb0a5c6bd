#pragma once
// What --help and --version print.

#include <string>

namespace cli {

// How to call the command line, what it writes, its exit statuses, and the keys of the
// settings file with a line on each. Plain ASCII; ends in a line break.
std::string UsageText();

// The program's name and build, as the About dialog shows them: "Stampello (Build 17)" for build 17.
// Ends in a line break.
std::string VersionText();

}  // namespace cli
