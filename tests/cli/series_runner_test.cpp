/*
 * Tests the command line's series mode from end to end. Each test writes ramp pictures into a
 * temporary folder and runs RunCommandLine with captured output and error streams. It then checks
 * the exit status, the files named after each picture and the exact lines on the error stream. The
 * CommandLineRunTest fixture owns the folder and streams, and inserts --allow-cut after --create
 * unless a test clears allowCut. Two parameterised suites compare the command line's files with
 * those the frame renderer writes directly, and check refusals that end a run before any picture
 * is touched. RunOptions hooks (stopRequested, pictureReadWatch, liveProgress) let tests inject a
 * second run, a file change, a stop or a terminal.
 */
#include "cli/series_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_identity.h"
#include "cli/command_line_main.h"
#include "core/render/base_picture.h"
#include "core/render/frame_renderer.h"
#include "core/series/batch_writer.h"
#include "core/series/output_names.h"
#include "core/series/output_render.h"
#include "io/base_picture_loader.h"
#include "io/settings_file.h"
#include "series_files.h"
#include "support/temp_folder.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using clitest::FilesStartingWith;
using clitest::NamesOf;
using clitest::WriteRampPicture;
using testing_support::ReadText;
using testing_support::TempFolder;
using Names = std::vector<std::string>;

// Gets the file's inode number through stat, or 0 when stat fails. The race test compares inodes
// taken before and after a run to tell whether a file of the same name is still the very file
// another run wrote.
ino_t InodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Fixture shared by every test here and by both parameterised suites: a fresh temporary folder,
// the two captured streams, and Run, which calls the command line with them.
class CommandLineRunTest : public ::testing::Test {
protected:
    // A 64 × 36 picture (or another size) in the folder; its path.
    std::string Picture(const std::string& name, int width = 64, int height = 36) {
        // Parent folders are made first, so names such as "pictures/b.jpeg.png" or "x/a.png" can
        // be written straight into subfolders.
        fs::create_directories(fs::path(folder / name).parent_path());
        WriteRampPicture(folder / name, width, height);
        return folder / name;
    }

    // Most pictures here are smaller than the default 80-point label, which their edges
    // cut; a series of them allows it (--allow-cut after --create), as what these tests
    // look at lies elsewhere. The tests of cut labels clear allowCut.
    int Run(std::vector<std::string> args, const RunOptions& options = {}) {
        // Both streams are emptied on each call, so a test that runs twice checks the second run's
        // lines alone.
        out.str("");
        err.str("");
        // Only the first "--create" gets the flag, placed right after it. Runs without --create,
        // such as --help or --version, are passed through unchanged.
        const auto create = std::find(args.begin(), args.end(), "--create");
        if (allowCut && create != args.end()) args.insert(create + 1, "--allow-cut");
        // Returns the exit status of RunCommandLine as it stands, so tests compare it with
        // ExitSuccess, ExitFailure or ExitUsage.
        return RunCommandLine(args, out, err, options);
    }

    // When true, Run adds --allow-cut. Tests that expect a cut label to fail the picture set it to
    // false before running.
    bool allowCut = true;

    bool ErrHas(const std::string& part) const { return err.str().find(part) != std::string::npos; }

    // The error stream less the largest file's size, which the fonts decide; its words
    // are tested on their own.
    std::string ErrLessSizes() const {
        // Each match is erased from the phrase up to, but not including, its newline. So "a: 4
        // files written; the largest file is …\n" becomes "a: 4 files written\n". The search
        // restarts from the front after every erase until no match is left.
        std::string text = err.str();
        for (std::size_t at; (at = text.find("; the largest file is ")) != std::string::npos;)
            text.erase(at, text.find('\n', at) - at);
        return text;
    }

    TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

// Range 1-3 gives frames 1, 2 and 3 plus the End file: four files per picture. Only the last
// extension is dropped, so "b.jpeg.png" yields "b.jpeg.00001.png". "c" has no extension, so its
// number is joined to the name with no dot.
TEST_F(CommandLineRunTest, WritesTheSeriesBesideEachPicture) {
    const std::string a = Picture("a.png");
    const std::string b = Picture("pictures/b.jpeg.png", 40, 30);
    const std::string c = Picture("c", 20, 10);  // no extension: the number follows the name
    EXPECT_EQ(Run({"--create", a, b, c, "--range", "1-3"}), ExitSuccess) << err.str();

    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "a.")),
              (Names{"a.00001.png", "a.00002.png", "a.00003.png", "a.End.png", "a.png"}));
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path() / "pictures", "b.")),
              (Names{"b.jpeg.00001.png", "b.jpeg.00002.png", "b.jpeg.00003.png", "b.jpeg.End.png", "b.jpeg.png"}));
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "c")),
              (Names{"c", "c00001.png", "c00002.png", "c00003.png", "cEnd.png"}));
    // The default 80-point label is larger than these small pictures.
    const std::string cut = ": warning: \"001\" is cut at the left edge.\n";
    // Each picture gets a warning line and then its summary, both prefixed with its place among
    // the three pictures, such as "[2/3]". ErrLessSizes has already removed the size tail from
    // each summary.
    EXPECT_EQ(ErrLessSizes(), "[1/3] " + a + cut + "[1/3] " + a + ": 4 files written\n[2/3] " + b + cut + "[2/3] " + b +
                                  ": 4 files written\n[3/3] " + c + cut + "[3/3] " + c + ": 4 files written\n");
    // The create mode writes nothing to standard output; everything it says goes to the error
    // stream.
    EXPECT_EQ(out.str(), "");
}

