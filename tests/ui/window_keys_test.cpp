// The window from the keyboard and the right-click menu: the canvas takes the focus and shows
// it, the arrow keys move the label, each button's key does what the button does, every
// control says what it does, the README lists the same keys, and the menu's colour picks do
// what the modified clicks do.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>

#include <QLabel>

#include <atomic>
#include <fstream>
#include <map>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/look/settings_fields.h"
#include "ui/canvas_widget.h"
#include "ui/control_help.h"
#include "ui/position_menu.h"
#include "window_fixture.h"

namespace {

// Shows and activates the window and asserts it is active, because key clicks and focus checks
// only work on the active window.
class WindowKeysTest : public uitest::WindowFixture {
protected:
    void openActive() {
        open(64, 36);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Controls are found by object name through the fixture's control(), which flags a missing
    // name as a failure.
    QWidget* canvas() const { return control<QWidget>("MainCanvas"); }
    QWidget* focusFrame() const { return control<QWidget>("CanvasFocusFrame"); }

    // The backdrop option selected, by name; empty when none is.
    QString backOption() const {
        // Returns the first checked radio button among all of the window's descendants.
        for (auto* option : window->findChildren<QRadioButton*>())
            if (option->isChecked()) return option->objectName();
        return {};
    }

    // A picture whose every pixel differs from its neighbours, shown on the canvas.
    void paintPicture() {
        // On the 64 × 36 picture, x * 4 reaches at most 252 and y * 7 at most 245, so no channel
        // wraps. Neighbouring pixels always differ in red or green.
        gfx::Image& image = studio.picture.image;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                std::uint8_t* p = image.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(x * 4), p[1] = static_cast<std::uint8_t>(y * 7), p[2] = 90;
            }
        // Raised whenever the pixels change, here and in the on-screen tests.
        ++studio.picture.identity;
        studio.settings.FontSize = 8;  // a small label, far from the corners
        window->showSettings();
        window->redraw();
    }
};

TEST_F(WindowKeysTest, AClickOrTabFocusesTheCanvasAndShowsIt) {
    openActive();
    EXPECT_FALSE(focusFrame()->isVisible());
    // A click at (5, 7) is enough to take the focus. The same click also moves the anchor there.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    EXPECT_TRUE(canvas()->hasFocus());
    EXPECT_TRUE(focusFrame()->isVisible());
    // The ring lies in the margin round the canvas, covering none of the picture.
    EXPECT_EQ(focusFrame()->geometry(), canvas()->geometry().adjusted(-3, -3, 3, 3));

    // Focus on the About button hides the ring. A single Tab from it must land on the canvas, so
    // the canvas comes right after About in the tab order.
    auto* about = control<QWidget>("AboutButton");
    about->setFocus();
    EXPECT_FALSE(focusFrame()->isVisible());
    QTest::keyClick(about, Qt::Key_Tab);
    EXPECT_TRUE(canvas()->hasFocus());
    EXPECT_TRUE(focusFrame()->isVisible());
}

struct ArrowCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::int64_t dx, dy;
};

class ArrowKeys : public WindowKeysTest, public testing::WithParamInterface<ArrowCase> {};

// The click both focuses the canvas and puts the anchor at (20, 15), so each case's expected place
// is (20 + dx, 15 + dy). For example, Shift+Up gives (20, 5).
TEST_P(ArrowKeys, MoveTheAnchorByOnePixelOrTenWithShift) {
    const ArrowCase& c = GetParam();
    openActive();
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    ASSERT_TRUE(canvas()->hasFocus());
    // A copy of the frame is kept, so the next check shows the arrow key redrew the canvas.
    const gfx::Image frameBefore = studio.renderer.mainCanvas();
    QTest::keyClick(canvas(), c.key, c.mods);
    EXPECT_EQ(studio.settings.xText, 20 + c.dx);
    EXPECT_EQ(studio.settings.yText, 15 + c.dy);
    EXPECT_FALSE(studio.renderer.mainCanvas() == frameBefore) << "the frame is drawn again";
    // Held down, the key is one step of the history.
    for (int repeat = 0; repeat < 3; ++repeat) QTest::keyClick(canvas(), c.key, c.mods);
    // The first press plus three repeats are four moves, yet one Ctrl+Z must return to (20, 15).
    // So repeated presses of one key merge into a single undo step.
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(studio.settings.xText, 20);
    EXPECT_EQ(studio.settings.yText, 15);
}

