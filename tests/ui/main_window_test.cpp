/*
 * Checks the main window built by WindowFixture: where each control sits, the window's flags and
 * control ranges, how it refits to the picture, how it shows stored settings, and what each
 * control writes back. Each test first calls open(width, height) to build the window around a
 * picture of that size. It then finds controls by object name through control<T>() and acts on
 * them. Before a click, tests queue answers in the fixture's files, colours and messages helpers
 * and later read the requests they recorded. The redraws and finishes counters tell whether the
 * window asked for a redraw or ran its exit step, and studio holds the settings, picture and
 * renderer that the window and the test both see.
 */
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <fstream>
#include <functional>
#include <limits>
#include <vector>

#include "base/program_identity.h"
#include "support/temp_folder.h"
#include "window_fixture.h"

namespace {

using uitest::WindowFixture;

// One expected direct child of the window: its class, object name, shown caption and geometry in
// window coordinates.
struct ControlRow {
    // Compared with metaObject()->className(), so it carries the namespace where the class has
    // one, as in "ui::CanvasWidget".
    const char* kind;
    const char* name;  // empty for the static texts
    // Compared with Caption(), so it stays empty for sliders, combo boxes, spin boxes and
    // canvases, and holds the current text for line edits, such as "End".
    const char* caption;
    int x, y, width, height;
};

// Every control in creation order, for a 1 × 1 picture (inner height 760).
const ControlRow Layout[] = {
    {"QPushButton", "LoadImageButton", "Load Image", 10, 10, 250, 20},
    {"QLabel", "", "Font", 10, 40, 50, 20},
    {"QComboBox", "FontCombo", "", 60, 40, 200, 20},
    {"QSlider", "FontSizeSlider", "", 60, 70, 165, 30},
    {"QLabel", "FontSizeLabel", "80", 225, 70, 40, 20},
    {"QPushButton", "TextColorButton", "Color (shift+click=pick)", 60, 110, 200, 20},
    {"QLabel", "", "Back", 10, 140, 50, 20},
    {"QRadioButton", "BackNoneOption", "None", 60, 140, 200, 20},
    {"QRadioButton", "BackBoxOption", "Color (ctrl+click=pick)", 60, 160, 200, 20},
    {"QRadioButton", "BackOutlineOption", "Outline (alt+click=pick)", 60, 180, 200, 20},
    {"QLabel", "", "Border", 10, 210, 50, 20},
    {"QSlider", "BorderSlider", "", 60, 210, 175, 30},
    {"QLabel", "BorderLabel", "2", 235, 210, 25, 20},
    {"QLabel", "", "Alpha", 10, 250, 50, 20},
    {"QSlider", "AlphaSlider", "", 60, 250, 175, 30},
    {"QLabel", "AlphaLabel", "255", 235, 250, 25, 20},
    {"QLabel", "", "Anchor", 10, 290, 50, 20},
    {"QComboBox", "AnchorCombo", "", 60, 290, 200, 20},
    {"QLabel", "", "Range", 10, 320, 50, 20},
    {"QSpinBox", "RangeStartSpin", "", 60, 320, 75, 20},
    {"QLabel", "", "to", 135, 320, 50, 20},
    {"QSpinBox", "RangeStopSpin", "", 185, 320, 75, 20},
    {"QLabel", "", "Fixed\nSize", 10, 350, 50, 40},
    {"QSlider", "ZeroSlider", "", 60, 350, 175, 30},
    {"QLabel", "ZeroLabel", "3", 235, 350, 25, 20},
    {"QLabel", "", "Pre/\nSuffix", 10, 390, 50, 40},
    {"QLineEdit", "PreTextField", "", 60, 390, 75, 20},
    {"QLabel", "", "000", 135, 390, 50, 20},
    {"QLineEdit", "SufTextField", "", 185, 390, 75, 20},
    {"QLabel", "", "Last", 10, 420, 50, 20},
    {"QLineEdit", "LastTextField", "End", 60, 420, 200, 20},
    {"QLabel", "", "Example", 10, 450, 50, 20},
    {"QSlider", "ExampleSlider", "", 60, 450, 200, 30},
    {"QLabel", "", "Format", 10, 490, 50, 20},
    {"QComboBox", "FormatCombo", "", 60, 490, 80, 20},
    {"QComboBox", "SizeCombo", "", 145, 490, 115, 20},
    {"QLabel", "", "Settings", 10, 520, 50, 20},
    {"QPushButton", "SettingsLoadButton", "Load", 60, 520, 95, 20},
    {"QPushButton", "SettingsSaveButton", "Save", 165, 520, 95, 20},
    {"QLabel", "", "Preview", 10, 550, 50, 20},
    {"QCheckBox", "HudCheckBox", "Show Seen/Duration Example", 60, 550, 200, 20},
    {"ui::CanvasWidget", "PreviewCanvas", "", 37, 570, 196, 110},
    {"QPushButton", "CreateButton", "Create", 10, 730, 220, 20},
    {"QPushButton", "AboutButton", "?", 230, 730, 30, 20},
    {"ui::CanvasWidget", "MainCanvas", "", 270, 10, 1, 1},
    // The 80-point label is larger than the 1 × 1 picture.
    {"QLabel", "", "Write into", 10, 700, 55, 20},
    {"QLineEdit", "OutputFolderField", "Beside the picture", 65, 700, 130, 20},
    {"QPushButton", "OutputFolderButton", "Change", 200, 700, 60, 20},
    // Raised over the preview's lower rim when it needs two lines.
    {"QLabel", "SeriesStatusLabel", "\"001\" is cut at the left edge", 10, 680, 250, 20},
};

// A caption as it reads: the "&" that marks its key's letter is not shown.
QString Caption(const QWidget* widget) {
    // The text is copied before remove() because remove() changes the string in place; a caption
    // "&Load" reads "Load".
    if (auto* label = qobject_cast<const QLabel*>(widget)) return QString(label->text()).remove(QLatin1Char('&'));
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return QString(button->text()).remove(QLatin1Char('&'));
    // Line edits have no mnemonic, so their text is returned as typed.
    if (auto* field = qobject_cast<const QLineEdit*>(widget)) return field->text();
    // Any other widget reads as empty, which matches the empty captions in Layout.
    return {};
}

// Plain alias so these tests get the fixture's window, studio and scripted helpers.
class MainWindowTest : public WindowFixture {};

// Pairs the visible direct children, in the order findChildren returns them, with Layout row by
// row.
TEST_F(MainWindowTest, EveryControlStandsWhereTheLayoutPutsIt) {
    open(1, 1);
    // The expected title reads "<ProgramName> (<ProgramBuild>)".
    EXPECT_EQ(window->windowTitle(), QString::fromStdString(std::string(base::ProgramName) + " (" + base::ProgramBuild + ")"));
    std::vector<QWidget*> controls;
    // Direct children only, so the inner parts of spin boxes, combo boxes and sliders are not
    // counted as controls.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The popup menu is a window; the scale caption shows only where the picture is scaled.
        if (!child->isWindow() && !child->isHidden()) controls.push_back(child);
    }
    // ScaleCaption exists but is hidden for a 1 × 1 picture, so the filter above leaves it out of
    // the count.
    EXPECT_TRUE(control<QLabel>("ScaleCaption")->isHidden());
    // ASSERT rather than EXPECT, so the indexed loop below never reads past either list.
    ASSERT_EQ(controls.size(), std::size(Layout));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlRow& row = Layout[i];
        const QWidget* widget = controls[i];
        // Names the row in any failure; static texts show only their caption because their name is
        // empty.
        SCOPED_TRACE(std::string("row ") + std::to_string(i) + " " + row.name + " " + row.caption);
        EXPECT_STREQ(widget->metaObject()->className(), row.kind);
        EXPECT_EQ(widget->objectName().toStdString(), row.name);
        EXPECT_EQ(Caption(widget).toStdString(), row.caption);
        // geometry() is relative to the parent, which is the window itself for these direct
        // children.
        EXPECT_EQ(widget->geometry(), QRect(row.x, row.y, row.width, row.height));
    }
}

