// The main window on screens of several sizes (the offscreen platform's screens, see
// offscreen_screens.json): the layout's window where it fits, else a window within the
// screen whose canvas shows the picture scaled, with every canvas action in picture pixels.
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include "gfx/scale.h"
#include "ui/canvas_widget.h"
#include "window_fixture.h"

namespace {

using uitest::WindowFixture;

// Each pixel's colour tells where it lies (for pictures up to 4096 × 4096).
void PaintPositions(gfx::Image& image) {
    // Red holds x's low byte and green y's low byte. Blue holds x's high bits in its low four bits
    // and y's high bits in its high four. Example: (300, 20) gives 44, 20, 1.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x & 255);
            p[1] = static_cast<std::uint8_t>(y & 255);
            p[2] = static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4));
        }
}

// Packs a position the way the picks below store a colour: red + green × 256 + blue × 65536.
// Example: (117, 59) gives 117 + 15104 = 15221.
std::int64_t PositionColour(int x, int y) {
    return (x & 255) + (y & 255) * 256 + static_cast<std::int64_t>((x >> 8) | ((y >> 8) << 4)) * 65536;
}

class WindowOnScreen : public WindowFixture {
protected:
    // If no screen has the name, a failure is recorded and the primary screen is returned, so the
    // test can go on.
    static QScreen* screenNamed(const char* name) {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->name() == QLatin1String(name)) return screen;
        ADD_FAILURE() << "no screen " << name;
        return QGuiApplication::primaryScreen();
    }

    // Opens the window for a W × H picture, puts its centre on the screen and refits it there.
    void openOn(const char* screenName, int width, int height) {
        open(width, height);
        PaintPositions(studio.picture.image);
        ++studio.picture.identity;
        screen = screenNamed(screenName);
        // The window is moved first, so RefitWindow works out the size on the chosen screen.
        moveCentreOnto(screen);
        window->RefitWindow();
    }

    void moveCentreOnto(const QScreen* target) {
        const QPoint centre = target->availableGeometry().center();
        window->move(centre.x() - window->width() / 2, centre.y() - window->height() / 2);
    }

    // Replaces the picture in the open window, as loading another file would, then refits.
    void loadPicture(int width, int height) {
        studio.picture.image = gfx::Image(width, height, 3);
        PaintPositions(studio.picture.image);
        ++studio.picture.identity;
        window->RefitWindow();
    }

    void expectWholeOnTheScreen() const {
        // frameGeometry includes the window frame, so the whole window, not just its inside, must
        // fit the available area.
        EXPECT_TRUE(screen->availableGeometry().contains(window->frameGeometry()))
            << "window " << window->frameGeometry().x() << ", " << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << " x " << window->frameGeometry().height();
    }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Local and scene positions are the same point. Sending the event straight to the canvas
        // allows fractional positions.
        QMouseEvent event(type, at, at, button, held, mods);
        QCoreApplication::sendEvent(control<QWidget>("MainCanvas"), &event);
    }

    QScreen* screen = nullptr;
};

struct ScreenCase {
    const char* label;
    const char* screen;
    int width, height;
    // inner is the window's size. canvas is the canvas's size at its fixed place (270, 10).
    QSize inner, canvas;
    const char* caption;  // empty: hidden
};

class WindowOnScreenTable : public WindowOnScreen, public testing::WithParamInterface<ScreenCase> {};