// A picture whose labels an edge cuts fails as one whose labels fall outside it, and the
// next picture is written; --allow-cut writes it with a warning.
TEST_F(CommandLineRunTest, CutLabelsFailThePictureUnlessAllowed) {
    // One edge per case. `label` is the text expected to be cut, and `edge` is the side named in
    // the message.
    struct Case {
        const char* name;
        const char* look;  // on a 640 × 360 picture
        const char* label;
        const char* edge;
    };
    // With FontSize 20 on 640 × 360, each anchor sits a few points inside one edge: 8 from the
    // left, 4 from the right at 636, and 4 from the top and bottom. The last two cases show that
    // only the text that overflows is named: the last text on its own, or the number together with
    // its prefix.
    const Case cases[] = {
        {"left", "xText = 8\r\nyText = 180\r\n", "001", "left"},
        {"right", "xText = 636\r\nyText = 180\r\n", "001", "right"},
        {"top", "xText = 320\r\nyText = 4\r\n", "001", "top"},
        {"bottom", "xText = 320\r\nyText = 356\r\n", "001", "bottom"},
        {"last text only", "xText = 560\r\nyText = 180\r\nAnchor = 3\r\nLastText = The End of the Series\r\n",
         "The End of the Series", "right"},
        {"prefix only", "xText = 60\r\nyText = 180\r\nAnchor = 5\r\nPreText = Episode \r\n", "Episode 001",
         "left"},
    };
    // Cut labels must fail here, so the fixture must not add --allow-cut on its own.
    allowCut = false;
    const std::string cut = Picture("cut.png", 640, 360);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The look file is rewritten for each case with CRLF lines. FontSize 20 is fixed, and the
        // case adds the anchor and any other keys.
        const std::string look = folder.Write("look.ini", std::string("FontSize = 20\r\n") + c.look);
        const std::string said = std::string("\"") + c.label + "\" is cut at the " + c.edge + " edge";
        // Range 1-2 means three files. The failed picture leaves only cut.png behind, which the
        // check after the messages confirms.
        EXPECT_EQ(Run({"--create", cut, "--settings", look, "--range", "1-2"}), ExitFailure);
        // The message runs on into a parenthesised count of cut labels. The next check matches its
        // closing words, since the count varies by case.
        EXPECT_TRUE(ErrHas("[1/1] " + cut + ": not written: " + said + " (")) << err.str();
        EXPECT_TRUE(ErrHas("cut); --allow-cut writes it anyway\n")) << err.str();
        EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "cut.")), (Names{"cut.png"}));

        EXPECT_EQ(Run({"--create", cut, "--settings", look, "--range", "1-2", "--allow-cut"}), ExitSuccess)
            << err.str();
        EXPECT_TRUE(ErrHas("[1/1] " + cut + ": warning: " + said + ".\n")) << err.str();
        // The three written files are removed before the next case. Without that, the next run,
        // which has no --force, would meet existing files and be skipped instead of testing the
        // cut.
        auto written = FilesStartingWith(folder.path(), "cut.");
        written.erase("cut.png");
        EXPECT_EQ(written.size(), 3u);
        for (const auto& [name, bytes] : written) fs::remove(folder / name);
    }
    // The picture after one that failed is still written.
    const std::string whole = Picture("whole.png", 1280, 720);
    const std::string look = folder.Write("look.ini", "FontSize = 20\r\nxText = 636\r\nyText = 180\r\n");
    // The exit status is failure because the first picture failed, even though the second was
    // written. "3 labels cut" counts frames 1, 2 and the End file.
    EXPECT_EQ(Run({"--create", cut, whole, "--settings", look, "--range", "1-2"}), ExitFailure);
    EXPECT_TRUE(ErrHas("[1/2] " + cut + ": not written: \"001\" is cut at the right edge (3 labels cut)")) << err.str();
    EXPECT_TRUE(ErrHas("[2/2] " + whole + ": 3 files written")) << err.str();
}

// A trailing slash on the output folder must make no difference. --force is needed because the
// second pass writes the same names as the first. Both option forms, "--range=7-8" and
// "--output-dir X", are used.
TEST_F(CommandLineRunTest, AnOutputFolderGetsTheSameNames) {
    const std::string a = Picture("pictures/ep.final.png");
    fs::create_directory(folder / "out");
    for (const std::string& outputDir : {folder / "out", folder / "out/"}) {
        SCOPED_TRACE(outputDir);
        EXPECT_EQ(Run({"--create", "--force", a, "--range=7-8", "--format=jpeg80", "--output-dir", outputDir}),
                  ExitSuccess)
            << err.str();
        // Nothing is written beside the picture: the temporary folder still holds only "out" and
        // "pictures".
        EXPECT_EQ(folder.Names(), (Names{"out", "pictures"}));
        EXPECT_EQ(NamesOf(FilesStartingWith(folder.path() / "out", "")),
                  (Names{"ep.final.00007.jpg", "ep.final.00008.jpg", "ep.final.End.jpg"}));
        EXPECT_EQ(NamesOf(FilesStartingWith(folder.path() / "pictures", "")), (Names{"ep.final.png"}));
    }
}

// The output folder is missing two levels deep ("out/new"), so making it must also make "out".
TEST_F(CommandLineRunTest, AMissingOutputFolderIsMadeAndSaid) {
    const std::string a = Picture("pictures/ep.png", 640, 360);
    const std::string look = folder.Write("look.ini", "FontSize = 20\r\n");
    const std::string made = folder / "out/new";
    EXPECT_EQ(Run({"--create", a, "--settings", look, "--range=1-1", "--output-dir", made}), ExitSuccess) << err.str();
    // The message that a folder was made comes before any picture's lines, which starts_with pins
    // down.
    EXPECT_TRUE(err.str().starts_with("stampello: made the folder " + made + "\n")) << err.str();
    EXPECT_EQ(NamesOf(FilesStartingWith(made, "")), (Names{"ep.00001.png", "ep.End.png"}));
    // There now, it is only used.
    EXPECT_EQ(Run({"--create", a, "--settings", look, "--range=1-1", "--output-dir", made, "--force"}), ExitSuccess);
    EXPECT_FALSE(ErrHas("made the folder")) << err.str();
}

