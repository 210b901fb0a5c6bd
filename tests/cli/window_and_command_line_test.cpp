// The same picture and settings file through the window's "Create" and through the
// command line give the same files, byte for byte. The window runs on Qt's offscreen
// platform, whose screen has the standard 96 DPI the command line assumes.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "codec/decode_picture.h"
#include "window_series.h"

namespace {

namespace fs = std::filesystem;
using clitest::CreateInTheWindow;
using clitest::CreateWithTheCommandLine;
using clitest::ExpectTheSameFiles;

// A folder for the window's files, holding the 160 × 90 picture "clip.png", and one for
// the command line's.
struct TwoFolders : testing_support::TempFolder {
    TwoFolders() {
        fs::create_directory(*this / "window");
        fs::create_directory(*this / "cli");
        clitest::WriteRampPicture(picture, 160, 90);
    }
    const std::string picture = *this / "window/clip.png";
};

struct Look {
    const char* label;
    std::string settingsText;
    std::size_t files;

    friend void PrintTo(const Look& look, std::ostream* out) { *out << look.label; }
};

class WindowAndCommandLineTest : public ::testing::TestWithParam<Look> {};

TEST_P(WindowAndCommandLineTest, WriteTheSameFiles) {
    const Look& look = GetParam();
    const TwoFolders folder;
    const std::string& picture = folder.picture;
    const std::string settingsFile = folder.Write("look.ini", look.settingsText);
    // The window reads its default settings file at start-up: the same look.
    folder.Write("window/Stampello.ini", look.settingsText);

    // The default 80-point label is taller than the picture: both write it anyway.
    testing_support::ScriptedMessages messages;
    messages.answers = {true};
    ASSERT_NO_FATAL_FAILURE(CreateInTheWindow(folder / "window/Stampello.ini", picture, messages));

    ASSERT_NO_FATAL_FAILURE(CreateWithTheCommandLine(folder, picture, settingsFile, {"--allow-cut"}));

    ExpectTheSameFiles(folder, look.files);
    EXPECT_TRUE(messages.errors.empty());
}

// A look made on a 1920 × 1080 picture, applied with --design-size to a 160 × 90 one,
// gives the files the window writes with the scaled values set by hand.
TEST(DesignSize, TheCommandLineScalesAsTheWindowWouldBeSet) {
    const TwoFolders folder;
    const std::string& picture = folder.picture;
    const std::string look = folder.Write("look.ini", "xText = 1650\r\nyText = 900\r\nFontSize = 96\r\nBorder = 7\r\n"
                                                      "bText = 0\r\nRangeStart = 1\r\nRangeStop = 3\r\n");
    // 1650 × 160 / 1920 = 137.5, 900 × 90 / 1080 = 75, 96 × 90 / 1080 = 8, 7 / 12 = 0.58.
    folder.Write("window/Stampello.ini", "xText = 138\r\nyText = 75\r\nFontSize = 8\r\nBorder = 1\r\n"
                                         "bText = 0\r\nRangeStart = 1\r\nRangeStop = 3\r\n");

    testing_support::ScriptedMessages messages;
    ASSERT_NO_FATAL_FAILURE(CreateInTheWindow(folder / "window/Stampello.ini", picture, messages));

    ASSERT_NO_FATAL_FAILURE(CreateWithTheCommandLine(folder, picture, look, {"--design-size", "1920x1080"}));
    ExpectTheSameFiles(folder, 4);
}

// Frames at another size chosen in the window's Size list: the files, and those the command
// line writes from the settings file the window saves at its close, are the same.
TEST(FrameSize, TheWindowsSizeAndTheFileItSavesGiveTheCommandLineTheSameFrames) {
    const TwoFolders folder;
    const std::string& picture = folder.picture;
    const std::string windowSettings = folder.Write(
        "window/Stampello.ini", "xText = 120\r\nyText = 60\r\nFontSize = 30\r\nBorder = 4\r\nbText = 0\r\n"
                                "RangeStart = 1\r\nRangeStop = 3\r\n");
    {
        clitest::WindowOnPicture opened(windowSettings, picture);
        ASSERT_NE(opened.window, nullptr);
        auto* size = opened.window->findChild<QComboBox*>(QStringLiteral("SizeCombo"));
        ASSERT_NE(size, nullptr);
        size->setFocus();
        size->lineEdit()->selectAll();
        QTest::keyClicks(size->lineEdit(), QStringLiteral("96x54"));
        QTest::keyClick(size->lineEdit(), Qt::Key_Return);
        // The canvas shows the frame as it will be written: the picture resampled, the look scaled.
        EXPECT_EQ(opened.studio.picture.width(), 96);
        EXPECT_EQ(opened.studio.picture.height(), 54);
        EXPECT_EQ(opened.studio.settings.xText, 72);
        EXPECT_EQ(opened.studio.settings.FontSize, 18);
        ASSERT_NO_FATAL_FAILURE(opened.writeSeries([&] { opened.createButton()->click(); }));
        EXPECT_TRUE(opened.messages.errors.empty());
        opened.window->close();  // saves the look, its frame size included
    }
    ASSERT_NO_FATAL_FAILURE(CreateWithTheCommandLine(folder, picture, windowSettings));
    ExpectTheSameFiles(folder, 4);
    const codec::Decoded frame = codec::DecodePicture(testing_support::ReadBytes(folder / "cli/clip.00001.png"));
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame.value().width(), 96);
    EXPECT_EQ(frame.value().height(), 54);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, WindowAndCommandLineTest,
    ::testing::Values(
        Look{"defaults", "", 51},
        Look{"png_outline_with_overlay_shown",
             "FontName = DejaVu Sans\r\nFontSize = 24\r\ncText = 255\r\nbText = -16777216\r\nBorder = 3\r\n"
             "Alpha = 200\r\nPreText = Ep \r\nSufText = !\r\nzero = 2\r\nAnchor = 6\r\nRangeStart = 8\r\n"
             "RangeStop = 11\r\nLastText = Fin\r\nHud = 1\r\n",
             5},
        Look{"jpeg90_box_at_a_stored_anchor",
             "FontName = Liberation Serif\r\nFontSize = 30\r\nbText = 65280\r\nBorder = 5\r\nAlpha = 128\r\n"
             "xText = 150\r\nyText = 80\r\nAnchor = 8\r\nRangeStart = 99998\r\nRangeStop = 99999\r\nFormat = 3\r\n",
             3}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