TEST_P(WindowOnScreenTable, FitsAndShowsTheScale) {
    const ScreenCase& c = GetParam();
    openOn(c.screen, c.width, c.height);
    EXPECT_EQ(window->size(), c.inner);
    expectWholeOnTheScreen();
    EXPECT_EQ(control<QWidget>("MainCanvas")->geometry(), QRect(QPoint(270, 10), c.canvas));
    EXPECT_EQ(control<QWidget>("CreateButton")->geometry(), QRect(10, c.inner.height() - 30, 220, 20));
    EXPECT_EQ(control<QWidget>("AboutButton")->geometry(), QRect(230, c.inner.height() - 30, 30, 20));
    const QLabel* caption = control<QLabel>("ScaleCaption");
    EXPECT_EQ(caption->isHidden(), *c.caption == '\0');
    if (!caption->isHidden()) {
        EXPECT_EQ(caption->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(caption->y(), 10 + c.canvas.height());
        EXPECT_TRUE(window->rect().contains(caption->geometry()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowOnScreenTable,
    testing::Values(
        ScreenCase{"large_screen_keeps_the_layout", "large", 1920, 1080, {2200, 1100}, {1920, 1080}, ""},
        ScreenCase{"full_hd_picture_on_full_hd", "full-hd", 1920, 1080, {1920, 962}, {1640, 922}, "85 %"},
        ScreenCase{"uhd_picture_on_full_hd", "full-hd", 3840, 2160, {1920, 962}, {1640, 922}, "43 %"},
        ScreenCase{"small_picture_on_full_hd", "full-hd", 640, 360, {920, 760}, {640, 360}, ""},
        ScreenCase{"small_picture_at_scale_2", "full-hd-at-scale-2", 64, 36, {344, 540}, {64, 36}, ""},
        ScreenCase{"full_hd_picture_at_scale_2", "full-hd-at-scale-2", 1920, 1080, {960, 540}, {680, 383}, "35 %"}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.label); });

TEST_F(WindowOnScreen, ReducedCanvasWorksInPicturePixels) {
    openOn("full-hd", 1920, 1080);
    core::Settings& s = studio.settings;

    // The canvas's corners are the picture's corners.
    mouse(QEvent::MouseButtonPress, {1639.5, 921.5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(std::make_pair(s.xText, s.yText), std::make_pair(std::int64_t{1919}, std::int64_t{1079}));
    mouse(QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(std::make_pair(s.xText, s.yText), std::make_pair(std::int64_t{0}, std::int64_t{0}));

    // A pick reads the full-size frame: view pixel (100, 50) shows picture pixel
    // round(100 × 1919 / 1639) = 117, round(50 × 1079 / 921) = 59, not a blend of several.
    mouse(QEvent::MouseButtonPress, {100.5, 50.5}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(s.cText, PositionColour(117, 59));

    // A right drag moves by picture pixels: 10 view pixels from x 200 are 246 − 234 = 12.
    s.xText = 500;
    s.yText = 500;
    mouse(QEvent::MouseButtonPress, {200, 200}, Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseMove, {210, 200}, Qt::NoButton, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, {210, 200}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(s.xText, 512);
    EXPECT_EQ(s.yText, 500);
}

TEST_F(WindowOnScreen, ReducedCanvasShowsTheSmoothReductionOfTheFrame) {
    openOn("full-hd", 1920, 1080);
    const gfx::Image& frame = studio.renderer.mainCanvas();
    gfx::Image expected(1640, 922, 3);
    // The expected view is the full-size frame reduced by DrawPictureScaled. It is compared at the
    // corners, the centre and one edge point.
    gfx::DrawPictureScaled(expected, frame, 0, 0, 1640, 922);
    const QImage shown = control<QWidget>("MainCanvas")->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(1640, 922));
    for (const QPoint at : {QPoint(0, 0), QPoint(1639, 921), QPoint(820, 461), QPoint(37, 900)}) {
        const std::uint8_t* p = expected.pixel(at.x(), at.y());
        EXPECT_EQ(shown.pixelColor(at), QColor(p[0], p[1], p[2])) << at.x() << ", " << at.y();
    }
}

TEST_F(WindowOnScreen, RefitAfterLoadingStaysOnTheScreen) {
    openOn("full-hd", 640, 360);
    EXPECT_EQ(window->size(), QSize(920, 760));

    // Keeping the centre would put the 4120 × 2180 layout far off the screen.
    loadPicture(3840, 2160);
    // The window is refitted to the screen size. The next steps show that going back to a small
    // picture restores 920 × 760.
    EXPECT_EQ(window->size(), QSize(1920, 962));
    expectWholeOnTheScreen();
    EXPECT_FALSE(control<QLabel>("ScaleCaption")->isHidden());

    loadPicture(640, 360);
    EXPECT_EQ(window->size(), QSize(920, 760));
    expectWholeOnTheScreen();
    EXPECT_TRUE(control<QLabel>("ScaleCaption")->isHidden());
    EXPECT_EQ(control<QWidget>("MainCanvas")->size(), QSize(640, 360));
    // With the size unchanged, a refit must not move the window.
    const QPoint back = window->pos();
    loadPicture(640, 360);
    EXPECT_EQ(window->pos(), back) << "the same size again leaves the window where it is";
}

TEST_F(WindowOnScreen, SmallPictureIsShownPixelForPixel) {
    openOn("full-hd", 640, 360);
    const gfx::Image& frame = studio.renderer.mainCanvas();
    const QImage shown = control<QWidget>("MainCanvas")->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(640, 360));
    // Sampling every 5th column and 7th row is enough to show a 1:1 copy of the rendered frame.
    for (int y = 0; y < 360; y += 7)
        for (int x = 0; x < 640; x += 5) {
            const std::uint8_t* p = frame.pixel(x, y);
            ASSERT_EQ(shown.pixelColor(x, y), QColor(p[0], p[1], p[2])) << x << ", " << y;
        }
    // At scale 1, a fractional position maps to the pixel it lies in: 639.9 gives 639, the last
    // column.
    mouse(QEvent::MouseButtonPress, {639.9, 359.9}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(studio.settings.xText, 639);
    EXPECT_EQ(studio.settings.yText, 359);
}

}  // namespace
