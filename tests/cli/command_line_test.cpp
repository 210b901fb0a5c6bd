/*
 * Tests ParseCommandLine, which turns the program's arguments into one CommandLine: a usage error,
 * a help or version request, a window request with Qt's options and at most one picture, or a
 * series request with pictures and options after --create. A table of labelled cases drives one
 * parameterized test. Each case expects either an exact CommandLine, built by small helpers from a
 * default request, or a usage error whose message contains a given text. PrintTo lets gtest show a
 * parsed CommandLine readably when a comparison fails.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cli {

// gtest finds this PrintTo by argument-dependent lookup in namespace cli and uses it in failure
// messages; optional fields print only when set, so two differing values show just the fields that
// matter.
void PrintTo(const CommandLine& parsed, std::ostream* out) {
    // get_if yields null for any other alternative, so each branch checks one alternative in turn.
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        *out << "usage error: " << error->message;
    } else if (const auto* info = std::get_if<InfoRequest>(&parsed)) {
        *out << (*info == InfoRequest::Help ? "help" : "version");
    } else if (const auto* window = std::get_if<WindowRequest>(&parsed)) {
        *out << "window";
        if (window->picture) *out << " on [" << *window->picture << "]";
        // Each Qt option is bracketed so empty ones and ones with blanks stay visible.
        for (const std::string& option : window->qtOptions) *out << " qt [" << option << "]";
        if (window->desktopSettings) *out << " desktop";
    } else {
        // Whatever matched none of the branches above is taken as a SeriesRequest; std::get would
        // throw std::bad_variant_access if the variant held another alternative.
        const auto& request = std::get<SeriesRequest>(parsed);
        *out << "series of";
        // Brackets keep a blank inside a name such as "b c.jpg" visible.
        for (const std::string& picture : request.pictures) *out << " [" << picture << "]";
        if (request.settingsFile) *out << " settings " << *request.settingsFile;
        if (request.range) *out << " range " << request.range->start << ".." << request.range->stop;
        if (request.format) *out << " format " << *request.format;
        if (request.outputDir) *out << " into " << *request.outputDir;
        if (request.force) *out << " force";
        if (request.allowCut) *out << " allow cut";
        if (request.designSize) *out << " designed on " << request.designSize->width << "x" << request.designSize->height;
        if (request.desktopSettings) *out << " desktop";
    }
}

namespace {

// Base of every expected series: the given pictures with all options at their defaults, so each
// helper below sets only the one field its cases test.
SeriesRequest Pictures(std::vector<std::string> pictures) {
    SeriesRequest request;
    request.pictures = std::move(pictures);
    return request;
}

// In the table, bounds are decimal numbers within 0-99999, and 001-050 reads as 1-50; a negative
// bound or one too large for 64 bits is out of range, while a plus sign, blanks, a fraction, hex,
// trailing text, a third number or a missing side is refused as malformed.
SeriesRequest WithRange(std::int64_t start, std::int64_t stop) {
    SeriesRequest request = Pictures({"a.png"});
    request.range = NumberRange{start, stop};
    return request;
}

// format is the index of the named format, as the table pairs them: png 0, jpeg70 1, jpeg80 2,
// jpeg90 3, jpeg100 4; names match only exactly and in lower case, so PNG, jpeg75 and 0 are
// refused.
SeriesRequest WithFormat(std::int64_t format) {
    SeriesRequest request = Pictures({"a.png"});
    request.format = format;
    return request;
}

// Each side must lie within 1-1000000, and the separator may be x or X; 1000000x1 passes, 0x1080
// and a side past 64 bits are out of range, and a sign or a missing side is malformed.
SeriesRequest DesignedOn(std::int64_t width, std::int64_t height) {
    SeriesRequest request = Pictures({"a.png"});
    request.designSize = core::PictureSize{width, height};
    return request;
}

SeriesRequest AllowingCut() {
    SeriesRequest request = Pictures({"a.png"});
    request.allowCut = true;
    return request;
}

// Expected window request: the picture to open, if any, Qt's options in the order given with their
// values, and whether --desktop was given.
WindowRequest Window(std::optional<std::string> picture, std::vector<std::string> qtOptions = {},
                     bool desktopSettings = false) {
    return WindowRequest{std::move(picture), std::move(qtOptions), desktopSettings};
}

// Matches both the next-argument and the after-equals spellings of every value option; format 4 is
// jpeg100, and "b c.jpg" stays one picture.
SeriesRequest Everything() {
    SeriesRequest request = Pictures({"a.png", "b c.jpg"});
    request.settingsFile = "look.ini";
    request.range = NumberRange{0, 99999};
    request.format = 4;
    request.outputDir = "out";
    request.force = true;
    return request;
}

// A usage error whose message holds `part`.
struct ErrorWith {
    // The expected error is matched only in part, so a case names the text it relies on without
    // spelling out the whole message.
    std::string part;
};

// One table row; the label also becomes the test's name.
struct ParseCase {
    const char* label;
    std::vector<std::string> args;
    std::variant<CommandLine, ErrorWith> expected;

    // Lets gtest name a failing case by its label instead of dumping its fields.
    friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.label; }
};

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, Reads) {
    const ParseCase& c = GetParam();
    // The cases hold only the arguments, with no program name before them.
    const CommandLine parsed = ParseCommandLine(c.args);
    // An expected error needs a UsageError; ASSERT_NE stops before a null usage is read and prints
    // what was parsed instead.
    if (const auto* error = std::get_if<ErrorWith>(&c.expected)) {
        const auto* usage = std::get_if<UsageError>(&parsed);
        ASSERT_NE(usage, nullptr) << ::testing::PrintToString(parsed);
        // find rather than equality, so the rest of the message may change without breaking the
        // case.
        EXPECT_NE(usage->message.find(error->part), std::string::npos) << usage->message;
    } else {
        // Otherwise the parsed CommandLine must compare equal to the expected one, alternative and
        // all.
        EXPECT_EQ(parsed, std::get<CommandLine>(c.expected));
    }
}

// Rules the table pins: a value comes as the next argument, even one that looks like an option, or
// after =, and an empty value counts as missing; flags and --create refuse =; each option may be
// given once; pictures may sit around options, and after -- every argument is a picture. Help and
// version answer when reached, so an unknown option before them wins. Without --create, the window
// takes at most one picture and Qt's options pass through, while any other leading - is refused.
const ParseCase kParseCases[] = {
    // Pictures and every option, in both spellings of a value.
    {"one_picture", {"--create", "a.png"}, CommandLine(Pictures({"a.png"}))},
    {"pictures_around_options", {"a.png", "--create", "b.png", "--force", "c.png"},
     CommandLine([] { auto r = Pictures({"a.png", "b.png", "c.png"}); r.force = true; return r; }())},
    {"every_option_as_next_argument",
     {"--create", "a.png", "--settings", "look.ini", "--range", "0-99999", "--format", "jpeg100", "--output-dir",
      "out", "--force", "b c.jpg"},
     CommandLine(Everything())},
    {"every_option_after_equals",
     {"--create", "--settings=look.ini", "--range=0-99999", "--format=jpeg100", "--output-dir=out", "--force",
      "a.png", "b c.jpg"},
     CommandLine(Everything())},
    {"value_holding_equals", {"--create", "a.png", "--settings=a=b.ini"},
     CommandLine([] { auto r = Pictures({"a.png"}); r.settingsFile = "a=b.ini"; return r; }())},
    {"value_that_looks_like_an_option", {"--create", "a.png", "--output-dir", "--force"},
     CommandLine([] { auto r = Pictures({"a.png"}); r.outputDir = "--force"; return r; }())},

    // Formats.
    {"format_png", {"--create", "a.png", "--format", "png"}, CommandLine(WithFormat(0))},
    {"format_jpeg70", {"--create", "a.png", "--format", "jpeg70"}, CommandLine(WithFormat(1))},
    {"format_jpeg80", {"--create", "a.png", "--format", "jpeg80"}, CommandLine(WithFormat(2))},
    {"format_jpeg90", {"--create", "a.png", "--format", "jpeg90"}, CommandLine(WithFormat(3))},
    {"format_jpeg100", {"--create", "a.png", "--format", "jpeg100"}, CommandLine(WithFormat(4))},
    {"format_unknown", {"--create", "a.png", "--format", "jpeg75"}, ErrorWith{"\"jpeg75\" is not one of png, jpeg70"}},
    {"format_in_capitals", {"--create", "a.png", "--format", "PNG"}, ErrorWith{"\"PNG\" is not one of"}},
    {"format_as_number", {"--create", "a.png", "--format", "0"}, ErrorWith{"is not one of"}},

    // Ranges.
    {"range_one_number", {"--create", "a.png", "--range", "7-7"}, CommandLine(WithRange(7, 7))},
    {"range_only_last_text", {"--create", "a.png", "--range", "8-7"}, CommandLine(WithRange(8, 7))},
    {"range_leading_zeros", {"--create", "a.png", "--range", "001-050"}, CommandLine(WithRange(1, 50))},
    {"range_zero", {"--create", "a.png", "--range", "0-0"}, CommandLine(WithRange(0, 0))},
    {"range_start_past_stop", {"--create", "a.png", "--range", "9-7"}, ErrorWith{"START is past STOP"}},
    {"range_past_the_last_file_number", {"--create", "a.png", "--range", "1-100000"}, ErrorWith{"within 0-99999"}},
    {"range_negative_start", {"--create", "a.png", "--range", "-5-3"}, ErrorWith{"within 0-99999"}},
    {"range_both_negative", {"--create", "a.png", "--range", "-5--1"}, ErrorWith{"within 0-99999"}},
    {"range_beyond_64_bits", {"--create", "a.png", "--range", "1-99999999999999999999"}, ErrorWith{"within 0-99999"}},
    {"range_below_64_bits", {"--create", "a.png", "--range", "-99999999999999999999-1"}, ErrorWith{"within 0-99999"}},
    {"range_single_number", {"--create", "a.png", "--range", "7"}, ErrorWith{"wants START-STOP"}},
    {"range_without_stop", {"--create", "a.png", "--range", "7-"}, ErrorWith{"wants START-STOP"}},
    {"range_without_start", {"--create", "a.png", "--range", "-7"}, ErrorWith{"wants START-STOP"}},
    {"range_fraction", {"--create", "a.png", "--range", "1.5-3"}, ErrorWith{"wants START-STOP"}},
    {"range_plus_sign", {"--create", "a.png", "--range", "+1-3"}, ErrorWith{"wants START-STOP"}},
    {"range_blanks", {"--create", "a.png", "--range", "1 - 3"}, ErrorWith{"wants START-STOP"}},
    {"range_trailing_text", {"--create", "a.png", "--range", "1-3x"}, ErrorWith{"wants START-STOP"}},
    {"range_three_numbers", {"--create", "a.png", "--range", "1-2-3"}, ErrorWith{"wants START-STOP"}},
    {"range_hexadecimal", {"--create", "a.png", "--range", "0x1-0x5"}, ErrorWith{"wants START-STOP"}},

    {"design_size", {"--create", "a.png", "--design-size", "1920x1080"}, CommandLine(DesignedOn(1920, 1080))},
    {"allow_cut", {"--create", "a.png", "--allow-cut"}, CommandLine(AllowingCut())},
    {"design_size_capital_x", {"--create", "a.png", "--design-size=640X360"}, CommandLine(DesignedOn(640, 360))},
    {"design_size_largest", {"--create", "a.png", "--design-size", "1000000x1"}, CommandLine(DesignedOn(1000000, 1))},
    {"design_size_zero", {"--create", "a.png", "--design-size", "0x1080"}, ErrorWith{"each side lies within 1-1000000"}},
    {"design_size_too_large", {"--create", "a.png", "--design-size", "1920x99999999999999999999"},
     ErrorWith{"each side lies within 1-1000000"}},
    {"design_size_negative", {"--create", "a.png", "--design-size", "-1920x1080"}, ErrorWith{"wants WIDTHxHEIGHT"}},
    {"design_size_one_side", {"--create", "a.png", "--design-size", "1920"}, ErrorWith{"wants WIDTHxHEIGHT"}},
    {"design_size_blank_side", {"--create", "a.png", "--design-size", "1920x"}, ErrorWith{"wants WIDTHxHEIGHT"}},

    // Missing and unwanted values.
    {"settings_without_value", {"--create", "a.png", "--settings"}, ErrorWith{"--settings needs a value"}},
    {"range_without_value", {"--create", "a.png", "--range"}, ErrorWith{"--range needs a value"}},
    {"format_without_value", {"--create", "a.png", "--format"}, ErrorWith{"--format needs a value"}},
    {"output_dir_without_value", {"--create", "a.png", "--output-dir"}, ErrorWith{"--output-dir needs a value"}},
    {"empty_value_after_equals", {"--create", "a.png", "--output-dir="}, ErrorWith{"--output-dir needs a value"}},
    {"empty_value_as_argument", {"--create", "a.png", "--settings", ""}, ErrorWith{"--settings needs a value"}},
    {"flag_with_value", {"--create", "a.png", "--force=yes"}, ErrorWith{"--force takes no value"}},
    {"create_with_value", {"--create=a.png"}, ErrorWith{"--create takes no value"}},

    // Pictures, "--" and unknown options.
    {"no_picture", {"--create"}, ErrorWith{"needs at least one PICTURE"}},
    {"no_create", {"a.png", "--force"}, ErrorWith{"--create is missing"}},
    {"empty_picture_name", {"--create", ""}, ErrorWith{"a picture's name is empty"}},
    {"unknown_long_option", {"--create", "a.png", "--quality", "90"}, ErrorWith{"unknown option '--quality'"}},
    {"unknown_short_option", {"--create", "a.png", "-f"}, ErrorWith{"unknown option '-f'"}},
    {"lone_dash", {"--create", "-"}, ErrorWith{"unknown option '-'"}},
    {"option_prefix", {"--create", "a.png", "--out", "x"}, ErrorWith{"unknown option '--out'"}},
    {"qt_option", {"--create", "a.png", "-platform", "offscreen"},
     ErrorWith{"'-platform' is an option of the window, which --create does not open"}},
    {"create_after_qt_options", {"-platform", "offscreen", "--create", "a.png"},
     ErrorWith{"'-platform' is an option of the window"}},
    {"desktop_settings", {"--create", "a.png", "--desktop"},
     CommandLine([] { auto r = Pictures({"a.png"}); r.desktopSettings = true; return r; }())},
    {"pictures_named_like_options_after_double_dash", {"--create", "--", "--force", "-x.png", "--"},
     CommandLine(Pictures({"--force", "-x.png", "--"}))},
    {"options_before_double_dash_still_count", {"--create", "--force", "--", "--range"},
     CommandLine([] { auto r = Pictures({"--range"}); r.force = true; return r; }())},
    {"option_given_twice", {"--create", "a.png", "--format", "png", "--format", "jpeg90"},
     ErrorWith{"--format is given twice"}},
    {"create_given_twice", {"--create", "a.png", "--create", "b.png"}, ErrorWith{"--create is given twice"}},

    // Help and version answer at once.
    {"help", {"--help"}, CommandLine(InfoRequest::Help)},
    {"version", {"--version"}, CommandLine(InfoRequest::Version)},
    {"help_before_a_wrong_option", {"--create", "--help", "--bogus"}, CommandLine(InfoRequest::Help)},
    {"wrong_option_before_version", {"--bogus", "--version"}, ErrorWith{"unknown option '--bogus'"}},
    {"short_help", {"-h"}, CommandLine(InfoRequest::Help)},
    {"short_help_in_a_series", {"--create", "a.png", "-h"}, CommandLine(InfoRequest::Help)},
    {"short_help_with_value", {"-h=x"}, ErrorWith{"-h takes no value"}},

    // The window: no option of a series before "--".
    {"window_asking_for_a_picture", {}, CommandLine(Window(std::nullopt))},
    {"window_on_a_lone_picture", {"a.png"}, CommandLine(Window("a.png"))},
    {"window_on_a_picture_named_like_an_option", {"--", "--create"}, CommandLine(Window("--create"))},
    {"window_on_a_picture_after_double_dash", {"-style", "fusion", "--", "-a.png"},
     CommandLine(Window("-a.png", {"-style", "fusion"}))},
    {"window_several_pictures", {"a.png", "b.png"}, ErrorWith{"the window opens one PICTURE, not 2; --create writes"}},
    {"window_empty_picture_name", {""}, ErrorWith{"a picture's name is empty"}},
    {"window_desktop_settings", {"--desktop", "a.png"}, CommandLine(Window("a.png", {}, true))},
    {"window_desktop_twice", {"--desktop", "--desktop"}, ErrorWith{"--desktop is given twice"}},
    {"window_desktop_with_value", {"--desktop=yes"}, ErrorWith{"--desktop takes no value"}},
    {"window_help", {"a.png", "--help"}, CommandLine(InfoRequest::Help)},
    {"window_version_after_qt_option", {"-reverse", "--version"}, CommandLine(InfoRequest::Version)},

    // Qt's own options go to the window as given, with their values.
    {"qt_options_with_values", {"-platform", "offscreen", "-style", "fusion", "a.png"},
     CommandLine(Window("a.png", {"-platform", "offscreen", "-style", "fusion"}))},
    {"qt_options_with_two_dashes", {"--platform", "offscreen", "--reverse"},
     CommandLine(Window(std::nullopt, {"--platform", "offscreen", "--reverse"}))},
    {"qt_option_value_after_equals", {"-style=fusion", "a.png", "--stylesheet=look.qss"},
     CommandLine(Window("a.png", {"-style=fusion", "--stylesheet=look.qss"}))},
    {"qt_option_value_named_like_a_picture", {"-qwindowtitle", "a.png"},
     CommandLine(Window(std::nullopt, {"-qwindowtitle", "a.png"}))},
    {"qt_flags", {"-widgetcount", "-nograb", "-testability"},
     CommandLine(Window(std::nullopt, {"-widgetcount", "-nograb", "-testability"}))},
    {"qt_option_without_value", {"a.png", "-platform"}, ErrorWith{"'-platform' needs a value"}},
    {"qt_option_equals_where_qt_takes_none", {"-platform=offscreen"}, ErrorWith{"unknown option '-platform=offscreen'"}},
    {"qt_option_with_three_dashes", {"---reverse"}, ErrorWith{"unknown option '---reverse'"}},

    // Anything else starting with "-" is refused before any window opens.
    {"window_mistyped_create", {"--creat", "x.jpg"}, ErrorWith{"unknown option '--creat'"}},
    {"window_unknown_short_option", {"-x"}, ErrorWith{"unknown option '-x'"}},
    {"window_lone_dash", {"-"}, ErrorWith{"unknown option '-'"}},
    {"window_unknown_after_qt_option", {"-reverse", "--bogus"}, ErrorWith{"unknown option '--bogus'"}},
};

// gtest requires test names to be unique and made of letters, digits and underscores, so every
// label must keep to that.
INSTANTIATE_TEST_SUITE_P(Table, ParseCommandLineTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace cli
