#include "cli/command_line_main.h"

#include <unistd.h>

#include <iostream>
#include <variant>

#include "cli/command_line.h"
#include "cli/interrupt_watch.h"
#include "cli/usage_text.h"
#include "core/printable_name.h"

namespace cli {

int RunCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const RunOptions& options) {
    const CommandLine parsed = ParseCommandLine(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        err << "stampello: " << core::PrintableName(error->message) << "\nTry 'stampello --help' for more.\n" << std::flush;
        return ExitUsage;
    }
    if (const auto* info = std::get_if<InfoRequest>(&parsed)) {
        out << (*info == InfoRequest::Help ? UsageText() : VersionText()) << std::flush;
        return ExitSuccess;
    }
    return RunSeries(std::get<SeriesRequest>(parsed), err, options);
}

int CommandLineMain(std::span<const std::string> args) {
    InterruptWatch interrupt;
    RunOptions options;
    options.liveProgress = isatty(STDERR_FILENO) == 1;
    options.stopRequested = [&interrupt] { return interrupt.requested(); };
    const int status = RunCommandLine(args, std::cout, std::cerr, options);
    interrupt.EndByTheSignal();
    return status;
}

}  // namespace cli