TEST_F(MainWindowTest, WindowHasACloseBoxButNoMinimiseOrMaximise) {
    open(1, 1);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // CustomizeWindowHint makes Qt use only the listed title-bar hints instead of its default set,
    // so without it the missing minimise and maximise flags would prove nothing.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes fix the window's size, so the user cannot resize it.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_F(MainWindowTest, ControlsCoverTheirRanges) {
    open(1, 1);
    struct SliderRange {
        const char* name;
        int minimum, maximum;
        bool ticks;
    };
    // The ticks column checks only whether any tick position is set, not which one.
    for (const SliderRange& row : {SliderRange{"FontSizeSlider", 8, 200, false},
                                   SliderRange{"BorderSlider", 0, 10, true},
                                   SliderRange{"AlphaSlider", 0, 255, true},
                                   SliderRange{"ZeroSlider", 0, 5, true},
                                   SliderRange{"ExampleSlider", 0, 200, false}}) {
        SCOPED_TRACE(row.name);
        const QSlider* slider = control<QSlider>(row.name);
        EXPECT_EQ(slider->minimum(), row.minimum);
        EXPECT_EQ(slider->maximum(), row.maximum);
        EXPECT_EQ(slider->tickPosition() != QSlider::NoTicks, row.ticks);
    }
    for (const char* name : {"RangeStartSpin", "RangeStopSpin"}) {
        EXPECT_EQ(control<QSpinBox>(name)->minimum(), 0);
        EXPECT_EQ(control<QSpinBox>(name)->maximum(), 99999);
    }
    const QComboBox* format = control<QComboBox>("FormatCombo");
    // The count is asserted before items 0, 3 and 5 are read.
    ASSERT_EQ(format->count(), 6);
    EXPECT_EQ(format->itemText(0), "PNG (Portable Network Graphic)");
    EXPECT_EQ(format->itemText(3), "JPEG 90% (Joint Picture Expert Group)");
    EXPECT_EQ(format->itemText(5), "PNG, smaller (same pixels, slower to write)");
    const QComboBox* anchor = control<QComboBox>("AnchorCombo");
    // Nine anchors, from "Left Top" at index 0 to "Right Bottom" at index 8.
    ASSERT_EQ(anchor->count(), 9);
    EXPECT_EQ(anchor->itemText(0), "Left Top");
    EXPECT_EQ(anchor->itemText(8), "Right Bottom");
}

