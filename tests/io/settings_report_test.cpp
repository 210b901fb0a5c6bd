/*
 * Checks the notes the settings report gives on a settings text: unknown keys with a nearby
 * suggestion, values that are no number or lie out of range, repeated keys, lines hidden below a
 * group line, and font names no installed face has. Each case writes the text to a temporary file,
 * reads it with LoadSettings, then passes the text and the loaded settings to SettingsNotes with a
 * font lookup standing for a small system. A second test asks SettingsFileNotes to read the file
 * from its path instead.
 */
#include "io/settings_report.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "io/settings_file.h"
#include "support/temp_folder.h"

namespace io {
namespace {

using Notes = std::vector<std::string>;

// Fonts as a small system has them, found without regard to case: "Liberation Sans"
// stands in for "Arial", "DejaVu Sans" for any other unknown name.
std::string FontOfASmallSystem(std::string_view name) {
    // Copies the text and lowers it byte by byte; the cast to unsigned char is needed because
    // passing a negative char to std::tolower is undefined.
    const auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    // Matches without regard to case but returns the installed spelling, so "dejavu sans bold"
    // gives "DejaVu Sans Bold", and the case that names a face in another case expects no note.
    for (const char* installed : {"Liberation Sans", "DejaVu Sans", "DejaVu Sans Bold"})
        if (lower(name) == lower(installed)) return installed;
    return name == "Arial" ? "Liberation Sans" : "DejaVu Sans";
}

// The notes on `text`, read as the program reads it.
Notes NotesOn(const std::string& text) {
    // The folder and its file last only for this call; the notes are made before they go.
    testing_support::TempFolder folder;
    const std::string path = folder.Write("look.ini", text);
    core::Settings read;
    // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that
    // returns a value; a failed read is still reported, next to whatever notes follow.
    EXPECT_TRUE(LoadSettings(path, read));
    // The raw text goes in beside the loaded settings, because the notes quote lines and values as
    // written, which the settings no longer hold.
    return SettingsNotes(text, read, FontOfASmallSystem);
}

TEST(SettingsReport, SaysWhatTheFileHoldsThatIsNotUsedAsWritten) {
    struct Case {
        const char* name;
        std::string text;
        Notes notes;
    };
    // Each case pairs a text with the exact notes expected; an empty list means the text is used
    // as written, as with the first case's CRLF lines.
    const Case cases[] = {
        {"a file the window wrote says nothing",
         "\xEF\xBB\xBF\r\nxText = 5\r\nFontName = DejaVu Sans\r\nAlpha = 255\r\nDesignWidth = 640\r\nDesignHeight = 360\r\n", {}},
        {"keys in any case, blanks, comments", "; look\n  fontsize=120\nALPHA = 3  \n", {}},
        {"a misspelled key",
         "Fontsise = 120\nFont Size = 120\nAlpah = 9\nRangestrat = 3\n",
         {"\"Fontsise\" (line 1) is not a key of the settings file, so it is not read; did you mean \"FontSize\"?",
          "\"Font Size\" (line 2) is not a key of the settings file, so it is not read; did you mean \"FontSize\"?",
          "\"Alpah\" (line 3) is not a key of the settings file, so it is not read; did you mean \"Alpha\"?",
          "\"Rangestrat\" (line 4) is not a key of the settings file, so it is not read; did you mean \"RangeStart\"?"}},
        {"a key nothing is near", "Colour = red\r\n",
         {"\"Colour\" (line 1) is not a key of the settings file, so it is not read."}},
        {"a part of a key", "Start = 4\n",
         {"\"Start\" (line 1) is not a key of the settings file, so it is not read; did you mean \"RangeStart\"?"}},
        {"not a number", "FontSize = big\nAlpha =\nBorder = 12abc\nHud = 1 \n",
         {"FontSize = \"big\" (line 1) is not a number: 0 is used.", "FontSize 0 is below 1 point: no label is drawn.",
          "Alpha (line 2) has no value: 0 is used.", "Border = \"12abc\" (line 3): only the number 12 is read.",
          "Border 12 is outside 0 … 10: 10 is drawn."}},
        {"beyond 64 bits", "xText = 99999999999999999999\nyText = -0009\n",
         {"xText = \"99999999999999999999\" (line 1) is beyond the 64-bit range: 9223372036854775807 is used."}},
        {"ranges",
         "Border = 50\nAlpha = -1\nFontSize = 5000\nFormat = 7\nAnchor = 12\nHud = 5\nzero = -2\nRangeStop = 150000\n"
         "cText = 16777217\nbText = -16777218\n",
         {"Border 50 is outside 0 … 10: 10 is drawn.", "Alpha -1 is outside 0 … 255: 0 is drawn.",
          "FontSize 5000 is outside 1 … 1000: 1000 points are drawn.", "Format 7 is outside 0 … 5: no file is written.",
          "Anchor 12 is outside 0 … 8: the label is placed as with Anchor 0.",
          "Hud 5 is outside 0 … 1: the overlay is shown, as with 1.", "zero -2 is below 0: no zeros are added.",
          "RangeStop 150000 is outside 0 … 99999: only the numbers within it get a file.",
          "cText 16777217 is outside 0 … 16777215: the colour 1 is drawn.",
          "bText -16777218 is outside -16777216 … 16777215: an outline of the colour 1 is drawn."}},
        {"the backdrop codes in range", "bText = 268435455\nbText = 0\n",
         {"bText stands on line 1 and again on line 2: the first is read."}},
        {"a box beyond the colours", "bText = 268435456\n",
         {"bText 268435456 is outside -16777216 … 16777215: a box of the colour 0 is drawn."}},
        {"a design size that is no size", "DesignWidth = 1920\nDesignHeight = 0\n",
         {"DesignWidth × DesignHeight 1920 × 0 is no picture size (each side 1 … 1000000): the look is not scaled."}},
        {"a group line hides what follows", "Alpha = 9\n[Stampello]\nFontSize = 120\n; note\nBorder = 3\n",
         {"Nothing below the group line \"[Stampello]\" (line 2) is read: settings stand above the first group line (2 "
          "lines not read)."}},
        {"a font no face has", "FontName = Comic Sans MS\r\n",
         {"No installed face is named \"Comic Sans MS\": \"DejaVu Sans\" is drawn instead."}},
        {"a font a face stands in for", "FontName = Liberation Sans Narrow\n",
         {"No installed face is named \"Liberation Sans Narrow\": \"DejaVu Sans\" is drawn instead."}},
        {"the default font name, which the window writes", "FontName = Arial\n", {}},
        {"a face named in another case", "FontName = dejavu sans bold\n", {}},
        {"values are quoted printably and short",
         "Alpha = \x1b[2J" + std::string(60, 'x') + "\n",
         {"Alpha = \"\\x1b[2J" + std::string(36, 'x') + "…\" (line 1) is not a number: 0 is used."}},
    };
    // Whole vectors are compared, so the notes must come in the listed order and no extra note may
    // appear; the case name labels a failure.
    for (const Case& c : cases) EXPECT_EQ(NotesOn(c.text), c.notes) << c.name;
}

TEST(SettingsReport, LooksAtTheFileItself) {
    testing_support::TempFolder folder;
    core::Settings read;
    const std::string path = folder.Write("look.ini", "FontSise = 3\n");
    // Asserted, so the notes below are made from settings actually read from this file.
    ASSERT_TRUE(LoadSettings(path, read));
    EXPECT_EQ(SettingsFileNotes(path, read),
              Notes{"\"FontSise\" (line 1) is not a key of the settings file, so it is not read; did you mean "
                    "\"FontSize\"?"});
    // A file that is not there gives no notes rather than a failure; `read`, loaded from the other
    // file, is passed again.
    EXPECT_TRUE(SettingsFileNotes(folder / "missing.ini", read).empty());
}

}  // namespace
}  // namespace io
