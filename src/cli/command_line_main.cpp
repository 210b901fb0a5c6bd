/*
 * Answers a parsed command line without building any Qt object: usage errors and help or version
 * text go straight to a stream, and a series goes to RunSeries. CommandLineMain wraps the run in
 * an interrupt watch whose flag the series polls, and only after the run returns does it end the
 * process by any signal that came.
 */
#include "cli/command_line_main.h"

#include <unistd.h>

#include <iostream>
#include <variant>

#include "cli/command_line.h"
#include "cli/interrupt_watch.h"
#include "cli/usage_text.h"
#include "cli/window_display.h"
#include "core/words/printable_name.h"

namespace cli {

int RunCommandLine(const CommandLine& call, std::ostream& out, std::ostream& err, const RunOptions& options) {
    if (const auto* error = std::get_if<UsageError>(&call)) {
        err << "stampello: " << core::PrintableName(error->message) << "\nTry 'stampello --help' for more.\n" << std::flush;
        return ExitUsage;
    }
    if (const auto* info = std::get_if<InfoRequest>(&call)) {
        out << (*info == InfoRequest::Help ? UsageText() : VersionText()) << std::flush;
        return ExitSuccess;
    }
    if (std::holds_alternative<WindowRequest>(call)) {
        err << NoDisplayText() << std::flush;
        return ExitUsage;
    }
    // Only SeriesRequest remains of the four alternatives here, so std::get cannot throw.
    return RunSeries(std::get<SeriesRequest>(call), err, options);
}

int RunCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const RunOptions& options) {
    return RunCommandLine(ParseCommandLine(args), out, err, options);
}

int CommandLineMain(const CommandLine& call) {
    InterruptWatch interrupt;
    RunOptions options;
    // isatty gives 1 only for a terminal, so a redirected or piped standard error gets no
    // rewritten status line.
    options.liveProgress = isatty(STDERR_FILENO) == 1;
    options.stopRequested = [&interrupt] { return interrupt.requested(); };
    const int status = RunCommandLine(call, std::cout, std::cerr, options);
    // Called after the run has wound up and flushed, so whole files stay; it returns when no
    // signal came, and the status is returned.
    interrupt.EndByTheSignal();
    return status;
}

}  // namespace cli
