// Undo and redo in the window, driven by the keys a user presses: each kind of change comes
// back whole with Ctrl+Z and goes again with Ctrl+Shift+Z or Ctrl+Y, the controls and the
// canvas show the record restored, and nothing undo does makes a step of its own.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ui/position_menu.h"
#include "window_fixture.h"

namespace {

// Drives undo and redo through real key presses on the focused widget, so shortcuts are tested as
// a user meets them.
class UndoTest : public uitest::WindowFixture {
protected:
    void openActive(int width = 64, int height = 36) {
        open(width, height);
        window->show();
        window->activateWindow();
        // Key clicks reach the focus widget only in an active window, so each test waits for
        // activation before acting.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QWidget* canvas() const { return control<QWidget>("MainCanvas"); }

    // The keys go where the user's would: to the widget with the focus.
    QWidget* focused() const {
        QWidget* widget = QApplication::focusWidget();
        // When nothing has focus, the window itself takes the keys, so a key click always has a
        // target.
        return widget != nullptr ? widget : window.get();
    }
    void undo() { QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier); }
    void redoByShiftZ() { QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    void redoByY() { QTest::keyClick(focused(), Qt::Key_Y, Qt::ControlModifier); }

    void wheel(QPoint at, int notches, Qt::KeyboardModifiers mods) {
        const QPointF pos(at);
        // 120 angle-delta units make one wheel notch in Qt; the event is sent straight to the
        // canvas, so it is handled before this returns.
        QWheelEvent event(pos, canvas()->mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas(), &event);
    }

    // Right press and release without movement, then the menu's item.
    void menuItem(QPoint at, int item) {
        QTest::mousePress(canvas(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(canvas(), Qt::RightButton, Qt::NoModifier, at);
        // A right press and release without movement is what opens the position menu; the test
        // then triggers one of its items directly.
        auto* menu = window->findChild<ui::PositionMenu*>();
        ASSERT_NE(menu, nullptr);
        menu->item(item)->trigger();
        menu->close();
        // As the window manager gives the window back its activation once the popup is gone.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

TEST_F(UndoTest, CtrlZAfterACanvasClickRestoresTheAnchorAndTheFrame) {
    openActive();
    const core::Settings before = studio.settings;
    const gfx::Image frameBefore = studio.renderer.mainCanvas();

    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    ASSERT_EQ(studio.settings.xText, 5);
    ASSERT_EQ(studio.settings.yText, 7);
    const core::Settings after = studio.settings;
    const gfx::Image frameAfter = studio.renderer.mainCanvas();
    // The frame must change with the click; otherwise the frame checks after undo and redo would
    // prove nothing.
    ASSERT_FALSE(frameAfter == frameBefore);

    undo();
    EXPECT_EQ(studio.settings, before);
    EXPECT_TRUE(studio.renderer.mainCanvas() == frameBefore);
    redoByShiftZ();
    EXPECT_EQ(studio.settings, after);
    EXPECT_TRUE(studio.renderer.mainCanvas() == frameAfter);
    undo();
    redoByY();
    EXPECT_EQ(studio.settings, after);
    undo();
    // With only one step in history, this second undo changes nothing, so the settings stay at
    // their start.
    undo();  // nothing more to undo
    EXPECT_EQ(studio.settings, before);
}

struct ChangeRow {
    const char* name;
    std::function<void()> act;
};

TEST_F(UndoTest, EachKindOfChangeIsOneStepThatComesBackWhole) {
    const std::string night = pathIn("night.ini");
    std::ofstream(night) << "Alpha = 17\nFontSize = 33\nPreText = Ep\n";
    // Returns an action that focuses the named control and presses a key; the name, key and
    // modifiers are copied into it, so the action can run after this call has returned.
    const auto key = [this](const char* name, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        return [=, this]() {
            QWidget* target = control<QWidget>(name);
            target->setFocus();
            QTest::keyClick(target, k, mods);
        };
    };
    const std::vector<ChangeRow> rows = {
        {"canvas_drag",
         [this] {
             QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
             for (int x = 4; x < 30; x += 3) QTest::mouseMove(canvas(), QPoint(x, 9));
             QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 9));
         }},
        {"right_drag",
         [this] {
             QTest::mousePress(canvas(), Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
             QTest::mouseMove(canvas(), QPoint(8, 4));
             QTest::mouseMove(canvas(), QPoint(12, 5));
             QTest::mouseRelease(canvas(), Qt::RightButton, Qt::NoModifier, QPoint(12, 5));
         }},
        {"ctrl_click_pick", [this] { QTest::mouseClick(canvas(), Qt::LeftButton, Qt::ControlModifier, QPoint(1, 1)); }},
        {"wheel_notches",
         [this] {
             // Four notches in a row must still be taken back by a single Ctrl+Z.
             for (int notch = 0; notch < 4; ++notch) wheel(QPoint(5, 5), 1, Qt::NoModifier);
         }},
        {"ctrl_wheel_border",
         [this] {
             wheel(QPoint(5, 5), 1, Qt::ControlModifier);
             wheel(QPoint(5, 5), 1, Qt::ControlModifier);
         }},
        {"menu_item", [this] { menuItem(QPoint(2, 2), 5); }},
        {"slider_keys", key("AlphaSlider", Qt::Key_PageDown)},
        {"slider_drag",
         [this] {
             // The signals a drag of the handle gives: pressed, moved, released.
             auto* slider = control<QSlider>("BorderSlider");
             // While the slider is held down, each position change belongs to one drag, so the
             // whole drag makes one step.
             slider->setSliderDown(true);
             for (int position : {3, 5, 8, 6}) slider->setSliderPosition(position);
             slider->setSliderDown(false);
         }},
        {"font_list", key("FontCombo", Qt::Key_Down)},
        {"anchor_list", key("AnchorCombo", Qt::Key_Up)},
        {"format_list", key("FormatCombo", Qt::Key_Down)},
        {"spin_field", key("RangeStopSpin", Qt::Key_Up)},
        {"typing",
         [this] {
             QWidget* field = control<QWidget>("PreTextField");
             field->setFocus();
             QTest::keyClicks(field, "Part ");
         }},
        {"check_box", [this] { control<QAbstractButton>("HudCheckBox")->click(); }},
        {"box_colour_chooser",
         [this] {
             colours.answers = {0x00FF00};
             control<QAbstractButton>("BackBoxOption")->click();
         }},
        {"text_colour_chooser",
         [this] {
             colours.answers = {0x0000FF};
             control<QAbstractButton>("TextColorButton")->click();
         }},
        {"settings_file",
         [this, night] {
             files.answers = {night};
             control<QAbstractButton>("SettingsLoadButton")->click();
         }},
    };

    openActive();
    for (const ChangeRow& row : rows) {
        SCOPED_TRACE(row.name);
        const core::Settings before = studio.settings;
        const gfx::Image frameBefore = studio.renderer.mainCanvas();
        row.act();
        const core::Settings after = studio.settings;
        // An action that changed nothing would leave undo with nothing to show.
        ASSERT_NE(after, before);

        undo();
        EXPECT_EQ(studio.settings, before) << "one Ctrl+Z takes back the whole action";
        EXPECT_TRUE(studio.renderer.mainCanvas() == frameBefore);
        // The label, slider and field must show the restored values too, not only the settings.
        EXPECT_EQ(control<QLabel>("FontSizeLabel")->text().toLongLong(), before.FontSize);
        EXPECT_EQ(control<QSlider>("AlphaSlider")->value(), before.Alpha);
        EXPECT_EQ(control<QLineEdit>("PreTextField")->text().toStdString(), before.PreText);
        redoByY();
        EXPECT_EQ(studio.settings, after);
        // What undo did was no step: undoing once more goes back before this row.
        undo();
        undo();
        EXPECT_NE(studio.settings, after);
        for (int step = 0; step < 2; ++step) redoByShiftZ();
        EXPECT_EQ(studio.settings, after);
        // No row continues the one before: each acts in a place of its own, and nothing
        // joins across an undo or a redo.
    }
}

TEST_F(UndoTest, CtrlZInATextFieldUndoesTheTypingNotTheFieldsOwnEdit) {
    openActive();
    // This click makes the first step in history, xText 5, which the second Ctrl+Z below takes
    // back.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    auto* field = control<QLineEdit>("LastTextField");
    field->setFocus();
    QTest::keyClicks(field, "!!");
    ASSERT_EQ(studio.settings.LastText, "End!!");

    // Ctrl+Z in the field goes to the window's history, not the line edit's own: it removes "!!"
    // as one step.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(studio.settings.LastText, "End");
    EXPECT_EQ(field->text(), "End");
    EXPECT_EQ(studio.settings.xText, 5);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // The second undo takes back the click: 32 is the centre of the 64-pixel-wide picture.
    EXPECT_EQ(studio.settings.xText, 32);
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    // Ctrl+Y redoes the click and Ctrl+Shift+Z the typing, and the field shows the typed text
    // again.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), "End!!");
    EXPECT_EQ(studio.settings.LastText, "End!!");
}

TEST_F(UndoTest, HistorySurvivesLoadImage) {
    openActive(640, 360);
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    files.answers = {std::string(STAMPELLO_FIXTURES) + "/ui/picture_32x20.png"};
    control<QAbstractButton>("LoadImageButton")->click();
    ASSERT_EQ(studio.picture.width(), 32);
    undo();
    // 320 and 180 are the centre of the 640 by 360 picture. The undo after loading the 32 by 20
    // picture still reaches the state before the click.
    EXPECT_EQ(studio.settings.xText, 320);
    EXPECT_EQ(studio.settings.yText, 180);
}

}  // namespace
