#include "cli/usage_text.h"

#include <cstdint>
#include <string_view>

#include "base/program_identity.h"
#include "core/settings.h"

namespace cli {
namespace {

constexpr std::string_view kUsage = R"(Usage: stampello [--desktop] [PICTURE] [Qt options]
       stampello --create PICTURE... [--settings FILE] [--range START-STOP]
                 [--format png|jpeg70|jpeg80|jpeg90|jpeg100] [--output-dir DIR] [--force]
                 [--design-size WIDTHxHEIGHT] [--desktop]
       stampello --help | -h | --version

Without --create, opens the window on PICTURE (ICO, BMP, PNG, JPEG, WebP, GIF, TIFF,
TGA or AVIF, recognised by content; the first frame or page of an animation or a
multi-page file), or first asks for a picture; a PICTURE that cannot be read is said, then a
picture is asked for. Qt's own options (-platform NAME, -style NAME, -reverse, ...) go
to the window. The window needs a display.

With --create, writes the numbered series of each PICTURE as the window's "Create" does,
without a window and without a display: the same file names and the same bytes as a
window at 96 DPI.

  --create           write the series of each PICTURE
  --settings FILE    read the look from FILE; by default from the default settings file
                     (below), when it exists. The label's anchor starts at each picture's
                     centre, as in the window. The settings file is never written.
  --range START-STOP number from START to STOP (whole numbers, 0-99999) instead of
                     RangeStart and RangeStop; START = STOP + 1 writes only the LastText file
  --format FORMAT    png, jpeg70, jpeg80, jpeg90 or jpeg100 instead of Format
  --output-dir DIR   write into the folder DIR instead of beside each picture
  --force            replace files that exist; without it a picture whose files exist is
                     skipped
  --design-size WxH  the look was made on a W x H picture: place and size the label on
                     each picture in proportion (xText, yText, FontSize and Border)
  --desktop          use the default settings file of the configuration folder (below)
  --                 every argument after it is a PICTURE, also one named like an option
  --help, -h         show this text
  --version          show the program's name and build

Each PICTURE gives files named from its path less the extension (the dot stays), then the
five-digit number or LastText, then .png or .jpg: clip.jpg gives clip.00001.png ...
clip.00050.png and clip.End.png.

Progress and failures go to standard error, one line per picture.
Exit status: 0 every file was written; 1 a picture or a file failed, or a picture was
skipped (the other pictures are still done); 2 the arguments are wrong, or the window
has no display. An interrupt, a termination request or a hang-up stops between frames,
leaves every file whole or absent, and ends the program by that signal; a closed
standard error costs only the messages.

The default settings file, read by the window at start and written when it closes:
  started from a shell     Stampello.ini in the current folder
  with --desktop           Stampello.ini in $XDG_CONFIG_HOME/stampello/, by default
  (as the menu entry does) ~/.config/stampello/; the folder is made at the first save
The window's "Save" and "Load" write and read any other settings file.

Keys of the settings file, one "key = value" a line:
)";

// One key of the settings file; the default is shown from the settings record itself. A
// line break in the meaning continues it in the meaning's column.
struct KeyLine {
    const char* key;
    const char* meaning;
    std::int64_t core::Settings::*integer = nullptr;
    std::string core::Settings::*text = nullptr;
};

constexpr KeyLine kKeys[] = {
    {"xText", "anchor x in pixels from the left edge (default: the picture's centre)"},
    {"yText", "anchor y in pixels from the top edge (default: the picture's centre)"},
    {"cText", "text colour, red + green * 256 + blue * 65536", &core::Settings::cText},
    {"bText", "backdrop: 268435455 none (default); >= 0 a box of that colour;\n< 0 an outline of the colour -1 - bText"},
    {"FontName", "font face name", nullptr, &core::Settings::FontName},
    {"FontSize", "font size in points, at 96 DPI", &core::Settings::FontSize},
    {"PreText", "text before the number", nullptr, &core::Settings::PreText},
    {"SufText", "text after the number", nullptr, &core::Settings::SufText},
    {"Border", "margin of the box, or radius of the outline, in pixels, 0-10", &core::Settings::Border},
    {"RangeStart", "first number of the series, 0-99999", &core::Settings::RangeStart},
    {"RangeStop", "last number of the series, 0-99999", &core::Settings::RangeStop},
    {"zero", "digits the number is filled to with leading zeros, 0-5", &core::Settings::zero},
    {"Anchor", "text point at the anchor: 0 left top, 4 centre, 8 right bottom", &core::Settings::Anchor},
    {"LastText", "text of the extra file after the numbers", nullptr, &core::Settings::LastText},
    {"Format", "0 PNG; 1, 2, 3, 4 JPEG at quality 70, 80, 90, 100", &core::Settings::Format},
    {"Hud", "1 shows the list-view overlay in the window; never on a file", &core::Settings::Hud},
    {"Alpha", "opacity of the box or outline, 0 invisible ... 255 opaque", &core::Settings::Alpha},
};

constexpr std::size_t kKeyColumn = 14;  // two blanks, the longest key, two blanks

}  // namespace

std::string UsageText() {
    const core::Settings defaults;
    std::string text(kUsage);
    for (const KeyLine& line : kKeys) {
        text += "  ";
        text += line.key;
        text.append(kKeyColumn - 2 - std::string_view(line.key).size(), ' ');
        for (const char c : std::string_view(line.meaning)) {
            text += c;
            if (c == '\n') text.append(kKeyColumn, ' ');
        }
        if (line.integer != nullptr) text += " (default " + std::to_string(defaults.*line.integer) + ")";
        if (line.text != nullptr) {
            const std::string& value = defaults.*line.text;
            text += value.empty() ? std::string(" (default empty)") : " (default " + value + ")";
        }
        text += '\n';
    }
    return text;
}

std::string VersionText() { return std::string(base::ProgramName) + " (" + base::ProgramBuild + ")\n"; }

}  // namespace cli
