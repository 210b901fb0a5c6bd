/*
 * Turns the argument list into a CommandLine: a series request, a window request, an info request
 * or a usage error. AsksForSeries first looks for a series option before "--" and so decides
 * whether ParseSeries or ParseWindow reads the whole list. Both parsers treat any argument not
 * starting with "-", and every argument after "--", as a picture. Both match options against
 * kOptions and stop at the first problem with a UsageError whose message names it. ParseWindow
 * also keeps Qt's own options, with their values, in the order given.
 */
#include "cli/command_line.h"

#include <array>
#include <charconv>
#include <limits>
#include <string_view>
#include <utility>

#include "core/series/output_names.h"
#include "core/series/output_size.h"

namespace cli {
namespace {

// Count is no option but the number of them; it sizes the flags in ParseSeries, so it stays last.
enum class Option {
    Create, Settings, Range, Format, Size, OutputDir, Force, AllowCut, DesignSize, Desktop, Help, Version, Count
};

struct OptionName {
    std::string_view name;
    Option option;
    bool takesValue;
};

// Names are matched whole, and takesValue decides whether ParseSeries reads a value; "-h" and
// "--help" map to the same Option.
constexpr OptionName kOptions[] = {
    {"--create", Option::Create, false},   {"--settings", Option::Settings, true},
    {"--range", Option::Range, true},      {"--format", Option::Format, true},
    {"--output-dir", Option::OutputDir, true}, {"--force", Option::Force, false},
    {"--allow-cut", Option::AllowCut, false},  {"--design-size", Option::DesignSize, true},
    {"--size", Option::Size, true},
    {"--desktop", Option::Desktop, false}, {"--help", Option::Help, false},
    {"-h", Option::Help, false},           {"--version", Option::Version, false},
};

// The options that ask for a series rather than the window.
bool IsSeriesOption(Option option) {
    // Both parsers read these three, so they alone never choose the series: "--desktop --help"
    // goes to ParseWindow.
    return option != Option::Desktop && option != Option::Help && option != Option::Version;
}

// An option Qt reads itself when the window's application starts, named without its dash.
// Qt takes each with one dash or two, and its value as the next argument; only a few
// also take "=VALUE" in the same argument.
struct QtOption {
    std::string_view name;
    bool takesValue;
    bool valueAfterEquals = false;
};

constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},          {"qwindowgeometry", true},    {"geometry", true},
    {"qwindowtitle", true},    {"title", true},              {"qwindowicon", true},
    {"icon", true},            {"session", true},            {"style", true, true},
    {"stylesheet", true, true}, {"qmljsdebugger", true, true}, {"display", true},
    {"name", true},            {"visual", true},             {"reverse", false},
    {"testability", false},    {"widgetcount", false},       {"nograb", false},
    {"dograb", false},
};

// How Qt reads an argument: the Qt option it names and whether the value came with it.
struct QtOptionUse {
    const QtOption* option = nullptr;
    bool valueAttached = false;
};

std::optional<QtOptionUse> FindQtOption(std::string_view arg) {
    // Dropping one dash from "--" and then one more reduces "-style" and "--style" alike to
    // "style". An argument with no dash, or with three, matches nothing.
    if (arg.starts_with("--")) arg.remove_prefix(1);
    if (!arg.starts_with('-')) return std::nullopt;
    arg.remove_prefix(1);
    for (const QtOption& option : kQtOptions) {
        if (arg == option.name) return QtOptionUse{&option, false};
        // "-style=fusion" starts with "style" followed by "=", so its value is attached.
        // "-stylesheet=a" fails that test for "style" and matches "stylesheet" later.
        // "-platform=xcb" matches nothing, since platform lacks valueAfterEquals.
        if (option.valueAfterEquals && arg.starts_with(option.name) && arg.substr(option.name.size()).starts_with('='))
            return QtOptionUse{&option, true};
    }
    return std::nullopt;
}