// The files the window writes for this picture and these settings: the frame renderer
// at 96 DPI, under the picture's own output base in `into`.
void WriteAsTheWindowDoes(const std::string& picturePath, const core::Settings& settings, const fs::path& into) {
    core::BasePicture picture;
    ASSERT_EQ(io::LoadBasePictureFile(picture, picturePath).result, io::PictureLoad::Result::Loaded);
    core::FrameRenderer renderer(settings, picture);
    renderer.setDpi(96);
    const core::RenderForOutput render = core::RenderForOutputWith(renderer);
    // OutputBase gives the base beside the picture; only its last component is kept and placed
    // under `into`.
    const std::string base = (into / fs::path(core::OutputBase(picturePath)).filename()).string();
    EXPECT_EQ(core::WriteSeries(settings, base, render, {}, 0).failed, 0);
}

// One row of the settings-order table: the settings file text, extra options appended after the
// fixed ones, and the Settings the window path would need to write the same files.
struct SettingsCase {
    const char* label;
    std::string fileText;
    std::vector<std::string> options;
    core::Settings expected;  // for a 64 × 36 picture

    // Lets gtest print a case by its label instead of dumping the struct's bytes.
    friend void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.label; }
};

// Settings for the box look that kBoxLook also writes (bText 0, Alpha 100, FontSize 12), with the
// given anchor, range and format.
core::Settings Look(std::int64_t x, std::int64_t y, std::int64_t start, std::int64_t stop, std::int64_t format) {
    core::Settings s;
    s.xText = x;
    s.yText = y;
    s.bText = 0;  // a black box, so the label's place shows plainly
    s.Alpha = 100;
    s.FontSize = 12;
    s.RangeStart = start;
    s.RangeStop = stop;
    s.Format = format;
    return s;
}

class SettingsOrderTest : public CommandLineRunTest, public ::testing::WithParamInterface<SettingsCase> {};

// Defaults, then the anchor at the picture's centre, then the settings file, then the options.
TEST_P(SettingsOrderTest, GivesTheWindowsFiles) {
    const SettingsCase& c = GetParam();
    const std::string picture = Picture("pic.png");
    const std::string settingsFile = folder.Write("look.ini", c.fileText);
    fs::create_directory(folder / "cli");
    fs::create_directory(folder / "window");
    // The command line writes into "cli"; the case's options come after these, so they can
    // override the file's values.
    std::vector<std::string> args = {"--create", picture, "--settings", settingsFile, "--output-dir", folder / "cli"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), ExitSuccess) << err.str();

    WriteAsTheWindowDoes(picture, c.expected, folder.path() / "window");
    const auto expected = FilesStartingWith(folder.path() / "window", "");
    // Without this check, two empty folders would compare equal and the test would pass without
    // writing anything.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(FilesStartingWith(folder.path() / "cli", ""), expected);
}

// Lines shared by the table's settings files; they match the fixed fields Look sets.
const std::string kBoxLook = "bText = 0\r\nAlpha = 100\r\nFontSize = 12\r\n";
// A look made on a picture three times the size of the 64 × 36 one.
const std::string kDesignedOnAThirdLarger = "xText = 96\r\nyText = 54\r\nRangeStop = 1\r\nDesignWidth = 192\r\nDesignHeight = 108\r\n";

// What the command line should arrive at from kDesignedOnAThirdLarger on the 64 × 36 picture: the
// anchor (32, 18), font size 12 / 3 = 4, and a range of 1-1 in format 0.
core::Settings ScaledToAThird() {
    core::Settings s = Look(32, 18, 1, 1, 0);
    s.FontSize = 4;
    s.Border = 1;  // 2 / 3, rounded
    return s;
}

// Worked cases. The centre of 64 × 36 is (32, 18). A stored anchor (5, -3) replaces the centre,
// even when it lies off the picture. "--range 0-1 --format png" replaces the file's 4-9 and Format
// 2, which gives Look(32, 18, 0, 1, 0). "--design-size 192x108" overrides the file's 640 × 360, so
// the result is the same as recording 192 × 108.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsOrderTest,
    ::testing::Values(
        SettingsCase{"centre_and_file", kBoxLook + "RangeStart = 4\r\nRangeStop = 5\r\nFormat = 2\r\n", {},
                     Look(32, 18, 4, 5, 2)},
        SettingsCase{"stored_anchor_wins_over_the_centre", kBoxLook + "xText = 5\r\nyText = -3\r\nRangeStop = 2\r\n",
                     {}, Look(5, -3, 1, 2, 0)},
        SettingsCase{"options_win_over_the_file", kBoxLook + "RangeStart = 4\r\nRangeStop = 9\r\nFormat = 2\r\n",
                     {"--range", "0-1", "--format", "png"}, Look(32, 18, 0, 1, 0)},
        SettingsCase{"the_recorded_design_size_scales_the_look", kBoxLook + kDesignedOnAThirdLarger, {},
                     ScaledToAThird()},
        SettingsCase{"the_design_size_option_wins_over_the_file",
                     kBoxLook + "xText = 96\r\nyText = 54\r\nRangeStop = 1\r\nDesignWidth = 640\r\nDesignHeight = 360\r\n",
                     {"--design-size", "192x108"}, ScaledToAThird()},
        SettingsCase{"a_file_without_keys_leaves_the_defaults", "; nothing here\n", {"--range", "1-1"},
                     [] {
                         // A file with only a comment changes nothing: the defaults stay, apart
                         // from the centred anchor and the stop that the --range option gives.
                         core::Settings s;
                         s.xText = 32;
                         s.yText = 18;
                         s.RangeStop = 1;
                         return s;
                     }()}),
    [](const auto& info) { return std::string(info.param.label); });