// A picture size, the window's expected inner size, and the y of the Create and About buttons.
struct RefitCase {
    const char* label;
    int width, height;
    int innerWidth, innerHeight, buttonsY;
};

class RefitWindowTest : public WindowFixture, public ::testing::WithParamInterface<RefitCase> {};

// Takes each RefitCase from the list below and opens a window for its picture size.
TEST_P(RefitWindowTest, FitsThePicture) {
    const RefitCase& c = GetParam();
    open(c.width, c.height);
    EXPECT_EQ(window->size(), QSize(c.innerWidth, c.innerHeight));
    // The canvas always starts at (270, 10) and takes the picture's exact size.
    EXPECT_EQ(control<QWidget>("MainCanvas")->geometry(), QRect(270, 10, c.width, c.height));
    EXPECT_EQ(control<QWidget>("CreateButton")->geometry(), QRect(10, c.buttonsY, 220, 20));
    EXPECT_EQ(control<QWidget>("AboutButton")->geometry(), QRect(230, c.buttonsY, 30, 20));
}

// Width is picture width + 280 (1 → 281, 64 → 344, 1920 → 2200). Height is the larger of 760 and
// picture height + 20 (740 → 760, 741 → 761, 1080 → 1100). The buttons sit at inner height − 30
// (730, 731, 1070).
INSTANTIATE_TEST_SUITE_P(Sizes, RefitWindowTest,
                         ::testing::Values(RefitCase{"one_pixel", 1, 1, 281, 760, 730},
                                           RefitCase{"height_740", 64, 740, 344, 760, 730},
                                           RefitCase{"height_741", 64, 741, 344, 761, 731},
                                           RefitCase{"full_hd", 1920, 1080, 2200, 1100, 1070}),
                         [](const auto& info) { return std::string(info.param.label); });

// The corner moves by half the size change, so the window's centre stays where it was.
TEST_F(MainWindowTest, RefitKeepsTheCentreWhenThePictureChangesSize) {
    open(1920, 1080);
    window->move(100, 50);
    struct Step {
        int width, height;
        QPoint corner;
    };
    // 2200 × 1100 → 920 × 760: half the change is (640, 170). 920 → 923 wide: −1.5
    // truncates toward zero to −1. The same size again leaves the window where it is.
    for (const Step& step : {Step{640, 360, {740, 220}}, Step{643, 360, {739, 220}},
                             Step{643, 360, {739, 220}}}) {
        // The image is swapped and its identity counter bumped directly, then RefitWindow is
        // called by hand.
        studio.picture.image = gfx::Image(step.width, step.height, 3);
        ++studio.picture.identity;
        window->RefitWindow();
        EXPECT_EQ(window->pos(), step.corner) << step.width << " x " << step.height;
        // 360 + 20 is under 760, so every step keeps the 760 floor for height.
        EXPECT_EQ(window->size(), QSize(step.width + 280, 760));
    }
}