constexpr std::string_view kEndOfOptions = "--";

// Pairs each name the user types with the number stored in request.format; the table order is also
// the order in which the error message lists the names.
constexpr std::pair<std::string_view, std::int64_t> kFormats[] = {
    {"png", 0}, {"jpeg70", 1}, {"jpeg80", 2}, {"jpeg90", 3}, {"jpeg100", 4}, {"png-small", 5},
};

// An argument naming one of our options, with the value it carries after "=", if any.
struct NamedOption {
    const OptionName* option = nullptr;
    std::optional<std::string_view> attachedValue;
};

// The name ends at the first "=": "--range=1-5" gives "--range" with "1-5", "--force=" gives an
// empty attached value, and "--forced" matches nothing.
std::optional<NamedOption> FindOption(std::string_view arg) {
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    for (const OptionName& option : kOptions) {
        if (option.name != name) continue;
        if (equals == std::string_view::npos) return NamedOption{&option, std::nullopt};
        return NamedOption{&option, arg.substr(equals + 1)};
    }
    return std::nullopt;
}

// Values are quoted in double quotes, whole arguments (below) in single ones.
std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

// An argument as the user typed it, in the words of an error about it.
std::string Argument(std::string_view arg) {
    std::string quoted(1, '\'');
    quoted.append(arg).push_back('\'');
    return quoted;
}

UsageError UnknownOption(std::string_view arg) { return UsageError{"unknown option " + Argument(arg)}; }

// An optional "-" and decimal digits, nothing else. A number beyond 64 bits saturates, so
// that the range check below refuses it like any other number out of range.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a leading "-" but not "+" or a space. A character left over, as in "12a" or
    // a lone "-", fails here; empty text passes this test and fails on its error below.
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        return text.front() == '-' ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    if (error != std::errc()) return std::nullopt;
    return value;
}

// START-STOP, each an optional "-" and digits: the separator is the first "-" that follows
// a digit, so "-5--1" reads as -5 and -1 (and is then refused: no file has a negative number).
std::variant<NumberRange, UsageError> ParseRange(std::string_view text) {
    std::size_t separator = std::string_view::npos;
    // Starting at index 1 keeps a leading "-" with START: "10-20" splits at index 2, while "7"
    // finds no separator and gets the format error.
    for (std::size_t i = 1; i < text.size() && separator == std::string_view::npos; ++i) {
        if (text[i] == '-' && text[i - 1] >= '0' && text[i - 1] <= '9') separator = i;
    }
    const std::optional<std::int64_t> start = separator == std::string_view::npos
                                                  ? std::nullopt
                                                  : WholeNumber(text.substr(0, separator));
    const std::optional<std::int64_t> stop =
        start ? WholeNumber(text.substr(separator + 1)) : std::nullopt;
    if (!start || !stop) {
        return UsageError{"--range wants START-STOP, two whole numbers such as 1-50, not " + Quoted(text)};
    }
    const auto fileNumber = [](std::int64_t n) { return n >= core::MinFileNumber && n <= core::MaxFileNumber; };
    if (!fileNumber(*start) || !fileNumber(*stop)) {
        return UsageError{"--range " + std::string(text) + ": the numbers lie within " +
                          std::to_string(core::MinFileNumber) + "-" + std::to_string(core::MaxFileNumber)};
    }
    // START equal to STOP + 1 is an empty range and is accepted: with numbers in range, "6-5"
    // passes and "7-5" is refused.
    if (*start > *stop + 1) {
        return UsageError{"--range " + std::string(text) +
                          ": START is past STOP, so no file would be written (START may be at most STOP + 1)"};
    }
    return NumberRange{*start, *stop};
}