// Both runs write pic.00001.png and pic.End.png, since the settings give RangeStop 1. The second
// run therefore needs --force.
TEST_F(CommandLineRunTest, TheSummarySaysWhenTheLookWasScaled) {
    const std::string picture = Picture("pic.png");
    const std::string designed = folder.Write("designed.ini", kBoxLook + kDesignedOnAThirdLarger);
    EXPECT_EQ(Run({"--create", picture, "--settings", designed, "--force"}), ExitSuccess) << err.str();
    EXPECT_TRUE(ErrHas(": 2 files written (the label scaled from 192 × 108)")) << err.str();
    const std::string plain = folder.Write("plain.ini", kBoxLook + "RangeStop = 1\r\n");
    EXPECT_EQ(Run({"--create", picture, "--settings", plain, "--force"}), ExitSuccess) << err.str();
    // With no design size recorded, the summary must not mention any scaling.
    EXPECT_FALSE(ErrHas("scaled")) << "no size recorded: " << err.str();
}

// The run must read the settings file and leave its bytes unchanged. It must also not create the
// default settings file in the working folder.
TEST_F(CommandLineRunTest, TheSettingsFileIsNeverWritten) {
    const std::string picture = Picture("pic.png");
    // Lines a save would write differently: no byte-order mark, LF, a comment, a group.
    const std::string text = "; the look\nAlpha=9\nrangestop = 2\n[later]\nHud = 1\n";
    const std::string settingsFile = folder.Write("look.ini", text);
    EXPECT_EQ(Run({"--create", picture, "--settings", settingsFile}), ExitSuccess) << err.str();
    EXPECT_EQ(ReadText(settingsFile), text);
    EXPECT_FALSE(fs::exists(folder / io::DefaultSettingsFile));
}

// One of the four names already exists. Without --force the whole picture is skipped before
// anything is written, and the file's contents stay as they were.
TEST_F(CommandLineRunTest, ExistingFilesAreKeptWithoutForceAndReplacedWithIt) {
    const std::string a = Picture("a.png");
    folder.Write("a.00002.png", "keep me");
    EXPECT_EQ(Run({"--create", a, "--range", "1-3"}), ExitFailure);
    EXPECT_EQ(ReadText(folder / "a.00002.png"), "keep me");
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "a.")), (Names{"a.00002.png", "a.png"}));
    // The message counts how many of the series' files exist and names one of them.
    EXPECT_TRUE(ErrHas("[1/1] " + a + ": skipped (counted as failed): 1 of its 4 files exist, such as " + folder / "a.00002.png" +
                       "; --force replaces them\n"))
        << err.str();
    EXPECT_TRUE(ErrHas("stampello: 1 of 1 picture failed\n")) << err.str();

    // With --force all four files are written, and the foreign file's contents are replaced.
    EXPECT_EQ(Run({"--create", a, "--range", "1-3", "--force"}), ExitSuccess) << err.str();
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "a.")),
              (Names{"a.00001.png", "a.00002.png", "a.00003.png", "a.End.png", "a.png"}));
    EXPECT_NE(ReadText(folder / "a.00002.png"), "keep me");
}

// Two runs into one folder: the second starts while the first writes (the first's stop
// question stands in for the moment) and writes two of the first's names first. Without
// --force the first keeps them, names them and fails; with it, it replaces them.
TEST_F(CommandLineRunTest, FilesAnotherRunWroteMeanwhileAreKeptWithoutForce) {
    struct Case {
        const char* label;
        bool force;
        int status;
        bool kept;
    };
    for (const Case& c : {Case{"without force", false, ExitFailure, true}, Case{"with force", true, ExitSuccess, false}}) {
        SCOPED_TRACE(c.label);
        const std::string a = Picture(std::string(c.label) + "/a.png");
        const std::string folderOfA = fs::path(a).parent_path().string();
        std::ostringstream otherOut, otherErr;
        // Starts at -1 so that a hook that never ran shows up as a status mismatch.
        int otherStatus = -1;
        int asked = 0;
        std::map<std::string, ino_t> theirs;
        RunOptions options;
        // Asked first before the picture starts, then before each frame: the other run
        // comes after the first run found its names free.
        options.stopRequested = [&] {
            if (++asked == 2) {
                // The inner run does not go through the fixture's Run, so --allow-cut is given
                // here by hand; its small picture would otherwise fail on the cut label.
                const std::vector<std::string> other = {"--create", a, "--range", "2-2", "--allow-cut"};
                otherStatus = RunCommandLine(other, otherOut, otherErr, RunOptions{});
                for (const char* name : {"a.00002.png", "a.End.png"}) theirs[name] = InodeOf(folderOfA + "/" + name);
            }
            return false;
        };
        std::vector<std::string> args = {"--create", a, "--range", "1-3"};
        if (c.force) args.push_back("--force");
        EXPECT_EQ(Run(args, options), c.status) << err.str();
        EXPECT_EQ(otherStatus, ExitSuccess) << otherErr.str();
        for (const char* name : {"a.00002.png", "a.End.png"}) {
            const std::string path = folderOfA + "/" + name;
            // A zero inode would mean the other run never wrote this file, and every later
            // comparison would mean nothing.
            ASSERT_NE(theirs[name], 0u) << name;
            // An unchanged inode means the first run left the other run's file in place.
            EXPECT_EQ(InodeOf(path) == theirs[name], c.kept) << name;
            EXPECT_EQ(ErrHas("  " + path + ": A file of this name appeared meanwhile and was kept\n"), c.kept) << err.str();
        }
        EXPECT_EQ(ErrHas("[1/1] " + a + ": 2 of 4 files written, 2 failed"), c.kept) << err.str();
        // Every name is there in both cases; only whose file each one is differs.
        EXPECT_EQ(NamesOf(FilesStartingWith(folderOfA, "a.")),
                  (Names{"a.00001.png", "a.00002.png", "a.00003.png", "a.End.png", "a.png"}));
    }
}