// showSettings must put stored values into the controls without their change handlers writing
// anything back.
TEST_F(MainWindowTest, ShowsStoredValuesWithoutRaisingEvents) {
    open(64, 36);
    // Values a settings file may hold beyond what the controls can show.
    core::Settings& s = studio.settings;
    s.FontSize = 500;
    s.Border = -3;
    // The largest int64 is kept so that the label must print the stored number, not the slider's
    // clamped position.
    s.Alpha = std::numeric_limits<std::int64_t>::max();
    s.zero = 9;
    // Anchor 12 and Format −1 match no item, so both combo boxes end with no selection (index −1).
    s.Anchor = 12;
    s.Format = -1;
    // 123456 clamps RangeStartSpin to its maximum 99999, and the int64 minimum clamps
    // RangeStopSpin to 0.
    s.RangeStart = 123456;
    s.RangeStop = std::numeric_limits<std::int64_t>::min();
    s.Hud = 1;
    s.bText = -5;
    // Lower-case "courier" still selects the combo item "Courier".
    s.FontName = "courier";
    s.PreText = "Ep ";
    s.LastText = "Fin";
    // A copy taken before showSettings, compared field by field afterwards.
    const core::Settings stored = s;

    window->showSettings();

    // A handler raised by any of these would have written the control's value back.
    EXPECT_EQ(s, stored);
    // Showing the settings requests no redraw.
    EXPECT_EQ(redraws, 0);
    struct Shown {
        const char* slider;
        int position;
        const char* label;
        const char* text;
    };
    // Each slider is clamped to its range, for example 500 → 200 and −3 → 0, while its label shows
    // the stored number.
    for (const Shown& row : {Shown{"FontSizeSlider", 200, "FontSizeLabel", "500"},
                             Shown{"BorderSlider", 0, "BorderLabel", "-3"},
                             Shown{"AlphaSlider", 255, "AlphaLabel", "9223372036854775807"},
                             Shown{"ZeroSlider", 5, "ZeroLabel", "9"}}) {
        SCOPED_TRACE(row.slider);
        EXPECT_EQ(control<QSlider>(row.slider)->value(), row.position);
        EXPECT_EQ(control<QLabel>(row.label)->text().toStdString(), row.text);
    }
    EXPECT_EQ(control<QComboBox>("AnchorCombo")->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>("FormatCombo")->currentIndex(), -1);
    EXPECT_EQ(control<QSpinBox>("RangeStartSpin")->value(), 99999);
    EXPECT_EQ(control<QSpinBox>("RangeStopSpin")->value(), 0);
    EXPECT_TRUE(control<QCheckBox>("HudCheckBox")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("BackOutlineOption")->isChecked());
    EXPECT_EQ(control<QComboBox>("FontCombo")->currentText(), "Courier");
    EXPECT_EQ(control<QLineEdit>("PreTextField")->text(), "Ep ");
    EXPECT_EQ(control<QLineEdit>("LastTextField")->text(), "Fin");
}

// Five bText values in a row on one window, so each case also checks that the earlier choice is
// cleared.
TEST_F(MainWindowTest, BackdropOptionFollowsTheStoredMode) {
    open(64, 36);
    struct Case {
        std::int64_t bText;
        const char* selected;
    };
    // NoBackdrop selects None, any non-negative value (0 and 16777215 alike) selects Box, and −1
    // selects Outline. The last case returns to None from Outline.
    for (const Case& c : {Case{core::NoBackdrop, "BackNoneOption"}, Case{16777215, "BackBoxOption"},
                          Case{0, "BackBoxOption"}, Case{-1, "BackOutlineOption"},
                          Case{core::NoBackdrop, "BackNoneOption"}}) {
        studio.settings.bText = c.bText;
        window->showSettings();
        for (const char* option : {"BackNoneOption", "BackBoxOption", "BackOutlineOption"}) {
            EXPECT_EQ(control<QRadioButton>(option)->isChecked(), std::string(option) == c.selected)
                << "bText " << c.bText << ", " << option;
        }
    }
}

// One user action on a control, what it must leave behind, and whether it redraws.
struct DispatchRow {
    // Object name of the control the row acts on.
    const char* control;
    // The user action, given the control found by that name.
    std::function<void(QWidget*)> act;
    // Checks the settings and, through the window, any label that echoes the value.
    std::function<void(const core::Settings&, QWidget* window)> check;
    // Whether the action must cause exactly one redraw request; false means none.
    bool redraws;
};

class DispatchTest : public WindowFixture {};