// WIDTHxHEIGHT ("1920x1080"), each side a whole number from 1 to core::MaxDesignSide.
std::variant<core::PictureSize, UsageError> ParseDesignSize(std::string_view text) {
    const std::size_t times = text.find_first_of("xX");
    const auto side = [](std::string_view digits) -> std::optional<std::int64_t> {
        // A leading "-" is refused here, so "-5x10" gets the format message rather than the range
        // message.
        if (digits.empty() || digits.front() == '-') return std::nullopt;
        return WholeNumber(digits);
    };
    const std::optional<std::int64_t> width = times == std::string_view::npos ? std::nullopt : side(text.substr(0, times));
    // HEIGHT is everything after the first x, so "10x20x30" leaves "20x30", which is refused as a
    // number.
    const std::optional<std::int64_t> height = width ? side(text.substr(times + 1)) : std::nullopt;
    if (!width || !height) {
        return UsageError{"--design-size wants WIDTHxHEIGHT, such as 1920x1080, not " + Quoted(text)};
    }
    if (*width < 1 || *height < 1 || *width > core::MaxDesignSide || *height > core::MaxDesignSide) {
        return UsageError{"--design-size " + std::string(text) + ": each side lies within 1-" +
                          std::to_string(core::MaxDesignSide)};
    }
    return core::PictureSize{*width, *height};
}

std::variant<std::int64_t, UsageError> ParseFormat(std::string_view text) {
    // The list of names is built during the search, so on failure it holds all of them,
    // comma-separated.
    std::string known;
    for (const auto& [name, format] : kFormats) {
        if (name == text) return format;
        known += (known.empty() ? "" : ", ") + std::string(name);
    }
    return UsageError{"--format " + Quoted(text) + " is not one of " + known};
}

// Whether a series option stands among the arguments, before any "--".
bool AsksForSeries(std::span<const std::string> args) {
    // After "--" every argument is a picture, so "-- --create a.png" goes to ParseWindow, which
    // refuses it for naming two pictures.
    for (const std::string& arg : args) {
        if (arg == kEndOfOptions) return false;
        const std::optional<NamedOption> named = FindOption(arg);
        if (named && IsSeriesOption(named->option->option)) return true;
    }
    return false;
}

CommandLine ParseSeries(std::span<const std::string> args) {
    SeriesRequest request;
    // There is one flag per Option, indexed by its enum value, so a second use of any option is
    // refused, flag options such as --force included.
    std::array<bool, static_cast<std::size_t>(Option::Count)> given{};
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument does not start with "-", so it reaches the check below.
        if (optionsEnded || !arg.starts_with('-')) {
            if (arg.empty()) return UsageError{"a picture's name is empty"};
            request.pictures.push_back(arg);
            continue;
        }
        if (arg == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        const std::optional<NamedOption> named = FindOption(arg);
        if (!named) {
            // Qt's options are recognised here only to give a clearer message than "unknown
            // option".
            if (FindQtOption(arg)) return UsageError{Argument(arg) + " is an option of the window, which --create does not open"};
            return UnknownOption(arg);
        }
        const OptionName& option = *named->option;
        const std::string name(option.name);
        bool& seen = given[static_cast<std::size_t>(option.option)];
        // The repeat is checked before the value is read, so "--range 1-2 --range x" reports the
        // repeat.
        if (seen) return UsageError{name + " is given twice"};
        seen = true;

        std::string_view value;
        if (option.takesValue) {
            if (named->attachedValue) {
                value = *named->attachedValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value whatever it looks like: "--output-dir
                // --force" names the folder "--force".
                value = args[++i];
            }
            // A missing last value, an empty next argument and an empty "=" value all end here.
            if (value.empty()) return UsageError{name + " needs a value"};
        } else if (named->attachedValue) {
            return UsageError{name + " takes no value"};
        }

        switch (option.option) {
            // --help and --version end the parse at once, so "--create --help" shows help; an
            // error in an earlier argument still comes first.
            case Option::Help: return InfoRequest::Help;
            case Option::Version: return InfoRequest::Version;
            // Only marked as given; it is checked after the loop, before the pictures are.
            case Option::Create: break;
            case Option::Force: request.force = true; break;
            case Option::AllowCut: request.allowCut = true; break;
            case Option::Desktop: request.desktopSettings = true; break;
            case Option::Settings: request.settingsFile = std::string(value); break;
            case Option::OutputDir: request.outputDir = std::string(value); break;
            case Option::Range: {
                auto range = ParseRange(value);
                if (auto* error = std::get_if<UsageError>(&range)) return std::move(*error);
                request.range = std::get<NumberRange>(range);
                break;
            }
            case Option::Format: {
                auto format = ParseFormat(value);
                if (auto* error = std::get_if<UsageError>(&format)) return std::move(*error);
                request.format = std::get<std::int64_t>(format);
                break;
            }
            case Option::Size: {
                const std::optional<core::PictureSize> size = core::ParseOutputSize(value);
                if (!size) {
                    return UsageError{"--size wants WIDTHxHEIGHT, such as 1280x720, each side within 1-" +
                                      std::to_string(core::MaxOutputSide) + ", not " + Quoted(value)};
                }
                request.outputSize = *size;
                break;
            }
            case Option::DesignSize: {
                auto size = ParseDesignSize(value);
                if (auto* error = std::get_if<UsageError>(&size)) return std::move(*error);
                request.designSize = std::get<core::PictureSize>(size);
                break;
            }
            case Option::Count: break;
        }
    }
    // A missing --create is reported before missing pictures: "--force a.png" gets this message.
    if (!given[static_cast<std::size_t>(Option::Create)]) {
        return UsageError{"--create is missing: it asks for the series of each PICTURE"};
    }
    if (request.pictures.empty()) return UsageError{"--create needs at least one PICTURE"};
    return request;
}

