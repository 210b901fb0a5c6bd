#pragma once
// The program's command line: everything the arguments ask for but an open window. Builds
// no Qt object, so it needs no display.

#include <ostream>
#include <span>
#include <string>

#include "cli/command_line.h"
#include "cli/series_runner.h"

namespace cli {

// Answers `call`: --help and --version print on `out`; a usage error is told on `err`
// with a pointer to --help; a series request runs with its messages on `err`. A window
// request comes here only when there is no display for it (window_display.h): that is
// told on `err`, with ExitUsage. Returns the exit status (series_runner.h).
int RunCommandLine(const CommandLine& call, std::ostream& out, std::ostream& err, const RunOptions& options);
// The same for the arguments less the program's name.
int RunCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const RunOptions& options);

// RunCommandLine on standard output and standard error, with the live counter when
// standard error is a terminal. An interrupt or a termination request stops the series
// at once, its files already whole kept; the process then ends by that signal, as the
// caller expects of it.
int CommandLineMain(const CommandLine& call);

}  // namespace cli