// Reads a label's text by object name for checks that only receive the window.
QString LabelText(QWidget* window, const char* name) {
    return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// One key press and release sent straight to the widget.
void Key(QWidget* widget, Qt::Key key) { QTest::keyClick(widget, key); }

// All rows run in order on one window. The expected values come from the starting state, one step
// away: a Down key takes AnchorCombo to 5, so it started at index 4; Border 2 → 3, Alpha 255 →
// 254, the fixed size 3 → 4 and FontSize 80 → 81 all match the Layout captions. RangeStart goes up
// to 2 and RangeStop down to 49. Format, the range spins and nothing else change the settings
// without a redraw.
TEST_F(DispatchTest, EachControlWritesItsFieldAndRedrawsOrNot) {
    const std::vector<DispatchRow> rows = {
        {"AnchorCombo", [](QWidget* c) { Key(c, Qt::Key_Down); },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.Anchor, 5); }, true},
        {"FormatCombo", [](QWidget* c) { Key(c, Qt::Key_Down); },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.Format, 1); }, false},
        {"HudCheckBox", [](QWidget* c) { static_cast<QCheckBox*>(c)->click(); },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.Hud, 1); }, true},
        {"BorderSlider", [](QWidget* c) { Key(c, Qt::Key_Right); },
         [](const core::Settings& s, QWidget* w) {
             // One Right key moves the slider by one step, and the label follows at once.
             EXPECT_EQ(s.Border, 3);
             EXPECT_EQ(LabelText(w, "BorderLabel"), "3");
         },
         true},
        {"AlphaSlider", [](QWidget* c) { Key(c, Qt::Key_Left); },
         [](const core::Settings& s, QWidget* w) {
             EXPECT_EQ(s.Alpha, 254);
             EXPECT_EQ(LabelText(w, "AlphaLabel"), "254");
         },
         true},
        {"ZeroSlider", [](QWidget* c) { Key(c, Qt::Key_Right); },
         [](const core::Settings& s, QWidget* w) {
             EXPECT_EQ(s.zero, 4);
             EXPECT_EQ(LabelText(w, "ZeroLabel"), "4");
         },
         true},
        {"FontSizeSlider", [](QWidget* c) { Key(c, Qt::Key_Right); },
         [](const core::Settings& s, QWidget* w) {
             EXPECT_EQ(s.FontSize, 81);
             EXPECT_EQ(LabelText(w, "FontSizeLabel"), "81");
         },
         true},
        {"FontCombo", [](QWidget* c) { Key(c, Qt::Key_Down); },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.FontName, "Courier"); }, true},
        {"PreTextField", [](QWidget* c) { QTest::keyClicks(c, "#"); },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.PreText, "#"); }, true},
        {"SufTextField", [](QWidget* c) { QTest::keyClicks(c, "s"); },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.SufText, "s"); }, true},
        {"LastTextField", [](QWidget* c) { QTest::keyClicks(c, "!"); },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.LastText, "End!"); }, true},
        {"ExampleSlider", [](QWidget* c) { Key(c, Qt::Key_Right); },
         [](const core::Settings&, QWidget*) {}, true},
        {"RangeStartSpin", [](QWidget* c) { Key(c, Qt::Key_Up); },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.RangeStart, 2); }, false},
        {"RangeStopSpin", [](QWidget* c) { Key(c, Qt::Key_Down); },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.RangeStop, 49); }, false},
        {"BackBoxOption",
         [this](QWidget* c) {
             // The colour chooser's answer is queued before the click that opens it.
             colours.answers = {0x0000FF};
             static_cast<QRadioButton*>(c)->click();
         },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.bText, 0x0000FF); }, true},
        {"BackOutlineOption",
         [this](QWidget* c) {
             // White 0xFFFFFF is stored as its bitwise complement, ~16777215 = −16777216, which is
             // how outline colours are kept apart from box colours.
             colours.answers = {0xFFFFFF};
             static_cast<QRadioButton*>(c)->click();
         },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.bText, -16777216); }, true},
        {"BackNoneOption", [](QWidget* c) { static_cast<QRadioButton*>(c)->click(); },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.bText, core::NoBackdrop); }, true},
        {"TextColorButton",
         [this](QWidget* c) {
             // The text colour is stored as chosen, without the complement used for outlines.
             colours.answers = {0x123456};
             static_cast<QAbstractButton*>(c)->click();
         },
         [](const core::Settings& s, QWidget*) { EXPECT_EQ(s.cText, 0x123456); }, true},
    };

    // Every row shares this 64 × 36 picture.
    open(64, 36);
    window->show();
    for (const DispatchRow& row : rows) {
        SCOPED_TRACE(row.control);
        QWidget* target = control<QWidget>(row.control);
        // Changed behind the window's back: only a redraw request makes the renderer draw.
        ++studio.settings.xText;
        redraws = 0;
        row.act(target);
        row.check(studio.settings, window.get());
        // Exactly one redraw, not just at least one, when the row expects any.
        EXPECT_EQ(redraws, row.redraws ? 1 : 0);
        window->redraw();
    }
}