// Five inputs: a good picture, a text file named .png, a missing path, a folder named .png and a
// last good picture. The three bad ones are reported by their place in the list, and the two good
// ones still get their two files each.
TEST_F(CommandLineRunTest, ABadPictureIsNamedAndTheOthersAreStillDone) {
    const std::string good = Picture("good.png");
    const std::string text = folder.Write("notes.png", "not a picture");
    const std::string missing = folder / "missing.png";
    fs::create_directory(folder / "folder.png");
    const std::string last = Picture("last.png");
    EXPECT_EQ(Run({"--create", good, text, missing, folder / "folder.png", last, "--range", "1-1"}), ExitFailure);

    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "good.")), (Names{"good.00001.png", "good.End.png", "good.png"}));
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "last.")), (Names{"last.00001.png", "last.End.png", "last.png"}));
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "notes.")), (Names{"notes.png"}));
    // A file that opens but is not a picture is reported with the list of formats the program
    // reads.
    EXPECT_TRUE(ErrHas("[2/5] \"" + text + "\" is not a picture this program reads. It reads ICO, BMP, PNG, JPEG, WebP, GIF, TIFF, TGA and AVIF pictures.\n"))
        << err.str();
    EXPECT_TRUE(ErrHas("[3/5] Cannot open \"" + missing + "\": No such file or directory.\n")) << err.str();
    EXPECT_TRUE(ErrHas("[4/5] Cannot open \"" + folder / "folder.png" + "\": Is a directory.\n")) << err.str();
    EXPECT_TRUE(ErrHas("[5/5] " + last + ": 2 files written; the largest file is ")) << err.str();
    EXPECT_TRUE(ErrHas("stampello: 3 of 5 pictures failed\n")) << err.str();
}

// Another program shortening or rewriting a picture while it is read (the watch stands in
// for it) makes that picture fail, named; the run goes on and ends with its summary.
TEST_F(CommandLineRunTest, APictureChangedWhileItIsReadFailsAndTheRunGoesOn) {
    struct Case {
        const char* label;
        std::function<void(const std::string& path)> change;
        const char* said;
    };
    // Copied over the changing picture in the "rewritten" case; its larger size keeps the change
    // from looking like a shortened file.
    const std::string other = Picture("other.png", 128, 72);  // larger: not cut short
    const auto rewrite = [&](const std::string& path) { fs::copy_file(other, path, fs::copy_options::overwrite_existing); };
    for (const Case& c : {Case{"truncated", [](const std::string& path) { fs::resize_file(path, 0); },
                               ": it was cut short while it was read (another program changed it).\n"},
                          Case{"rewritten", rewrite, ": it changed while it was read (another program wrote to it).\n"}}) {
        SCOPED_TRACE(c.label);
        const std::string first = Picture(std::string(c.label) + "/first.png");
        const std::string changing = Picture(std::string(c.label) + "/changing.png");
        const std::string third = Picture(std::string(c.label) + "/third.png");
        RunOptions options;
        options.pictureReadWatch = [&](const std::string& path, std::uint64_t bytesRead) {
            // The zero-byte test makes the change happen once per run, on the call before any byte
            // is counted.
            if (path == changing && bytesRead == 0) c.change(path);
        };
        EXPECT_EQ(Run({"--create", first, changing, third, "--range", "1-1"}, options), ExitFailure);
        EXPECT_TRUE(ErrHas("[2/3] Cannot read \"" + changing + "\"" + c.said)) << err.str();
        EXPECT_TRUE(ErrHas("[3/3] " + third + ": 2 files written")) << err.str();
        EXPECT_TRUE(ErrHas("stampello: 1 of 3 pictures failed\n")) << err.str();
        // The picture that changed gets no series files.
        EXPECT_EQ(NamesOf(FilesStartingWith(folder.path() / c.label, "changing.")), (Names{"changing.png"}));
    }
}

// A refused picture is told with the decoder's reason, worded as the window words it.
TEST_F(CommandLineRunTest, ARefusedPictureIsToldWithItsReason) {
    // The signature and a header claiming 20000 × 100 pixels: refused before anything else is read.
    const std::string wide = folder.Write("wide.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\0\x64"
                                                                  "\x08\x02\0\0\0\0\0\0\0", 33));
    // A 4 × 1 RLE8 BMP of two colours whose one run of 5 pixels steps past its row.
    std::string bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0};
    bmp += std::string(12, '\0') + std::string("\x02\0\0\0\0\0\0\0", 8);  // sizes, resolution; 2 colours
    bmp += std::string("\0\0\0\0\xff\xff\xff\0", 8) + std::string("\x05\x01\0\x01", 4);
    // The two files are refused, each with its decoder's reason. With no picture written the run
    // fails, and the PNG's message gives the limit of 16384 pixels a side.
    const std::string runs = folder.Write("runs.bmp", bmp);
    EXPECT_EQ(Run({"--create", wide, runs, "--range", "1-1"}), ExitFailure);
    EXPECT_TRUE(ErrHas("[1/2] \"" + wide + "\" is too large: 20000 \u00d7 100 pixels; the limit is 16384 pixels a side.\n"))
        << err.str();
    EXPECT_TRUE(ErrHas("[2/2] \"" + runs +
                       "\" looks like a BMP picture but cannot be read: it is damaged (BMP RLE pixel data).\n"))
        << err.str();
}

// A folder under a series name is no file to replace: the series is written without
// --force, and that one file fails.
TEST_F(CommandLineRunTest, AFileThatFailsIsNamedWithTheSystemsReason) {
    // The folder counts as no file to replace, so the series is not skipped. Only that one write
    // fails, with the system's reason.
    const std::string a = Picture("a.png");
    fs::create_directory(folder / "a.00002.png");
    EXPECT_EQ(Run({"--create", a, "--range", "1-3"}), ExitFailure);
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "a.")),
              (Names{"a.00001.png", "a.00002.png", "a.00003.png", "a.End.png", "a.png"}));
    // The exact error text: the cut warning, an indented line with the path and "Is a directory",
    // the summary of 3 of 4 files written with 1 failed, and the run's total.
    EXPECT_EQ(ErrLessSizes(), "[1/1] " + a + ": warning: \"001\" is cut at the left edge.\n  " + folder / "a.00002.png" +
                                  ": Is a directory\n[1/1] " + a +
                                  ": 3 of 4 files written, 1 failed\nstampello: 1 of 1 picture failed\n");
}

