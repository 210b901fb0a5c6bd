// The window's Size list: the frames at the picture's own size, at a preset or at a typed
// size; the canvas shows the frame as it will be written, the look follows the size, and
// what cannot be used is said.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "core/series/output_format.h"
#include "core/series/output_size.h"
#include "window_fixture.h"

namespace {

// Each helper drives the window as a user would through WindowFixture's open, control, pathIn,
// files and studio, so the Size list's handlers run as they do in use.
class FrameSizeTest : public uitest::WindowFixture {
protected:
    // A 128 × 72 picture with a look made on it.
    void openLook() {
        // The look's values are chosen so that halving the picture halves each exactly: at 64 ×
        // 36, xText 100, yText 50, FontSize 20 and Border 4 become 50, 25, 10 and 2.
        open(128, 72);
        studio.settings.xText = 100;
        studio.settings.yText = 50;
        studio.settings.FontSize = 20;
        studio.settings.Border = 4;
        window->showSettings();
        window->redraw();
        window->show();
        window->activateWindow();
        // Key clicks go to the focused widget, so the window must be active before type or undo
        // send keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QComboBox* sizeList() const { return control<QComboBox>("SizeCombo"); }
    // The whole status line (the label itself may shorten it in a small window).
    QString status() const { return control<QLabel>("SeriesStatusLabel")->toolTip(); }

    // Selecting everything first makes the typed text replace the shown entry instead of adding to
    // it; Return commits it.
    void type(const QString& text) {
        sizeList()->setFocus();
        sizeList()->lineEdit()->selectAll();
        QTest::keyClicks(sizeList()->lineEdit(), text);
        QTest::keyClick(sizeList()->lineEdit(), Qt::Key_Return);
    }
    // setCurrentIndex does not emit textActivated, which Qt raises only on a user's choice, so the
    // signal is emitted by hand to reach the window's handler.
    void pick(const QString& entry) {
        const int index = sizeList()->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        sizeList()->setCurrentIndex(index);
        emit sizeList()->textActivated(entry);
    }
    // Focus moves to the canvas first, so Ctrl+Z is not taken by the Size list's line edit, which
    // has an undo of its own.
    void undo() {
        control<QWidget>("MainCanvas")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    }

    // frame is the picture as it will be written; canvas is what the renderer shows, compared
    // against it to see that the two agree.
    core::PictureSize frame() const { return {studio.picture.width(), studio.picture.height()}; }
    core::PictureSize canvas() const {
        const gfx::Image& shown = studio.renderer.mainCanvas();
        return {shown.width(), shown.height()};
    }

    std::string pictureFile(const char* name, int width, int height) const {
        const std::string path = pathIn(name);
        // EXPECT_FALSE expects WriteFrame to report no error for a blank 3-channel image in the
        // format OutputFormatFor(0) gives.
        EXPECT_FALSE(core::WriteFrame(gfx::Image(width, height, 3), path, *core::OutputFormatFor(0)));
        return path;
    }
};

TEST_F(FrameSizeTest, ASizeResamplesTheFrameAndScalesTheLookAsOneStep) {
    ASSERT_NO_FATAL_FAILURE(openLook());
    EXPECT_EQ(sizeList()->currentText(), "128 × 72 (own)");

    type("64x36");
    EXPECT_EQ(frame(), (core::PictureSize{64, 36}));
    EXPECT_EQ(canvas(), (core::PictureSize{64, 36})) << "the canvas shows the frame as written";
    EXPECT_EQ(core::RequestedOutputSize(studio.settings), (core::PictureSize{64, 36}));
    EXPECT_EQ(studio.settings.xText, 50);
    EXPECT_EQ(studio.settings.yText, 25);
    EXPECT_EQ(studio.settings.FontSize, 10);
    EXPECT_EQ(studio.settings.Border, 2);
    EXPECT_EQ(sizeList()->currentText(), "64 × 36");

    // 1280 × 720 is ten times the 128 × 72 the look was made at, so xText 100 becomes 1000 and
    // FontSize 20 becomes 200.
    pick("1280 × 720");
    EXPECT_EQ(frame(), (core::PictureSize{1280, 720}));
    EXPECT_EQ(studio.settings.xText, 1000) << "scaled from the look's first size, without drift";
    EXPECT_EQ(studio.settings.FontSize, 200);

    // Choosing the own entry clears the requested size rather than storing 128 × 72, so
    // RequestedOutputSize comes back empty.
    pick("128 × 72 (own)");
    EXPECT_EQ(frame(), (core::PictureSize{128, 72}));
    EXPECT_EQ(core::RequestedOutputSize(studio.settings), std::nullopt);
    EXPECT_EQ(studio.settings.xText, 100);
    EXPECT_EQ(studio.settings.FontSize, 20);

    // Each size change is one undo step, undone newest first: 1280 × 720, then 64 × 36, then the
    // own size with no request.
    undo();
    EXPECT_EQ(frame(), (core::PictureSize{1280, 720}));
    undo();
    EXPECT_EQ(frame(), (core::PictureSize{64, 36}));
    EXPECT_EQ(studio.settings.xText, 50);
    undo();
    EXPECT_EQ(frame(), (core::PictureSize{128, 72}));
    EXPECT_EQ(core::RequestedOutputSize(studio.settings), std::nullopt);
    EXPECT_EQ(sizeList()->currentText(), "128 × 72 (own)");
}

TEST_F(FrameSizeTest, WhatCannotBeUsedIsSaidAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(openLook());
    const core::Settings before = studio.settings;
    struct Case {
        const char* typed;
        const char* said;
    };
    // 100x100 is read as a size but has another shape than 128 × 72; "big" and "0x0" are not taken
    // as sizes at all.
    for (const Case& c : {Case{"100x100", "Frames of 100 × 100 would change the shape of the picture (128 × 72)."},
                          Case{"big", "\"big\" is no frame size"}, Case{"0x0", "\"0x0\" is no frame size"}}) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        // The status text is polled for up to two seconds rather than read at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return status().contains(c.said); }, 2000)) << status().toStdString();
        // Settings compare as a whole, so a refused entry must leave every field as it was.
        EXPECT_EQ(studio.settings, before);
        EXPECT_EQ(frame(), (core::PictureSize{128, 72}));
        EXPECT_EQ(sizeList()->currentText(), "128 × 72 (own)");
    }
}

TEST_F(FrameSizeTest, TheSizeFollowsEachPictureAndEachSettingsFile) {
    ASSERT_NO_FATAL_FAILURE(openLook());
    type("64x36");
    // A picture of the same shape is written at the size asked for.
    files.answers = {pictureFile("wide.png", 256, 144)};
    control<QPushButton>("LoadImageButton")->click();
    EXPECT_EQ(frame(), (core::PictureSize{64, 36}));
    EXPECT_EQ(sizeList()->itemText(0), "256 × 144 (own)");
    // One of another shape keeps its own size, and the window says so.
    files.answers = {pictureFile("square.png", 50, 50)};
    control<QPushButton>("LoadImageButton")->click();
    EXPECT_EQ(frame(), (core::PictureSize{50, 50}));
    EXPECT_TRUE(status().contains("The frames keep the picture's size.")) << status().toStdString();
    EXPECT_EQ(sizeList()->currentText(), "50 × 50 (own)");
    // A settings file brings its own size.
    files.answers = {pictureFile("hd.png", 128, 72)};
    control<QPushButton>("LoadImageButton")->click();
    files.answers = {pathIn("look.ini")};
    {
        // The settings file uses CRLF line ends, and the loader must still read every line.
        std::FILE* out = std::fopen(pathIn("look.ini").c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("FontSize = 12\r\nOutputWidth = 32\r\nOutputHeight = 18\r\n", out);
        std::fclose(out);
    }
    control<QPushButton>("SettingsLoadButton")->click();
    // The file's OutputWidth and OutputHeight replace the 64 × 36 request; 32 × 18 has the 16:9
    // shape of the 128 × 72 picture, and the entry carries no "(own)".
    EXPECT_EQ(frame(), (core::PictureSize{32, 18}));
    EXPECT_EQ(sizeList()->currentText(), "32 × 18");
}

}  // namespace