// Three saves answered "night", "night.cfg" and "" (cancel). A bare name gets ".ini" added, a name
// with its own extension is kept, and a cancel writes nothing.
TEST_F(MainWindowTest, SettingsButtonsUseTheirChoosersAndTheIniRule) {
    open(64, 36);
    studio.settings.Alpha = 77;
    files.answers = {pathIn("night"), pathIn("night.cfg"), ""};
    for (int press = 0; press < 3; ++press) control<QAbstractButton>("SettingsSaveButton")->click();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pathIn("night.ini"))));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pathIn("night.cfg"))));
    // The bare name itself is never written.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pathIn("night"))));
    ASSERT_EQ(files.requests.size(), 3u);
    EXPECT_TRUE(files.requests[0].save);
    // The chooser's title is "Stampello", with no preset name and the filter list
    // "Settings|*.ini|all|*.*".
    EXPECT_EQ(files.requests[0].title, "Stampello");
    EXPECT_EQ(files.requests[0].preset, "");
    EXPECT_EQ(files.requests[0].filters, "Settings|*.ini|all|*.*");

    studio.settings.Alpha = 5;
    ++studio.settings.xText;  // so that a redraw shows
    files.answers = {""};
    redraws = 0;
    control<QAbstractButton>("SettingsLoadButton")->click();  // cancelled: nothing happens
    // A cancelled load leaves the settings and the redraw count untouched.
    EXPECT_EQ(studio.settings.Alpha, 5);
    EXPECT_EQ(redraws, 0);
    // The load button asks for a file to open, not to save, with the same filters.
    EXPECT_FALSE(files.requests.back().save);
    EXPECT_EQ(files.requests.back().filters, "Settings|*.ini|all|*.*");

    // Loads back the file saved with Alpha 77, so the record, the label and one redraw must all
    // follow.
    files.answers = {pathIn("night.ini")};
    control<QAbstractButton>("SettingsLoadButton")->click();
    EXPECT_EQ(studio.settings.Alpha, 77);
    EXPECT_EQ(control<QLabel>("AlphaLabel")->text(), "77");
    EXPECT_EQ(redraws, 1);

    // A name that does not exist changes nothing but shows the values again.
    control<QLabel>("AlphaLabel")->setText("x");
    files.answers = {pathIn("missing.ini")};
    control<QAbstractButton>("SettingsLoadButton")->click();
    EXPECT_EQ(studio.settings.Alpha, 77);
    EXPECT_EQ(control<QLabel>("AlphaLabel")->text(), "77");
}

// colours.starts records the colour each chooser opened at; with no answer queued the chooser is
// cancelled.
TEST_F(MainWindowTest, ColourChoosersOpenAtTheCurrentColourAndKeepItOnCancel) {
    open(64, 36);
    core::Settings& s = studio.settings;
    auto click = [this](const char* name) { control<QAbstractButton>(name)->click(); };

    s.cText = 0x445566;
    click("TextColorButton");  // cancelled
    EXPECT_EQ(s.cText, 0x445566);

    // With no backdrop the box chooser opens at 0, and cancelling still selects the box, so bText
    // becomes 0.
    s.bText = core::NoBackdrop;
    click("BackBoxOption");  // cancelled: a black box
    EXPECT_EQ(s.bText, 0);

    // An outline is stored as the complement of its colour, so the box chooser opens at 0x00AA00
    // and a cancel keeps that colour as a box.
    s.bText = ~std::int64_t{0x00AA00};  // a green outline
    click("BackBoxOption");  // cancelled: a green box
    EXPECT_EQ(s.bText, 0x00AA00);

    click("BackOutlineOption");  // cancelled: a green outline again
    EXPECT_EQ(s.bText, ~std::int64_t{0x00AA00});

    colours.answers = {0x0000FF};
    // Clicking the option that is already selected opens the chooser again, and the answer is
    // stored complemented.
    click("BackOutlineOption");  // already selected: it opens again
    EXPECT_EQ(s.bText, ~std::int64_t{0x0000FF});

    // One start per click, five in all, with each outline colour shown un-complemented.
    EXPECT_EQ(colours.starts, (std::vector<std::int64_t>{0x445566, 0, 0x00AA00, 0x00AA00, 0x00AA00}));
}

