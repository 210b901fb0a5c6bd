#pragma once
// The program's arguments, read into what they ask for. Pure: no file is looked at.
//
//   stampello --create PICTURE... [--settings FILE] [--range START-STOP]
//             [--format png|jpeg70|jpeg80|jpeg90|jpeg100] [--output-dir DIR] [--force]
//             [--allow-cut] [--design-size WIDTHxHEIGHT] [--desktop]
//   stampello [--desktop] [Qt options] [PICTURE]      the window, on PICTURE when given
//   stampello --help | -h | --version
//
// An option's value is the next argument, or follows "=" in the same one (--range=1-50).
// Pictures may stand before, between or after the options; "--" ends the options, so every
// argument after it is a picture, also one named like an option. Each option may be given
// once. --help, -h and --version answer at once, whatever follows them.
//
// Any option of the series (--create, --settings, --range, --format, --output-dir,
// --force, --allow-cut, --design-size) before "--" makes the call a series; otherwise it opens the window. Qt's own
// options (-platform NAME, -style=NAME, --reverse, …, with one dash or two) belong to the
// window and are handed to Qt unread; in a series they are an error, as is any other
// argument that starts with "-" and is not an option named here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/look/look_scale.h"

namespace cli {

struct NumberRange {
    std::int64_t start = 0;
    std::int64_t stop = 0;

    bool operator==(const NumberRange&) const = default;
};

// Write the series of each picture.
struct SeriesRequest {
    std::vector<std::string> pictures;        // at least one, in the order given
    std::optional<std::string> settingsFile;  // absent: the default settings file, if it exists
    // Replaces RangeStart and RangeStop: both within 0 … 99999 (the numbers that have a file
    // of their own), start at most stop + 1 (which writes only the LastText file).
    std::optional<NumberRange> range;
    std::optional<std::int64_t> format;    // replaces Format: 0 … 5
    std::optional<std::string> outputDir;  // absent: beside each picture; never empty; made when missing
    bool force = false;                    // replace files that already exist
    // Write a picture whose labels an edge cuts (warned of); without it such a picture fails.
    bool allowCut = false;
    // The size of the picture the look was made on, over the one the settings file records:
    // the label is scaled from it to each picture (core/look/look_scale.h). Each side
    // 1 … core::MaxDesignSide.
    std::optional<core::PictureSize> designSize;
    // Replaces the settings' frame size: each frame is the picture resampled to it
    // (core/series/output_size.h). Each side 1 … core::MaxOutputSide.
    std::optional<core::PictureSize> outputSize;
    // Without settingsFile: the default settings file is the configuration folder's.
    bool desktopSettings = false;

    bool operator==(const SeriesRequest&) const = default;
};

enum class InfoRequest { Help, Version };

// What is wrong with the arguments, as one line for the user.
struct UsageError {
    std::string message;

    bool operator==(const UsageError&) const = default;
};

// Open the window.
struct WindowRequest {
    std::optional<std::string> picture;  // opened instead of asking for one; never empty
    // Qt's own options as given, each followed by its value when it takes one.
    std::vector<std::string> qtOptions;
    // The default settings file is the one in the user's configuration folder rather than
    // the working folder's (io/settings_location.h): the menu entry starts the program so.
    bool desktopSettings = false;

    bool operator==(const WindowRequest&) const = default;
};

using CommandLine = std::variant<SeriesRequest, InfoRequest, UsageError, WindowRequest>;

// `args` less the program's name.
CommandLine ParseCommandLine(std::span<const std::string> args);

}  // namespace cli