INSTANTIATE_TEST_SUITE_P(Table, ArrowKeys,
                         testing::Values(ArrowCase{"Left", Qt::Key_Left, Qt::NoModifier, -1, 0},
                                         ArrowCase{"Right", Qt::Key_Right, Qt::NoModifier, 1, 0},
                                         ArrowCase{"Up", Qt::Key_Up, Qt::NoModifier, 0, -1},
                                         ArrowCase{"Down", Qt::Key_Down, Qt::NoModifier, 0, 1},
                                         ArrowCase{"ShiftLeft", Qt::Key_Left, Qt::ShiftModifier, -10, 0},
                                         ArrowCase{"ShiftRight", Qt::Key_Right, Qt::ShiftModifier, 10, 0},
                                         ArrowCase{"ShiftUp", Qt::Key_Up, Qt::ShiftModifier, 0, -10},
                                         ArrowCase{"ShiftDown", Qt::Key_Down, Qt::ShiftModifier, 0, 10}),
                         [](const testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

// Arrows typed into a text field belong to the field. The anchor stays at (32, 18), the centre
// open() sets for the 64 × 36 picture.
TEST_F(WindowKeysTest, ArrowKeysWithoutTheCanvasFocusedLeaveTheAnchor) {
    openActive();
    auto* last = control<QLineEdit>("LastTextField");
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Left);
    QTest::keyClick(last, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(studio.settings.xText, 32);
    EXPECT_EQ(studio.settings.yText, 18);
}

TEST_F(WindowKeysTest, EachShortcutDoesWhatItsButtonDoes) {
    // The writer runs on the series' thread, so the counter must be atomic for the test thread to
    // read it.
    std::atomic<int> seriesWritten = 0;  // counted on the series' thread
    writeSeries = [&seriesWritten](const core::Settings&, std::string_view, const core::RenderForOutput&,
                                   const core::SeriesHooks&, int) {
        ++seriesWritten;
        return core::SeriesReport{};
    };
    openActive();
    studio.settings.FontSize = 8;  // every label whole: the series starts without a question
    window->showSettings();
    int aboutOpened = 0;
    // Replaces the About action with a counter, so F1 can be checked without opening anything.
    window->setAboutAction([&aboutOpened] { ++aboutOpened; });
    const std::string settingsFilters = "Settings|*.ini|all|*.*";

    struct Row {
        const char* keys;
        std::function<bool()> happened;
    };
    // Each check counts from the start of the pass, so the rows must run in this order. Ctrl+O is
    // the first chooser request (open, preset to the picture), Ctrl+S the second (save settings),
    // Ctrl+Shift+O the third (open settings). Ctrl+Return and Ctrl+Enter each write one more
    // series.
    const std::vector<Row> rows = {
        {"Ctrl+O", [&] { return files.requests.size() == 1 && !files.requests.back().save &&
                                files.requests.back().preset == studio.picture.path; }},
        {"Ctrl+S", [&] { return files.requests.size() == 2 && files.requests.back().save &&
                                files.requests.back().filters == settingsFilters; }},
        {"Ctrl+Shift+O", [&] { return files.requests.size() == 3 && !files.requests.back().save &&
                                      files.requests.back().filters == settingsFilters; }},
        {"Ctrl+Return", [&] {
             waitForSeriesEnd();
             return seriesWritten == 1;
         }},
        {"Ctrl+Enter", [&] {
             waitForSeriesEnd();
             return seriesWritten == 2;
         }},
        {"F1", [&] { return aboutOpened == 1; }},
    };
    // From a text field too, where the keys are not the field's own.
    auto* pre = control<QLineEdit>("PreTextField");
    // Two passes, first from the window and then from PreTextField, with every counter reset, so
    // each shortcut must also work while a text field has the focus.
    for (QWidget* from : {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(pre)}) {
        files.requests.clear();
        seriesWritten = 0;
        aboutOpened = 0;
        from->setFocus();
        for (const Row& row : rows) {
            SCOPED_TRACE(row.keys);
            // Sends the keys to whatever has the focus, falling back to the window when nothing
            // does.
            QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                               QKeySequence(QString::fromLatin1(row.keys)));
            EXPECT_TRUE(row.happened());
        }
    }
}

// Visits only direct children that accept input: buttons, sliders, combo boxes, line edits, spin
// boxes and the canvas.
TEST_F(WindowKeysTest, EveryControlSaysWhatItDoesAndItsKeys) {
    openActive();
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool worked = qobject_cast<QAbstractButton*>(child) || qobject_cast<QAbstractSlider*>(child) ||
                            qobject_cast<QComboBox*>(child) || qobject_cast<QLineEdit*>(child) ||
                            qobject_cast<QAbstractSpinBox*>(child) || qobject_cast<ui::CanvasWidget*>(child);
        if (!worked) continue;
        // The QByteArray is kept in a variable so that constData() stays valid for every lookup
        // below.
        const QByteArray name = child->objectName().toLatin1();
        SCOPED_TRACE(name.toStdString());
        const QString tip = ui::ToolTipFor(name.constData());
        ASSERT_FALSE(tip.isEmpty());
        EXPECT_EQ(child->toolTip(), tip);
        // Assistive technology reads the same words, and a name of its own or the control's text.
        EXPECT_TRUE(child->accessibleDescription().startsWith(QString(tip).replace(QLatin1Char('\n'), QStringLiteral(". ")))
                    || qobject_cast<ui::CanvasWidget*>(child) != nullptr);
        auto* button = qobject_cast<QAbstractButton*>(child);
        // An empty accessible name is allowed only on a button whose text names it.
        EXPECT_FALSE(child->accessibleName().isEmpty() && (button == nullptr || button->text().isEmpty()));
        // Controls tied to a settings field must end their tip with that field's key in the
        // settings file.
        if (const core::SettingsField* field = core::FieldByControl(name.constData())) {
            EXPECT_TRUE(tip.endsWith(QStringLiteral("Settings file: ") + QString::fromLatin1(field->key)));
        }
        if (const ui::ControlHelp* help = ui::HelpFor(name.constData())) {
            // Null entries in help->keys mark unused slots and are skipped.
            for (const char* key : help->keys) {
                if (key != nullptr) {
                    EXPECT_TRUE(tip.contains(QString::fromLatin1(key)));
                }
            }
        }
    }
    // One full tip spelled out, so the shape the other checks only sample is pinned down: what the
    // control does, then its keys in parentheses.
    EXPECT_EQ(control<QWidget>("CreateButton")->toolTip(),
              "Writes the series into the folder \"Write into\" shows; while it runs, stops it (so does Escape) "
              "(Ctrl+Return or Ctrl+Enter)");
}