TEST_F(MainWindowTest, ClosingWritesTheDefaultSettingsFileWhateverElseWasUsed) {
    open(64, 36);
    QDir(folder.path()).mkdir("elsewhere");
    const std::string other = pathIn("elsewhere/other.ini");
    // Two answers: one for the save and one for the load, both pointing away from the default
    // file.
    files.answers = {other, other};
    control<QAbstractButton>("SettingsSaveButton")->click();
    control<QAbstractButton>("SettingsLoadButton")->click();
    studio.settings.Alpha = 42;

    window->show();
    // true means the close was accepted and the window hid.
    EXPECT_TRUE(window->close());

    // The exit step runs once.
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(window->isVisible());
    // Closing always writes studio.defaultSettingsPath, whatever file was saved to or loaded from
    // before.
    const std::string stored = testing_support::ReadText(studio.defaultSettingsPath);
    // rfind with position 0 tests a prefix: fixed leading bytes, then "xText = 32", half of the
    // 64-pixel picture width, as the first setting.
    EXPECT_EQ(stored.rfind("\xEF\xBB\xBF\r\nxText = 32\r\n", 0), 0u) << stored;
    EXPECT_NE(stored.find("\r\nAlpha = 42\r\n"), std::string::npos) << stored;
    // The other file keeps what was saved before Alpha became 42.
    EXPECT_EQ(testing_support::ReadText(other).find("Alpha = 42"), std::string::npos);
}

// A settings file that cannot be written is said, with the system's reason: after
// "Save", and at exit, where the user may then close without saving.
TEST_F(MainWindowTest, SettingsThatCannotBeSavedAreSaid) {
    // The folder "gone" does not exist, so the save fails with the system's reason.
    open(64, 36);
    files.answers = {pathIn("gone/night.ini")};
    control<QAbstractButton>("SettingsSaveButton")->click();
    ASSERT_EQ(messages.errors.size(), 1u);
    // The message quotes the path and ends with the reason and a full stop.
    EXPECT_EQ(messages.errors[0],
              "The settings could not be saved to \"" + pathIn("gone/night.ini") + "\": No such file or directory.");

    QDir(folder.path()).mkdir("Stampello.ini");  // a folder in the way of the default file
    window->show();
    messages.choices = {1};  // Close Without Saving
    // After the user picks Close Without Saving, the close is still accepted and the exit step
    // runs once.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(finishes, 1);
    ASSERT_EQ(messages.questions.size(), 1u);
    // Only the start of the question is fixed; the system's reason follows the colon.
    EXPECT_EQ(messages.questions[0].question.rfind(
                  "The settings could not be saved to \"" + studio.defaultSettingsPath + "\": ", 0),
              0u)
        << messages.questions[0].question;
}

// A settings file that cannot be read is said in the status line, with the system's
// reason; the look stays as it was.
TEST_F(MainWindowTest, SettingsThatCannotBeLoadedAreSaidInTheStatusLine) {
    open(64, 36);
    studio.settings.Alpha = 33;
    QDir(folder.path()).mkdir("folder.ini");
    // The status line's full text is read from the tooltip of SeriesStatusLabel.
    const auto statusLine = [this] { return window->findChild<QLabel*>("SeriesStatusLabel")->toolTip().toStdString(); };
    const struct {
        const char* label;
        std::string path;
        std::string reason;
    } cases[] = {
        {"missing", pathIn("gone.ini"), "No such file or directory"},
        {"folder", pathIn("folder.ini"), "Is a directory"},
        {"device", "/dev/null", "No such device"},
    };
    // Each failed read must leave Alpha at 33, on the record and on its label.
    for (const auto& c : cases) {
        files.answers = {c.path};
        control<QAbstractButton>("SettingsLoadButton")->click();
        // The text quotes the path, then gives the reason and a full stop.
        EXPECT_EQ(statusLine(), "The settings could not be read from \"" + c.path + "\": " + c.reason + ".") << c.label;
        EXPECT_EQ(studio.settings.Alpha, 33) << c.label;
        EXPECT_EQ(control<QLabel>("AlphaLabel")->text(), "33") << c.label;
    }
    // No read failure raises an error dialog.
    EXPECT_TRUE(messages.errors.empty()) << "said in the window's own line, not in a dialog";
}