// The anchor (1650, 900) lies outside 64 × 36 but inside 1700 × 950. With range 1-1, frame 1 and
// the End file make the "2 frames" with no label. The small picture fails and the large one is
// written.
TEST_F(CommandLineRunTest, APictureWhoseLabelsWouldDrawNothingFailsWhileTheNextIsWritten) {
    const std::string small = Picture("small.png", 64, 36);
    const std::string large = Picture("large.png", 1700, 950);
    const std::string look = folder.Write("look.ini", "xText = 1650\r\nyText = 900\r\nFontSize = 20\r\n");
    EXPECT_EQ(Run({"--create", small, large, "--settings", look, "--range", "1-1"}), ExitFailure);
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "small.")), (Names{"small.png"}));
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "large.")), (Names{"large.00001.png", "large.End.png", "large.png"}));
    EXPECT_TRUE(ErrHas("[1/2] " + small + ": not written: 2 frames of this series would carry no label: the label lies "
                       "outside the picture (anchor at 1650, 900; picture 64 × 36).\n"))
        << err.str();
    EXPECT_TRUE(ErrHas("[2/2] " + large + ": 2 files written")) << err.str();
    EXPECT_TRUE(ErrHas("stampello: 1 of 2 pictures failed\n")) << err.str();
}

// Both a zero and a negative font size fail the picture before any file is written. Range 1-2
// gives the three frames the message counts.
TEST_F(CommandLineRunTest, AFontSizeOfNoneFailsThePicture) {
    const std::string a = Picture("a.png");
    for (const char* size : {"0", "-5"}) {
        const std::string look = folder.Write("look.ini", std::string("FontSize = ") + size + "\r\n");
        EXPECT_EQ(Run({"--create", a, "--settings", look, "--range", "1-2"}), ExitFailure);
        EXPECT_TRUE(ErrHas("not written: 3 frames of this series would carry no label: the font size is " +
                           std::string(size) + " points.\n"))
            << err.str();
        EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "a.")), (Names{"a.png"}));
    }
}

// Each last text cannot become a file name: "sub/x" holds a slash, and "00002" is the name of
// frame 2 of range 1-3. The run still succeeds, writing only the three numbered files and saying
// why the last one was left out. --force is there because the second case writes the same names
// again.
TEST_F(CommandLineRunTest, ALastTextThatCannotNameItsFileIsSaid) {
    const std::string a = Picture("a.png", 200, 100);
    const struct {
        const char* lastText;
        const char* said;
    } cases[] = {
        {"sub/x", "No file for the last text \"sub/x\": it holds a \"/\", which would put its file in another folder"},
        {"00002", "No file for the last text \"00002\": that name belongs to the file of number 2 of this series"},
    };
    for (const auto& c : cases) {
        const std::string look = folder.Write("look.ini", std::string("FontSize = 10\r\nLastText = ") + c.lastText + "\r\n");
        EXPECT_EQ(Run({"--create", a, "--settings", look, "--range", "1-3", "--force"}), ExitSuccess) << err.str();
        EXPECT_TRUE(ErrHas("3 files written; the largest file is ")) << err.str();
        EXPECT_TRUE(ErrHas(c.said)) << err.str();
    }
}

// Two pictures named a.png in different folders are written into one output folder. The second is
// skipped even with --force, because its names were written earlier in this run.
TEST_F(CommandLineRunTest, PicturesOfOneNameNeverReplaceEachOthersFiles) {
    const std::string first = Picture("x/a.png", 20, 10);
    const std::string second = Picture("y/a.png", 30, 10);
    fs::create_directory(folder / "out");
    EXPECT_EQ(Run({"--create", first, second, "--output-dir", folder / "out", "--range", "1-1", "--force"}),
              ExitFailure);
    EXPECT_TRUE(ErrHas("[2/2] " + second + ": skipped (counted as failed): " + folder / "out/a.00001.png" +
                       " was written earlier in this run, for another picture of the same name\n"))
        << err.str();

    // What stands in the folder is the first picture's series.
    fs::create_directory(folder / "expected");
    // This run fills an empty "expected" folder with the first picture's series alone; "out" must
    // match it byte for byte.
    EXPECT_EQ(Run({"--create", first, "--output-dir", folder / "expected", "--range", "1-1"}), ExitSuccess);
    EXPECT_EQ(FilesStartingWith(folder.path() / "out", ""), FilesStartingWith(folder.path() / "expected", ""));
}

// FOLDER in an option or the message stands for the test's folder.
struct RunRefusal {
    const char* label;
    std::string settingsText;  // empty: no settings file
    std::vector<std::string> options;
    std::string message;

    friend void PrintTo(const RunRefusal& c, std::ostream* out) { *out << c.label; }
};

// Replaces only the first "FOLDER", using its six-letter length; text without it is returned as it
// is. For example, "FOLDER/a-file" becomes the test folder's path followed by "/a-file".
std::string InFolder(std::string text, const fs::path& folder) {
    const std::size_t at = text.find("FOLDER");
    return at == std::string::npos ? text : text.replace(at, 6, folder.string());
}

class RunRefusalTest : public CommandLineRunTest, public ::testing::WithParamInterface<RunRefusal> {};

