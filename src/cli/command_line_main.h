#pragma once
// The program's command line, run instead of the window when the arguments ask for it
// (AsksForCommandLine). Builds no Qt object, so it needs no display.

#include <ostream>
#include <span>
#include <string>

#include "cli/series_runner.h"

namespace cli {

// Reads `args` (less the program's name): --help and --version print on `out`; a usage
// error is told on `err` with a pointer to --help; a series request runs with its
// messages on `err`. Returns the exit status (series_runner.h).
int RunCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const RunOptions& options);

// RunCommandLine on standard output and standard error, with the live counter when
// standard error is a terminal. An interrupt or a termination request stops the series
// between frames; the process then ends by that signal, as the caller expects of it.
int CommandLineMain(std::span<const std::string> args);

}  // namespace cli