// A hand-edited file's values beyond the controls' ranges are shown as far as the
// controls can, kept in the record, and written back unchanged at exit.
TEST_F(MainWindowTest, OutOfRangeValuesAreShownAndSavedBackUnchanged) {
    open(64, 36);
    // Every value lies outside its control's range: −7 and −5 are below the minimum, and 60,
    // 100000 and 5000 are above the maximum.
    const std::string edited =
        "Alpha = -7\r\nBorder = 60\r\nRangeStart = -5\r\nRangeStop = 100000\r\nFontSize = 5000\r\n";
    // Binary mode writes the CRLF line ends byte for byte.
    std::ofstream(pathIn("edited.ini"), std::ios::binary) << edited;
    files.answers = {pathIn("edited.ini")};
    control<QAbstractButton>("SettingsLoadButton")->click();

    // Sliders clamp to their range (−7 → 0, 60 → 10, 5000 → 200) while their labels show the
    // loaded numbers.
    EXPECT_EQ(control<QSlider>("AlphaSlider")->value(), 0);
    EXPECT_EQ(control<QLabel>("AlphaLabel")->text(), "-7");
    EXPECT_EQ(control<QSlider>("BorderSlider")->value(), 10);
    EXPECT_EQ(control<QLabel>("BorderLabel")->text(), "60");
    EXPECT_EQ(control<QSlider>("FontSizeSlider")->value(), 200);
    EXPECT_EQ(control<QLabel>("FontSizeLabel")->text(), "5000");
    // The spin boxes clamp −5 to 0 and 100000 to 99999.
    EXPECT_EQ(control<QSpinBox>("RangeStartSpin")->value(), 0);
    EXPECT_EQ(control<QSpinBox>("RangeStopSpin")->value(), 99999);

    window->show();
    EXPECT_TRUE(window->close());
    // The stored file must hold each loaded value as it was read, not the clamped control
    // positions.
    const std::string stored = testing_support::ReadText(studio.defaultSettingsPath);
    for (const char* line : {"\r\nAlpha = -7\r\n", "\r\nBorder = 60\r\n", "\r\nRangeStart = -5\r\n",
                             "\r\nRangeStop = 100000\r\n", "\r\nFontSize = 5000\r\n"}) {
        EXPECT_NE(stored.find(line), std::string::npos) << line << " in " << stored;
    }
}

// No file answer is queued, so the image chooser is cancelled.
TEST_F(MainWindowTest, LoadImageCancelledKeepsPictureAndPlace) {
    open(64, 36);
    window->move(200, 100);
    const std::uint64_t identity = studio.picture.identity;
    ++studio.settings.xText;
    control<QAbstractButton>("LoadImageButton")->click();  // the script cancels
    EXPECT_EQ(studio.picture.identity, identity);
    EXPECT_EQ(window->pos(), QPoint(200, 100));
    // The window keeps the 64 × 36 fit: 64 + 280 by 760.
    EXPECT_EQ(window->size(), QSize(344, 760));
    // Even a cancelled load asks for one redraw; xText was bumped so that it shows.
    EXPECT_EQ(redraws, 1);
    // The chooser opens preset to the current picture's path.
    EXPECT_EQ(files.requests.back().preset, studio.picture.path);
    EXPECT_EQ(finishes, 0);

    // Cancelled with nothing changed: the canvas keeps showing the frame.
    const gfx::Image shown = studio.renderer.mainCanvas();
    control<QAbstractButton>("LoadImageButton")->click();
    EXPECT_TRUE(studio.renderer.mainCanvas() == shown);
}

// A 32 × 20 picture replaces a 640 × 360 one. The window refits to 32 + 280 = 312 wide, and the
// canvas and renderer take the new size.
TEST_F(MainWindowTest, LoadImageFitsANewPictureAndKeepsTheAnchor) {
    open(640, 360);
    // STAMPELLO_FIXTURES gives the folder of the test pictures.
    files.answers = {std::string(STAMPELLO_FIXTURES) + "/ui/picture_32x20.png"};
    control<QAbstractButton>("LoadImageButton")->click();
    EXPECT_EQ(studio.picture.width(), 32);
    EXPECT_EQ(window->size(), QSize(312, 760));
    EXPECT_EQ(control<QWidget>("MainCanvas")->size(), QSize(32, 20));
    EXPECT_EQ(studio.renderer.mainCanvas().width(), 32);
    // xText 320 and yText 180 are the centre of the old 640 × 360 picture, kept as they were
    // rather than re-centred on the new one.
    EXPECT_EQ(studio.settings.xText, 320);
    EXPECT_EQ(studio.settings.yText, 180);
}

TEST_F(MainWindowTest, AboutButtonRunsTheAboutAction) {
    open(64, 36);
    int opened = 0;
    // The action set here replaces whatever the window ran before, and the test counts its runs.
    window->setAboutAction([&opened] { ++opened; });
    ++studio.settings.xText;
    control<QAbstractButton>("AboutButton")->click();
    EXPECT_EQ(opened, 1);
    // The About button runs its action once and asks for no redraw.
    EXPECT_EQ(redraws, 0);
}

}  // namespace