// What would fail every picture alike is told once, and no picture is touched.
TEST_P(RunRefusalTest, TellsOnceAndTouchesNothing) {
    const RunRefusal& c = GetParam();
    const std::string picture = Picture("pic.png");
    folder.Write("a-file", "x");
    ASSERT_EQ(::mkfifo((folder / "pipe.ini").c_str(), 0600), 0);  // no writer: reading it must not wait
    // Giving the same picture twice shows that the refusal is said once per run and not once per
    // picture.
    std::vector<std::string> args = {"--create", picture, picture};
    // The look file is written only for cases that carry settings text; the other cases pass their
    // own --settings path among their options.
    if (!c.settingsText.empty()) args.insert(args.end(), {"--settings", folder.Write("look.ini", c.settingsText)});
    for (const std::string& option : c.options) args.push_back(InFolder(option, folder.path()));
    EXPECT_EQ(Run(args), ExitFailure);
    EXPECT_EQ(err.str(), "stampello: " + InFolder(c.message, folder.path()) + "\n");
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "pic.")), (Names{"pic.png"}));
}

// Worked refusals. Format 7 is outside 0 … 5, so the file's own warning is followed by the run's
// refusal. A range of 60 to 50 has its start more than one above its end. A range of 6 to 5 is
// allowed to be empty, but here the last text "a/b" cannot name a file either, so nothing would be
// written. An output folder under a plain file cannot be made, and a plain file cannot be the
// output folder.
INSTANTIATE_TEST_SUITE_P(
    Table, RunRefusalTest,
    ::testing::Values(
        RunRefusal{"missing_settings_file", "", {"--settings", "/no/such/look.ini"},
                   "cannot read the settings file /no/such/look.ini: No such file or directory"},
        RunRefusal{"settings_file_is_a_folder", "", {"--settings", "FOLDER"},
                   "cannot read the settings file FOLDER: Is a directory"},
        RunRefusal{"settings_file_is_a_pipe", "", {"--settings", "FOLDER/pipe.ini"},
                   "cannot read the settings file FOLDER/pipe.ini: Is not a regular file"},
        RunRefusal{"settings_file_is_a_device", "", {"--settings", "/dev/zero"},
                   "cannot read the settings file /dev/zero: Is not a regular file"},
        RunRefusal{"format_without_picture_format", "Format = 7\r\n", {},
                   "FOLDER/look.ini: Format 7 is outside 0 … 5: no file is written.\n"
                   "stampello: nothing to write: the format (number 7) has no writer"},
        RunRefusal{"range_past_itself", "RangeStart = 60\r\nRangeStop = 50\r\n", {},
                   "nothing to write: the range 60 to 50 is empty (its start may be at most one above its end)"},
        RunRefusal{"no_number_and_no_last_text", "RangeStart = 6\r\nRangeStop = 5\r\nLastText = a/b\r\n", {},
                   "nothing to write: the range 6 to 5 holds no number from 0 to 99999, and the last text \"a/b\" "
                   "cannot be part of a file name"},
        RunRefusal{"output_folder_that_cannot_be_made", "", {"--output-dir", "FOLDER/a-file/sub"},
                   "cannot write into FOLDER/a-file/sub: Not a directory"},
        RunRefusal{"output_folder_is_a_file", "", {"--output-dir", "FOLDER/a-file"},
                   "cannot write into FOLDER/a-file: not a folder"}),
    [](const auto& info) { return std::string(info.param.label); });

// An inverted --range is a usage error. It is reported before any picture is read, with the option
// and its reason first and the help hint last, and it leaves the folder unchanged.
TEST_F(CommandLineRunTest, UsageErrorsExitWithTwoAndWriteNothing) {
    const std::string picture = Picture("pic.png");
    EXPECT_EQ(Run({"--create", picture, "--range", "3-1"}), ExitUsage);
    EXPECT_TRUE(err.str().starts_with("stampello: --range 3-1: START is past STOP")) << err.str();
    EXPECT_TRUE(err.str().ends_with("\nTry 'stampello --help' for more.\n")) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(folder.Names(), (Names{"pic.png"}));
}

// --version prints only the program's name and build in parentheses, on standard output.
TEST_F(CommandLineRunTest, VersionIsTheAboutDialogsNameAndBuild) {
    EXPECT_EQ(Run({"--version"}), ExitSuccess);
    EXPECT_EQ(out.str(), std::string(base::ProgramName) + " (" + base::ProgramBuild + ")" + "\n");
    EXPECT_EQ(err.str(), "");
}

// The help lists the keys a settings file holds, in the file's order, one line each, and
// no other.
TEST_F(CommandLineRunTest, HelpListsEveryKeyOfTheSettingsFile) {
    EXPECT_EQ(Run({"--help"}), ExitSuccess);
    EXPECT_EQ(err.str(), "");
    const std::string help = out.str();
    EXPECT_TRUE(help.starts_with("Usage: stampello [--desktop] [PICTURE] [Qt options]\n       stampello --create PICTURE..."));

    const std::size_t keysStart = help.find("Keys of the settings file");
    ASSERT_NE(keysStart, std::string::npos);
    std::istringstream lines(help.substr(keysStart));
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);) {
        // A key's line starts with two blanks and the key; a meaning's next line with more.
        if (line.starts_with("  ") && line.size() > 2 && line[2] != ' ')
            listed.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    const std::vector<std::string_view> keys = io::SettingsKeys();
    const std::vector<std::string_view> ours = io::OwnKeys();
    std::vector<std::string> expected(keys.begin(), keys.end());
    expected.insert(expected.end(), ours.begin(), ours.end());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(keys.size(), 17u);
}