TEST_F(WindowKeysTest, TheFormatBoxTooltipReadsTheEntryInFull) {
    openActive();
    // Format 4 selects the JPEG 100% entry, which ToolTipWithEntry appends after the general tip
    // and the settings key.
    studio.settings.Format = 4;
    window->showSettings();
    auto* format = control<QComboBox>("FormatCombo");
    const QString tip = ui::ToolTipWithEntry(*format);
    EXPECT_EQ(tip, "Format of the files: 0 PNG; 1, 2, 3, 4 JPEG at quality 70, 80, 90, 100; 5 PNG with the same "
                   "pixels in a smaller file\nSettings file: Format\nJPEG 100% (Joint Picture Expert Group)");
    // What the pointer resting on the box shows.
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), format->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(format, &rest);
    EXPECT_EQ(QToolTip::text(), tip);
}

TEST_F(WindowKeysTest, TheReadmeListsEveryKeyAsTheTooltipsSayIt) {
    // The path is built by joining string literals, so STAMPELLO_SOURCE_DIR must expand to a
    // string literal.
    std::ifstream file(STAMPELLO_SOURCE_DIR "/README.md");
    ASSERT_TRUE(file);
    std::stringstream readme;
    readme << file.rdbuf();
    for (const ui::ControlHelp& row : ui::ControlHelpTable()) {
        // Rows without a key are not in the README table. A second key is optional and joined with
        // " or ".
        if (row.keys[0] == nullptr) continue;
        std::string keys = std::string("`") + row.keys[0] + "`";
        if (row.keys[1] != nullptr) keys += std::string(" or `") + row.keys[1] + "`";
        // The README row must match exactly, including the "| … |" table separators and backticks,
        // so a change of wording in either place fails here.
        const std::string line = "| " + keys + " | " + row.does + " |";
        EXPECT_NE(readme.str().find(line), std::string::npos) << line;
    }
}

struct MenuPickCase {
    const char* name;
    // Index of the colour pick among the PositionMenu's items.
    int item;
    Qt::KeyboardModifiers click;
    QPoint at;
};

