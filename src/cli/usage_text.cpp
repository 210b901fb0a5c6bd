/*
 * Builds the --help text from a fixed block of usage prose followed by one line per settings key
 * from core::SettingsFields. Each key is padded to a fixed column, and its help from core::KeyHelp
 * is wrapped so that every continuation line starts in that same column. VersionText joins the
 * program's name and build into one line.
 */
#include "cli/usage_text.h"

#include <cstdint>
#include <string_view>

#include "base/program_identity.h"
#include "core/look/settings_fields.h"

namespace cli {
namespace {

// The raw literal keeps every line break and blank exactly as written. It must end with the line
// that introduces the keys, because UsageText appends the key lines directly after it.
constexpr std::string_view kUsage = R"(Usage: stampello [--desktop] [PICTURE] [Qt options]
       stampello --create PICTURE... [--settings FILE] [--range START-STOP]
                 [--format png|jpeg70|jpeg80|jpeg90|jpeg100|png-small] [--size WxH]
                 [--output-dir DIR] [--force] [--allow-cut] [--design-size WIDTHxHEIGHT]
                 [--desktop]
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
  --format FORMAT    png, jpeg70, jpeg80, jpeg90, jpeg100 or png-small (the same
                     pixels as png in a smaller file) instead of Format
  --output-dir DIR   write into the folder DIR instead of beside each picture; a missing
                     DIR is made (and said)
  --force            replace files that exist; without it a picture whose files exist is
                     skipped
  --allow-cut        write a picture whose labels an edge cuts, with a warning; without
                     it such a picture fails, as one whose labels fall outside it does
  --design-size WxH  the look was made on a W x H picture: place and size the label on
                     each picture in proportion (xText, yText, FontSize and Border);
                     by default the size the settings file records, if any
  --size WxH         write the frames at W x H pixels (such as 1280x720), the picture
                     resampled and the label drawn at that size, instead of OutputWidth and
                     OutputHeight; a size of another shape than the picture's is refused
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

// UsageText subtracts two plus the key's length from this value to get the padding. Every key must
// therefore stay within kKeyColumn − 2 characters, or the unsigned count would wrap around.
constexpr std::size_t kKeyColumn = 16;  // two blanks, the longest key (DesignHeight), two blanks
// This is the widest column a wrapped line may reach. A single word longer than kLineWidth −
// kKeyColumn still gets a line of its own and runs past it.
constexpr std::size_t kLineWidth = 88;

// `words` broken at blanks into lines that, indented by kKeyColumn, stay within kLineWidth;
// each line after the first starts in the meaning's column.
std::string Wrapped(std::string_view words) {
    std::string text;
    // The caller has already padded the first line to kKeyColumn, so counting starts there and not
    // at zero.
    std::size_t column = kKeyColumn;
    while (!words.empty()) {
        const std::size_t blank = words.find(' ');
        const std::string_view word = words.substr(0, blank);
        // A line breaks only when something is already on it. The first word of a line is placed
        // whatever its length, so an overlong word overflows instead of looping. Example: at
        // column 80, an 8-letter word gives 80 + 1 + 8 = 89 > 88. It moves to a new line of 16
        // blanks and ends at column 24.
        if (column > kKeyColumn && column + 1 + word.size() > kLineWidth) {
            text += '\n';
            text.append(kKeyColumn, ' ');
            column = kKeyColumn;
        } else if (column > kKeyColumn) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
        // After the last word, find gives npos, the view becomes empty and the loop ends. Each
        // blank is consumed with the word before it.
        words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
    }
    return text;
}

}  // namespace

std::string UsageText() {
    std::string text(kUsage);
    for (const core::SettingsField& field : core::SettingsFields()) {
        text += "  ";
        text += field.key;
        // The padding brings each help text to column 16. "Format" (6 letters) after two blanks
        // gets 16 − 2 − 6 = 8 blanks.
        text.append(kKeyColumn - 2 - std::string_view(field.key).size(), ' ');
        text += Wrapped(core::KeyHelp(field));
        text += '\n';
    }
    return text;
}

// The name and build are joined with a blank and parentheses, followed by the closing line break.
std::string VersionText() { return std::string(base::ProgramName) + " (" + base::ProgramBuild + ")\n"; }

}  // namespace cli
