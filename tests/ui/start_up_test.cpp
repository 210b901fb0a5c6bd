#include "ui/start_up.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

#include "scripted_choosers.h"

namespace {

const std::string Picture64x36 = std::string(STAMPELLO_FIXTURES) + "/ui/picture_64x36.png";

class StartUpTest : public ::testing::Test {
protected:
    std::string pathIn(const char* name) const { return (folder.path() + "/" + name).toStdString(); }
    void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    template <typename Control>
    Control* control(ui::MainWindow& window, const char* name) {
        auto* found = window.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QTemporaryDir folder;
    ui::Studio studio{pathIn("Stampello.ini")};
    uitest::ScriptedFileChooser files;
    uitest::ScriptedColourChooser colours;
};

TEST_F(StartUpTest, WithoutAPictureNothingOpensAndNothingIsWritten) {
    write(pathIn("notes.txt"), "not a picture");
    for (const std::string& answer : {std::string(), pathIn("notes.txt"), pathIn("missing.png")}) {
        SCOPED_TRACE(answer);
        files.answers = {answer};
        EXPECT_EQ(ui::OpenMainWindow(studio, files, colours), nullptr);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(studio.defaultSettingsPath)));
    }
    ASSERT_FALSE(files.requests.empty());
    EXPECT_EQ(files.requests[0].title, "Stampello");
    EXPECT_EQ(files.requests[0].preset, "");
    EXPECT_EQ(files.requests[0].filters, "Pics|*.jpg;*.png;*.tga;*.tif;*.bmp|all|*.*");
}

TEST_F(StartUpTest, WithoutSettingsFileTheDefaultsStandAroundThePictureCentre) {
    files.answers = {Picture64x36};
    const auto window = ui::OpenMainWindow(studio, files, colours);
    ASSERT_NE(window, nullptr);

    core::Settings expected;
    expected.xText = 32;
    expected.yText = 18;
    EXPECT_EQ(studio.settings, expected);
    EXPECT_EQ(window->size(), QSize(64 + 280, 730));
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
    write(studio.defaultSettingsPath, "xText = 5\r\nALPHA=100\r\nRangeStop = 7\r\n");
    files.answers = {Picture64x36};
    const auto window = ui::OpenMainWindow(studio, files, colours);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(studio.settings.xText, 5);
    EXPECT_EQ(studio.settings.yText, 18);
    EXPECT_EQ(studio.settings.Alpha, 100);
    EXPECT_EQ(control<QLabel>(*window, "AlphaLabel")->text(), "100");
    EXPECT_EQ(control<QSpinBox>(*window, "RangeStopSpin")->value(), 7);
}

}  // namespace