class MenuPicks : public WindowKeysTest, public testing::WithParamInterface<MenuPickCase> {};

TEST_P(MenuPicks, DoWhatTheModifiedClickDoesWhereTheMenuOpened) {
    const MenuPickCase& c = GetParam();
    openActive();
    paintPicture();
    const core::Settings before = studio.settings;

    // A right press and release at c.at opens the menu. Moving the pointer to (1, 1) afterwards
    // checks that the pick still uses c.at.
    QTest::mousePress(canvas(), Qt::RightButton, Qt::NoModifier, c.at);
    QTest::mouseRelease(canvas(), Qt::RightButton, Qt::NoModifier, c.at);
    auto* menu = window->findChild<ui::PositionMenu*>();
    ASSERT_TRUE(menu->isVisible());
    // The pointer may move on to the item; the pick is still where the menu opened.
    QTest::mouseMove(canvas(), QPoint(1, 1));
    menu->item(c.item)->trigger();
    menu->close();
    const core::Settings byMenu = studio.settings;
    const QString optionByMenu = backOption();
    EXPECT_NE(byMenu, before);

    // The menu took the activation, so the window is activated again before Ctrl+Z can reach it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    // One Ctrl+Z must undo the whole menu pick. Then the modified left click at the same point
    // must give exactly the same settings and backdrop option.
    ASSERT_EQ(studio.settings, before);
    QTest::mouseClick(canvas(), Qt::LeftButton, c.click, c.at);
    EXPECT_EQ(studio.settings, byMenu);
    EXPECT_EQ(backOption(), optionByMenu);
}

// Each point lies near an edge of the 64 × 36 picture, away from the small label that paintPicture
// places.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuPicks,
    testing::Values(MenuPickCase{"TextColour", 6, Qt::ShiftModifier, QPoint(3, 30)},
                    MenuPickCase{"BoxColour", 7, Qt::ControlModifier, QPoint(60, 2)},
                    MenuPickCase{"OutlineColour", 8, Qt::AltModifier, QPoint(5, 33)}),
    [](const testing::TestParamInfo<MenuPickCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The letter after a caption's or a button's "&", lower case; none where it has none.
QChar MnemonicOf(const QString& text) {
    // Only the first "&" is looked at. A "&" at the very end gives a null QChar, which callers
    // skip.
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
}

}  // namespace

// The map keeps the first text for each letter. A failed emplace reports both texts. Every caption
// with a letter must also have a buddy to hand the focus to.
TEST_F(WindowKeysTest, NoTwoCaptionsOrButtonsShareTheirKey) {
    openActive();
    std::map<QChar, QString> owners;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(child)) text = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(child)) text = button->text();
        const QChar letter = MnemonicOf(text);
        if (letter.isNull()) continue;
        const auto [owner, added] = owners.emplace(letter, text);
        EXPECT_TRUE(added) << text.toStdString() << " and " << owner->second.toStdString();
        if (auto* label = qobject_cast<QLabel*>(child)) {
            EXPECT_NE(label->buddy(), nullptr) << text.toStdString();
        }
    }
}

// The cases run in order, each Alt+letter sent to wherever the previous one left the focus, so
// every jump is tested from another field.
TEST_F(WindowKeysTest, AltAndACaptionsLetterMovesTheFocusToItsField) {
    struct Case {
        Qt::Key key;
        const char* field;
    };
    openActive();
    for (const Case& c : {Case{Qt::Key_F, "FontCombo"}, Case{Qt::Key_B, "BackNoneOption"},
                          Case{Qt::Key_D, "BorderSlider"}, Case{Qt::Key_A, "AlphaSlider"},
                          Case{Qt::Key_H, "AnchorCombo"}, Case{Qt::Key_G, "RangeStartSpin"},
                          Case{Qt::Key_T, "RangeStopSpin"}, Case{Qt::Key_X, "ZeroSlider"},
                          Case{Qt::Key_P, "PreTextField"}, Case{Qt::Key_L, "LastTextField"},
                          Case{Qt::Key_E, "ExampleSlider"}, Case{Qt::Key_M, "FormatCombo"},
                          Case{Qt::Key_S, "SettingsLoadButton"}, Case{Qt::Key_W, "HudCheckBox"}}) {
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.get(), c.key,
                        Qt::AltModifier);
        ASSERT_NE(QApplication::focusWidget(), nullptr) << c.field;
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.field);
    }
}
