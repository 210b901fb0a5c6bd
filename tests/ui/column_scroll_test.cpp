// The control column on a screen too short for it (1920 × 1080 at scale 2: 960 × 540): the
// series area stays whole at the window's foot, and the column scrolls by its bar, by the
// wheel and to whatever control the keyboard reaches.
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace {

class ColumnScrollTest : public uitest::WindowFixture {
protected:
    // Opens the window for a 64 × 36 picture on the screen named `name`, shown and active.
    void openOn(const char* name) {
        open(64, 36);
        moveOnto(name);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void moveOnto(const char* name) {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->name() == QLatin1String(name)) {
                const QPoint centre = screen->availableGeometry().center();
                window->move(centre.x() - window->width() / 2, centre.y() - window->height() / 2);
            }
        window->RefitWindow();
    }

    QScrollBar* bar() const { return control<QScrollBar>("ColumnScrollBar"); }
    // The column's room above the series area: from the top to the status line's place.
    int room() const { return window->height() - 80; }
    void expectShown(const QWidget* widget) const {
        EXPECT_GE(widget->y(), 0) << widget->objectName().toStdString();
        EXPECT_LE(widget->geometry().bottom() + 1, room()) << widget->objectName().toStdString();
    }
    void wheel(QPoint at, int notches) {
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.get(), &event);
    }
};

TEST_F(ColumnScrollTest, WhereTheColumnFitsNothingScrolls) {
    openOn("large");
    EXPECT_TRUE(bar()->isHidden());
    EXPECT_EQ(control<QWidget>("PreviewCanvas")->geometry(), QRect(37, 570, 196, 110));
}

TEST_F(ColumnScrollTest, TheSeriesAreaStaysAndTheColumnScrolls) {
    openOn("full-hd-at-scale-2");
    // The screen's 540 pixels, less the frame.
    ASSERT_LE(window->height(), 540);
    ASSERT_GE(window->height(), 500);
    const int fieldY = window->height() - 60;
    EXPECT_EQ(control<QWidget>("CreateButton")->y(), window->height() - 30);
    EXPECT_EQ(control<QWidget>("OutputFolderField")->y(), fieldY);
    EXPECT_EQ(control<QWidget>("SeriesStatusLabel")->geometry().bottom() + 1, fieldY);
    ASSERT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->geometry(), QRect(260, 0, 10, room()));
    EXPECT_EQ(bar()->maximum(), 690 - room()) << "down to 10 pixels below the preview";
    EXPECT_EQ(control<QWidget>("LoadImageButton")->y(), 10);

    // The keyboard's focus brings its control into view, below and above.
    auto* hud = control<QCheckBox>("HudCheckBox");
    hud->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(hud->hasFocus());
    expectShown(hud);
    auto* load = control<QPushButton>("LoadImageButton");
    load->setFocus(Qt::TabFocusReason);
    expectShown(load);
    EXPECT_EQ(bar()->value(), 0);

    // The wheel over the column scrolls it; over the picture it does not.
    wheel({100, 100}, -1);
    EXPECT_EQ(load->y(), 10 - bar()->value());
    EXPECT_GT(bar()->value(), 0);
    const int scrolled = bar()->value();
    wheel({300, 20}, -1);
    EXPECT_EQ(bar()->value(), scrolled);
    wheel({100, 100}, 30);
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_EQ(load->y(), 10);

    // Room for the whole column again: everything back at its place.
    bar()->setValue(bar()->maximum());
    moveOnto("large");
    EXPECT_EQ(window->height(), 760);
    EXPECT_TRUE(bar()->isHidden());
    EXPECT_EQ(load->y(), 10);
    EXPECT_EQ(control<QWidget>("PreviewCanvas")->y(), 570);
}

}  // namespace
