/*
 * Tests for ui::OpenMainWindow, which gets a picture from a path named at start or from the
 * scripted file chooser, reports each unreadable choice through the scripted messages and asks
 * again, and returns no window once the chooser is cancelled. When a picture opens, the window is
 * built from the default settings file, and any value missing there is filled from defaults
 * centred on the picture. Each test first fills the chooser's answers, then calls OpenMainWindow,
 * then checks the studio, the recorded requests and errors, the window size and the control texts.
 */
#include "ui/start_up.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scripted_choosers.h"
#include "support/scripted_messages.h"

namespace {

const std::string Picture64x36 = std::string(STAMPELLO_FIXTURES) + "/ui/picture_64x36.png";

class StartUpTest : public ::testing::Test {
protected:
    // Builds paths inside the temporary folder, which is removed with the fixture, so no test
    // writes outside it.
    std::string pathIn(const char* name) const { return (folder.path() + "/" + name).toStdString(); }
    void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    template <typename Control>
    Control* control(ui::MainWindow& window, const char* name) {
        // Controls are found by object name; a missing one is recorded as a failure that names it.
        auto* found = window.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Members are built in declaration order, so the folder must come before studio, whose
    // constructor calls pathIn for the default settings path.
    QTemporaryDir folder;
    ui::Studio studio{pathIn("Stampello.ini")};
    uitest::ScriptedFileChooser files;
    uitest::ScriptedColourChooser colours;
    testing_support::ScriptedMessages messages;
};

TEST_F(StartUpTest, WithoutAPictureNothingOpensAndNothingIsWritten) {
    write(pathIn("notes.txt"), "not a picture");
    // A file that cannot be read is reported and the chooser asked again; only a cancel ends.
    for (const std::string& answer : {std::string(), pathIn("notes.txt"), pathIn("missing.png")}) {
        SCOPED_TRACE(answer);
        files.answers = {answer};  // then the script runs out: a cancel
        // Requests pile up across iterations, so only the growth since this answer is counted.
        const std::size_t asked = files.requests.size();
        messages.errors.clear();
        EXPECT_EQ(ui::OpenMainWindow(studio, files, colours, messages), nullptr);
        EXPECT_EQ(messages.errors.size(), answer.empty() ? 0u : 1u);
        EXPECT_EQ(files.requests.size() - asked, answer.empty() ? 1u : 2u);
        // Without a window, no default settings file may appear.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(studio.defaultSettingsPath)));
    }
    ASSERT_FALSE(files.requests.empty());
    EXPECT_EQ(files.requests[0].title, "Stampello");
    EXPECT_EQ(files.requests[0].preset, "");
    EXPECT_EQ(files.requests[0].filters, "Pics|*.jpg;*.jpeg;*.jpe;*.png;*.tga;*.tif;*.bmp;*.ico;*.tiff;*.webp;*.gif;*.avif|all|*.*");
}

// A save of the settings file that was killed midway left its temporary file beside it;
// the next start removes it, even when it then opens no window. A file that only looks
// alike stays.
TEST_F(StartUpTest, ALeftoverOfAKilledSaveGoesAtTheNextStart) {
    const std::string leftover = pathIn(".~stampello-00c0ffee00c0ffee");
    const std::string lookAlike = pathIn(".~stampello-notours");
    // Only the name tells the two files apart, since both get the same age below.
    write(leftover, "\xEF\xBB\xBF\r\nxText = 1");
    write(lookAlike, "someone's");
    for (const std::string& path : {leftover, lookAlike})
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    files.answers = {};  // a cancel
    EXPECT_EQ(ui::OpenMainWindow(studio, files, colours, messages), nullptr);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(lookAlike));
}

TEST_F(StartUpTest, WithoutSettingsFileTheDefaultsStandAroundThePictureCentre) {
    files.answers = {Picture64x36};
    const auto window = ui::OpenMainWindow(studio, files, colours, messages);
    ASSERT_NE(window, nullptr);

    core::Settings expected;
    // The centre of the 64 by 36 picture: 64 / 2 = 32 and 36 / 2 = 18.
    expected.xText = 32;
    expected.yText = 18;
    expected.DesignWidth = 64;  // the look is made on the picture it first meets
    expected.DesignHeight = 36;
    EXPECT_EQ(studio.settings, expected);
    // The width is the picture's 64 plus 280; the height is 760 for this picture.
    EXPECT_EQ(window->size(), QSize(64 + 280, 760));
    EXPECT_EQ(control<QLabel>(*window, "FontSizeLabel")->text(), "80");
    EXPECT_EQ(control<QLabel>(*window, "BorderLabel")->text(), "2");
    EXPECT_EQ(control<QLabel>(*window, "ZeroLabel")->text(), "3");
    EXPECT_EQ(control<QLabel>(*window, "AlphaLabel")->text(), "255");
    EXPECT_EQ(control<QComboBox>(*window, "AnchorCombo")->currentText(), "Center Middle");
    EXPECT_EQ(control<QComboBox>(*window, "FormatCombo")->currentIndex(), 0);
    EXPECT_EQ(control<QLineEdit>(*window, "LastTextField")->text(), "End");
    EXPECT_TRUE(control<QRadioButton>(*window, "BackNoneOption")->isChecked());
    EXPECT_GT(control<QComboBox>(*window, "FontCombo")->count(), 0);
    // The first frame is already drawn: the picture shows on the canvas.
    EXPECT_EQ(studio.renderer.mainCanvas().width(), 64);
    EXPECT_EQ(studio.renderer.mainCanvas().height(), 36);
}

TEST_F(StartUpTest, StoredValuesBeatThePictureCentre) {
    // The upper-case key without spaces is still read as Alpha; yText is not stored, so it stays
    // at the picture centre, 36 / 2 = 18.
    write(studio.defaultSettingsPath, "xText = 5\r\nALPHA=100\r\nRangeStop = 7\r\n");
    files.answers = {Picture64x36};
    const auto window = ui::OpenMainWindow(studio, files, colours, messages);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(studio.settings.xText, 5);
    EXPECT_EQ(studio.settings.yText, 18);
    EXPECT_EQ(studio.settings.Alpha, 100);
    EXPECT_EQ(control<QLabel>(*window, "AlphaLabel")->text(), "100");
    EXPECT_EQ(control<QSpinBox>(*window, "RangeStopSpin")->value(), 7);
}

TEST_F(StartUpTest, AnUnreadablePictureIsReportedAndTheChooserOpensWhereTheUserWas) {
    // The length argument keeps the embedded NUL bytes, which would end a C string constructor
    // early.
    write(pathIn("clip.tif"), std::string("II*\0\x08\0\0\0", 8));
    files.answers = {pathIn("clip.tif"), Picture64x36};
    const auto window = ui::OpenMainWindow(studio, files, colours, messages);
    ASSERT_NE(window, nullptr);
    std::string expected = "\"";
    expected += pathIn("clip.tif");
    expected += "\" looks like a TIFF picture but cannot be read: it is damaged (TIFF directory, cut short).";
    EXPECT_EQ(messages.errors, std::vector<std::string>{expected});
    ASSERT_EQ(files.requests.size(), 2u);
    // The second request opens where the failed file was.
    EXPECT_EQ(files.requests[1].preset, pathIn("clip.tif"));
    EXPECT_EQ(studio.picture.path, Picture64x36);
    // The centre comes from the 64 by 36 picture that did open, not from the failed file.
    EXPECT_EQ(studio.settings.xText, 32);
    EXPECT_EQ(window->size(), QSize(64 + 280, 760));
}

// A picture named on the command line opens without asking; one that cannot be read is
// said as a chosen one would be, and then the chooser asks, opening where that file is.
TEST_F(StartUpTest, APictureNamedAtStartOpensWithoutAChooser) {
    // The extra argument names the picture, so the chooser is never asked.
    const auto window = ui::OpenMainWindow(studio, files, colours, messages, Picture64x36);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(files.requests.empty());
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_EQ(studio.picture.path, Picture64x36);
    EXPECT_EQ(studio.settings.xText, 32);
    EXPECT_EQ(window->size(), QSize(64 + 280, 760));
}

TEST_F(StartUpTest, AnUnreadablePictureNamedAtStartIsSaidAndThenAskedFor) {
    write(pathIn("notes.txt"), "not a picture");
    files.answers = {Picture64x36};
    const auto window = ui::OpenMainWindow(studio, files, colours, messages, pathIn("notes.txt"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], "\"" + pathIn("notes.txt") +
                                      "\" is not a picture this program reads. It reads ICO, BMP, PNG, JPEG, WebP, GIF, TIFF, TGA and AVIF pictures.");
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].preset, pathIn("notes.txt"));
    EXPECT_EQ(studio.picture.path, Picture64x36);
}

TEST_F(StartUpTest, AMissingPictureNamedAtStartThenACancelOpensNothing) {
    // No answers are scripted, so the one request after the error is a cancel.
    EXPECT_EQ(ui::OpenMainWindow(studio, files, colours, messages, pathIn("gone.png")), nullptr);
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], "Cannot open \"" + pathIn("gone.png") + "\": No such file or directory.");
    EXPECT_EQ(files.requests.size(), 1u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(studio.defaultSettingsPath)));
}

}  // namespace
