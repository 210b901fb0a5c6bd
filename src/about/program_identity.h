#pragma once
// The program's name and build, as the About dialog and the command line show them.
// Qt-free, so that the command line can show them without the About module.

namespace about {

inline constexpr char ProgramName[] = "Stampello";
inline constexpr char ProgramBuild[] = "Build 17";

}  // namespace about