// With liveProgress, each of the three files of range 1-2 rewrites one status line. The line
// begins with a carriage return and ends with the erase-to-end sequence, and it is cleared before
// the summary. Without it, only the warning and the summary appear; the second run needs --force
// for the same names.
TEST_F(CommandLineRunTest, TheLiveCounterIsForATerminalOnly) {
    const std::string a = Picture("a.png");
    RunOptions terminal;
    terminal.liveProgress = true;
    EXPECT_EQ(Run({"--create", a, "--range", "1-2"}, terminal), ExitSuccess);
    const std::string status = "\r[1/1] " + a + ": ";
    const std::string cut = "[1/1] " + a + ": warning: \"001\" is cut at the left edge.\n";
    EXPECT_EQ(ErrLessSizes(), cut + status + "1/3\x1b[K" + status + "2/3\x1b[K" + status + "3/3\x1b[K\r\x1b[K[1/1] " +
                                  a + ": 3 files written\n");

    EXPECT_EQ(Run({"--create", a, "--range", "1-2", "--force"}), ExitSuccess);
    EXPECT_EQ(ErrLessSizes(), cut + "[1/1] " + a + ": 3 files written\n");
}

// The stop hook reports a stop once a.00002.png exists. The series ends between frames, the End
// file is never written and b.png is not started. Range 1-20 is 21 files, and the summary's count
// is the files written less the picture itself.
TEST_F(CommandLineRunTest, AStopEndsTheSeriesBetweenFramesAndStartsNoFurtherPicture) {
    const std::string a = Picture("a.png");
    const std::string b = Picture("b.png");
    RunOptions options;
    options.stopRequested = [&] { return fs::exists(folder / "a.00002.png"); };
    EXPECT_EQ(Run({"--create", a, b, "--range", "1-20"}, options), ExitFailure);

    // How many frames were whole when the stop was seen depends on the encoders' pace;
    // never the LastText file.
    const Names written = NamesOf(FilesStartingWith(folder.path(), "a."));
    EXPECT_GE(written.size(), 3u) << "a.png, a.00001.png and a.00002.png";
    EXPECT_EQ(std::count(written.begin(), written.end(), "a.End.png"), 0);
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "b.")), (Names{"b.png"}));
    EXPECT_TRUE(ErrHas(": " + std::to_string(written.size() - 1) + " of 21 files written; the largest file is "))
        << err.str();
    EXPECT_TRUE(ErrHas(". The series was stopped.\n")) << err.str();
    EXPECT_TRUE(ErrHas("stampello: interrupted; 1 picture not started\n")) << err.str();
}

// A picture named again is told from its name, without being read: after its series was
// written, a copy whose output names are the same is refused even when it is not there
// to be read; after it failed, it is not read a second time.
TEST_F(CommandLineRunTest, APictureNamedAgainIsRefusedFromItsName) {
    const std::string a = Picture("x/a.png", 20, 10);
    const std::string sameNames = folder / "y/a.png";  // no such file
    const std::string bad = folder.Write("bad.png", "not a picture");
    fs::create_directory(folder / "out");
    EXPECT_EQ(Run({"--create", a, folder / "x/../x/a.png", sameNames, bad, bad, "--output-dir", folder / "out",
                   "--range", "1-1", "--force"}),
              ExitFailure);
    const std::string refused = ": skipped (counted as failed): " + folder / "out/a.00001.png" +
                                " was written earlier in this run, for another picture of the same name\n";
    EXPECT_TRUE(ErrHas("[1/5] " + a + ": 2 files written; the largest file is ")) << err.str();
    EXPECT_TRUE(ErrHas("[2/5] " + folder / "x/../x/a.png" + refused)) << err.str();
    EXPECT_TRUE(ErrHas("[3/5] " + sameNames + refused)) << err.str();
    EXPECT_TRUE(ErrHas("[4/5] \"" + bad + "\" is not a picture")) << err.str();
    EXPECT_TRUE(ErrHas("[5/5] " + bad + ": skipped (counted as failed): named earlier in this run\n")) << err.str();
    EXPECT_TRUE(ErrHas("stampello: 4 of 5 pictures failed\n")) << err.str();
    // Only the first picture's two files end up in "out".
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path() / "out", "")), (Names{"a.00001.png", "a.End.png"}));
}

// A series skipped because its files exist still clears what a killed series left in
// its folder; another program's file of a like name stays.
TEST_F(CommandLineRunTest, ASkippedPictureStillClearsLeftoversOfAKilledSeries) {
    const std::string a = Picture("a.png");
    folder.Write("a.00002.png", "keep me");
    const std::string leftover = folder.Write(".~stampello-00c0ffee00c0ffee", "half a picture");
    const std::string lookAlike = folder.Write(".~stampello-notours", "someone's");
    for (const std::string& path : {leftover, lookAlike})
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(Run({"--create", a, "--range", "1-3"}), ExitFailure);
    EXPECT_TRUE(ErrHas("skipped (counted as failed)")) << err.str();
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(lookAlike));
}

// A picture whose name holds an escape sequence is named with it escaped, in every line
// that names it or its files; the files themselves keep their names.
TEST_F(CommandLineRunTest, NamesWithControlCharactersArePrintedEscaped) {
    const std::string name = "clip\x1b[2J";
    const std::string picture = Picture(name + ".png");
    fs::create_directory(folder / (name + ".00002.png"));
    EXPECT_EQ(Run({"--create", picture, folder / "gone\x1b]0;x\x07.png", "--range", "1-2"}), ExitFailure);
    // The escaped form the messages must show: the escape byte becomes the four characters "\x1b".
    const std::string shown = folder / "clip\\x1b[2J";
    EXPECT_EQ(ErrLessSizes(), "[1/2] " + shown + ".png: warning: \"001\" is cut at the left edge.\n"
                              "  " + shown + ".00002.png: Is a directory\n"
                              "[1/2] " + shown + ".png: 2 of 3 files written, 1 failed\n"
                              "[2/2] Cannot open \"" + folder / "gone\\x1b]0;x\\x07.png" + "\": No such file or directory.\n"
                              "stampello: 2 of 2 pictures failed\n");
    EXPECT_TRUE(fs::exists(folder / (name + ".00001.png")));
}

}  // namespace
}  // namespace cli