// No series option stands before "--": only --desktop, --help, --version and Qt's options
// can be met among the options.
CommandLine ParseWindow(std::span<const std::string> args) {
    // Since no series option stands before "--", FindOption below can only meet --desktop, --help,
    // -h and --version.
    WindowRequest request;
    std::vector<std::string> pictures;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !arg.starts_with('-')) {
            if (arg.empty()) return UsageError{"a picture's name is empty"};
            pictures.push_back(arg);
            continue;
        }
        if (arg == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        if (const std::optional<NamedOption> named = FindOption(arg)) {
            const std::string name(named->option->name);
            // None of these takes a value, so "--desktop=yes" is refused.
            if (named->attachedValue) return UsageError{name + " takes no value"};
            if (named->option->option == Option::Help) return InfoRequest::Help;
            if (named->option->option == Option::Version) return InfoRequest::Version;
            // Only --desktop gets this far, so this refuses it when given twice.
            if (request.desktopSettings) return UsageError{name + " is given twice"};
            request.desktopSettings = true;
            continue;
        }
        const std::optional<QtOptionUse> qt = FindQtOption(arg);
        if (!qt) return UnknownOption(arg);
        // Qt's option is passed on as typed: "-style fusion" adds two arguments, while
        // "-style=fusion" and "-reverse" add one each.
        request.qtOptions.push_back(arg);
        if (qt->option->takesValue && !qt->valueAttached) {
            if (i + 1 == args.size()) return UsageError{Argument(arg) + " needs a value"};
            // The value is taken whatever it looks like, so "-title --desktop" gives Qt that
            // title.
            request.qtOptions.push_back(args[++i]);
        }
    }
    // The pictures are counted after every argument, so any error found in the loop is reported
    // first.
    if (pictures.size() > 1) {
        return UsageError{"the window opens one PICTURE, not " + std::to_string(pictures.size()) +
                          "; --create writes the series of several"};
    }
    // Kept as typed; main resolves it against the folder the program started in.
    if (!pictures.empty()) request.picture = std::move(pictures.front());
    return request;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> args) {
    // The chosen parser receives the whole list, arguments on both sides of "--" included.
    return AsksForSeries(args) ? ParseSeries(args) : ParseWindow(args);
}

}  // namespace cli
