/*
 * Builds the main window from controls at fixed geometry, then wires helpers around the shared
 * Studio: LookEditing for history, FieldControls for plain fields, FrameSizeChoice, SeriesPanel,
 * LookStatus and others. Each user change goes through changeLook(), which records a step, notes
 * hand changes and the design size, and emits lookChanged. redraw() first lets FrameSizeChoice
 * bring the picture to the frame size, refitting the window when the picture changed, then renders
 * and rechecks the labels. The window is the renderer's listener and passes canvas changes on to
 * its widgets. The construction order matters, as the comments in the constructor say.
 */
#include "ui/main_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <limits>
#include <utility>

#include "base/program_identity.h"
#include "core/look/backdrop.h"
#include "core/look/colour_choice.h"
#include "core/look/look_design.h"
#include "core/view/label_position_words.h"
#include "io/base_picture_loader.h"
#include "io/settings_file.h"
#include "io/settings_report.h"
#include "ui/canvas_focus_frame.h"
#include "ui/canvas_widget.h"
#include "ui/column_scroll.h"
#include "ui/control_help.h"
#include "ui/field_controls.h"
#include "ui/font_combo.h"
#include "ui/frame_refit.h"
#include "ui/frame_size_choice.h"
#include "ui/legible_controls.h"
#include "ui/look_editing.h"
#include "ui/look_status.h"
#include "ui/picture_drop.h"
#include "ui/position_menu.h"
#include "ui/save_at_close.h"
#include "ui/series_panel.h"
#include "ui/settings_choosers.h"
#include "ui/window_placement.h"

namespace ui {
namespace {


// The control becomes a child of parent, which owns it. Its object name is what the rest of the
// window finds it by.
template <typename Control>
Control* Place(QWidget* parent, const char* name, int x, int y, int width, int height) {
    auto* control = new Control(parent);
    if (name != nullptr) control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(x, y, width, height);
    return control;
}

QLabel* Caption(QWidget* parent, const char* name, const char* text, int x, int y, int width,
                int height, Qt::Alignment horizontal = Qt::AlignLeft) {
    auto* label = Place<QLabel>(parent, name, x, y, width, height);
    label->setText(QString::fromUtf8(text));
    // Top alignment puts the first line of a two-line caption such as the fixed-size one level
    // with its field.
    label->setAlignment(horizontal | Qt::AlignTop);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, int x, int y, int width,
                    int height) {
    auto* button = Place<QPushButton>(parent, name, x, y, width, height);
    button->setText(QString::fromUtf8(text));
    return button;
}

// A slider at the start of its range; a field's slider gets its range and tick interval from
// the field's row (FieldControls).
QSlider* Slider(QWidget* parent, const char* name, int x, int y, int width, int height, bool ticks) {
    auto* slider = Place<QSlider>(parent, name, x, y, width, height);
    slider->setOrientation(Qt::Horizontal);
    slider->setTickPosition(ticks ? QSlider::TicksBelow : QSlider::NoTicks);
    return slider;
}

QRadioButton* Option(QWidget* parent, const char* name, const char* text, int x, int y, int width,
                     int height) {
    auto* option = Place<QRadioButton>(parent, name, x, y, width, height);
    option->setText(QString::fromUtf8(text));
    return option;
}

QSpinBox* Spin(QWidget* parent, const char* name, int x, int y, int width, int height) {
    auto* spin = Place<QSpinBox>(parent, name, x, y, width, height);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

// Falls back to 96 when there is no primary screen or it reports no positive DPI.
double DisplayDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 0.0;
    return dpi > 0.0 ? dpi : 96.0;
}

}  // namespace

MainWindow::MainWindow(Studio& studio, io::FileChooser& files, core::ColourChooser& colours,
                       core::UserMessages& messages, core::SeriesWriter writeSeries, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      studio_(studio),
      files_(files),
      colours_(colours),
      messages_(messages),
      canvasControl_(studio.settings, studio.picture, *this) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("%1 (%2)").arg(base::ProgramName, base::ProgramBuild));

    // The controls must exist before LookEditing, whose constructor filters only the text and spin
    // fields it finds at that moment.
    buildControls();
    // Undo and redo do not pass through changeLook, so this callback emits lookChanged itself,
    // which reaches the recovery file's listener.
    editing_ = new LookEditing(*this, studio_.settings, [this] {
        showSettings();
        redraw();
        emit lookChanged();
    });
    // Field edits become steps through changeLook. The last callback redraws only for fields that
    // are drawn; any other field only rechecks the label status.
    fields_ = new FieldControls(
        *this, studio_.settings, *editing_,
        [this](const core::LookAction& action, const std::function<void()>& write) { changeLook(action, write); },
        [this](const core::SettingsField& field) {
            if (field.drawn)
                redraw();
            else
                lookStatus_->update();
        });
    // The Size list is found by its object name. Its choices are named as Choice steps in the
    // list's place, and its messages go to the status line.
    frameSize_ = new FrameSizeChoice(
        *findChild<QComboBox*>(QStringLiteral("SizeCombo")), studio_,
        [this](const core::LookAction& action, const std::function<void()>& write) { changeLook(action, write); },
        [this](const QObject* control) { return editing_->actionOf(core::LookActionKind::Choice, control); },
        [this] { redraw(); }, [this](const std::string& text) { showStatus(text); });
    // This has to follow FieldControls, which supplies the widest value text of each value label.
    fitFontToCaptions();
    // The column is every control made before "Create".
    std::vector<QWidget*> column;
    // Direct children come back in creation order. Every control made before Create in
    // buildControls forms the scrolled column.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == createButton_) break;
        column.push_back(child);
    }
    columnScroll_ = new ColumnScroll(*this, column, *createButton_);
    ApplyFit(OpeningFit(*this, studio_.picture.width(), studio_.picture.height()), fittedControls());
    seriesPanel_ =
        new SeriesPanel(*this, *createButton_, *mainCanvas_, studio_, messages_, files_, std::move(writeSeries));
    // A menu item applies through the canvas control as one Choice step named after the menu.
    positionMenu_ = new PositionMenu(
        [this](int item) {
            changeLook(editing_->actionOf(core::LookActionKind::Choice, positionMenu_), [this, item] {
                canvasControl_.HandlePositionMenu(item);
                redraw();
            });
        },
        this);
    // The scaled settings replace the whole record as one Offer step, which changeLook keeps apart
    // from the hand-change note.
    lookStatus_ = new LookStatus(studio_, *seriesPanel_, [this](const core::Settings& scaled) {
        changeLook(editing_->actionOf(core::LookActionKind::Offer, lookStatus_), [this, scaled] {
            studio_.settings = scaled;
            showSettings();
            redraw();
        });
    });
    // Moving the label from the panel sets both coordinates as one step.
    seriesPanel_->setMoveLabel([this](core::AnchorPoint point) {
        changeLook(editing_->actionOf(core::LookActionKind::Choice, seriesPanel_), [this, point] {
            studio_.settings.xText = point.x;
            studio_.settings.yText = point.y;
            redraw();
        });
    });
    new PictureDrop(*this, studio_, messages_);
    // A series draws on the canvas the refit would redraw: its fit waits for the next one.
    new FrameRefit(*this, [this] {
        if (!busy()) RefitWindow();
    });
    mainCanvas_->setImage(&studio_.renderer.mainCanvas());
    // canvasAction is evaluated before changeLook runs, so a press raises the drag count before
    // its step is named. The event is captured by reference, which holds because changeLook runs
    // write before it returns.
    mainCanvas_->setHandler([this](const core::CanvasEvent& event) {
        changeLook(editing_->canvasAction(event), [this, &event] { canvasControl_.HandleCanvasEvent(event); });
    });
    new CanvasFocusFrame(*mainCanvas_);
    ApplyControlHelp(*this);
    previewCanvas_->setImage(&studio_.renderer.previewCanvas());
    studio_.renderer.setDpi(DisplayDpi());
    // The destructor clears the listener again, so the renderer never calls a destroyed window.
    studio_.renderer.setListener(this);
    connectHandlers();
}

MainWindow::~MainWindow() { studio_.renderer.setListener(nullptr); }

void MainWindow::buildControls() {
    // Tab follows the order of creation. A caption's "&" marks the letter that, with Alt,
    // moves the focus to its field; no two letters of the window are the same.
    QWidget* w = this;
    Button(w, "LoadImageButton", "Load &Image", 10, 10, 250, 20);
    QLabel* font = Caption(w, nullptr, "&Font", 10, 40, 50, 20);
    font->setBuddy(Place<QComboBox>(w, "FontCombo", 60, 40, 200, 20));
    Slider(w, "FontSizeSlider", 60, 70, 165, 30, false);
    Caption(w, "FontSizeLabel", "20", 225, 70, 40, 20, Qt::AlignHCenter);
    textColorButton_ = Button(w, "TextColorButton", "C&olor (shift+click=pick)", 60, 110, 200, 20);
    QLabel* back = Caption(w, nullptr, "&Back", 10, 140, 50, 20);
    backNoneOption_ = Option(w, "BackNoneOption", "&None", 60, 140, 200, 20);
    back->setBuddy(backNoneOption_);
    backBoxOption_ = Option(w, "BackBoxOption", "Colo&r (ctrl+click=pick)", 60, 160, 200, 20);
    backOutlineOption_ = Option(w, "BackOutlineOption", "O&utline (alt+click=pick)", 60, 180, 200, 20);
    QLabel* border = Caption(w, nullptr, "Bor&der", 10, 210, 50, 20);
    border->setBuddy(Slider(w, "BorderSlider", 60, 210, 175, 30, true));
    Caption(w, "BorderLabel", "20", 235, 210, 25, 20, Qt::AlignHCenter);
    QLabel* alpha = Caption(w, nullptr, "&Alpha", 10, 250, 50, 20);
    alpha->setBuddy(Slider(w, "AlphaSlider", 60, 250, 175, 30, true));
    Caption(w, "AlphaLabel", "20", 235, 250, 25, 20, Qt::AlignHCenter);
    QLabel* anchor = Caption(w, nullptr, "Anc&hor", 10, 290, 50, 20);
    anchor->setBuddy(Place<QComboBox>(w, "AnchorCombo", 60, 290, 200, 20));
    QLabel* range = Caption(w, nullptr, "Ran&ge", 10, 320, 50, 20);
    range->setBuddy(Spin(w, "RangeStartSpin", 60, 320, 75, 20));
    QLabel* to = Caption(w, nullptr, "&to", 135, 320, 50, 20, Qt::AlignHCenter);
    to->setBuddy(Spin(w, "RangeStopSpin", 185, 320, 75, 20));
    QLabel* zero = Caption(w, nullptr, "Fi&xed\nSize", 10, 350, 50, 40);
    zero->setBuddy(Slider(w, "ZeroSlider", 60, 350, 175, 30, true));
    Caption(w, "ZeroLabel", "20", 235, 350, 25, 20, Qt::AlignHCenter);
    QLabel* affixes = Caption(w, nullptr, "&Pre/\nSuffix", 10, 390, 50, 40);
    affixes->setBuddy(Place<QLineEdit>(w, "PreTextField", 60, 390, 75, 20));
    Caption(w, nullptr, "000", 135, 390, 50, 20, Qt::AlignHCenter);
    Place<QLineEdit>(w, "SufTextField", 185, 390, 75, 20);
    QLabel* last = Caption(w, nullptr, "&Last", 10, 420, 50, 20);
    last->setBuddy(Place<QLineEdit>(w, "LastTextField", 60, 420, 200, 20));
    QLabel* example = Caption(w, nullptr, "&Example", 10, 450, 50, 20);
    exampleSlider_ = Slider(w, "ExampleSlider", 60, 450, 200, 30, false);
    // The example slider is not a field: its fixed range is set here, and its moves go to the
    // renderer only.
    exampleSlider_->setRange(0, 200);
    example->setBuddy(exampleSlider_);
    QLabel* format = Caption(w, nullptr, "For&mat", 10, 490, 50, 20);
    format->setBuddy(Place<QComboBox>(w, "FormatCombo", 60, 490, 80, 20));
    // The Size list has no caption. FrameSizeChoice finds it by its name.
    Place<QComboBox>(w, "SizeCombo", 145, 490, 115, 20);
    QLabel* settings = Caption(w, nullptr, "&Settings", 10, 520, 50, 20);
    settings->setBuddy(Button(w, "SettingsLoadButton", "Load", 60, 520, 95, 20));
    Button(w, "SettingsSaveButton", "Sa&ve", 165, 520, 95, 20);
    QLabel* preview = Caption(w, nullptr, "Previe&w", 10, 550, 50, 20);
    auto* hud = Place<QCheckBox>(w, "HudCheckBox", 60, 550, 200, 20);
    hud->setText(QStringLiteral("Show Seen/Duration Example"));
    preview->setBuddy(hud);
    previewCanvas_ = Place<CanvasWidget>(w, "PreviewCanvas", 37, 570, 196, 110);
    previewCanvas_->setCanvasSize(196, 110);
    // The window's fit puts the bottom buttons at their height, sizes the main canvas and
    // shows the scale caption where the picture is scaled.
    createButton_ = Button(w, "CreateButton", "Create", 10, 0, 220, 20);
    aboutButton_ = Button(w, "AboutButton", "?", 230, 0, 30, 20);
    // The main canvas starts at the picture's size, at the right of the column.
    mainCanvas_ = Place<CanvasWidget>(w, "MainCanvas", core::ColumnWidth, core::CanvasTop,
                                      studio_.picture.width(), studio_.picture.height());
    // The caption starts empty, at 0 × 0 and hidden. CaptionRoomsOf skips hidden labels, so it
    // never shrinks the font.
    scaleCaption_ = Caption(w, "ScaleCaption", "", 0, 0, 0, 0, Qt::AlignRight);
    scaleCaption_->hide();

    // One group, so that choosing one option clears the others.
    backOptions_ = new QButtonGroup(this);
    backOptions_->addButton(backNoneOption_);
    backOptions_->addButton(backBoxOption_);
    backOptions_->addButton(backOutlineOption_);
}

void MainWindow::fitFontToCaptions() {
    std::vector<CaptionRoom> rooms = CaptionRoomsOf(*this);
    // Each value label is fitted to the widest value it can show, not to its current text.
    for (const auto& [label, widest] : fields_->widestValueTexts()) rooms.push_back(ValueLabelRoom(*label, widest));
    setFont(FontFittingCaptions(font(), rooms));
}

template <typename Sender, typename Signal, typename Handler>
void MainWindow::handle(Sender* sender, Signal signal, Handler handler) {
    connect(sender, signal, this, handler);
}

template <typename Sender, typename Signal, typename Handler>
void MainWindow::handle(Sender* sender, Signal signal, core::LookActionKind kind, Handler handler) {
    // The handler becomes the write of one changeLook step, named kind in the sender's place.
    handle(sender, signal, [this, sender, kind, handler] { changeLook(editing_->actionOf(kind, sender), handler); });
}

void MainWindow::changeLook(const core::LookAction& action, const std::function<void()>& write) {
    using enum core::LookActionKind;
    // A loaded file or a taken offer brings a whole look with its own design size, so these skip
    // NoteHandChange and the design-size comparison.
    if (action.kind == LoadedFile || action.kind == Offer) {
        editing_->change(action, write);
        emit lookChanged();
        return;
    }
    bool madeHere = false;
    editing_->change(action, [this, &write, &madeHere] {
        const core::Settings before = studio_.settings;
        write();
        // The hand-change note compares the look before and after the write, against the current
        // picture size.
        core::NoteHandChange(before, studio_.settings, pictureSize());
        // madeHere is true only when the write itself changed the design size. For example, a
        // first hand edit that gives the look this picture's size sets it.
        madeHere = core::DesignSizeOf(before) != core::DesignSizeOf(studio_.settings);
    });
    // The write redrew before the look became this picture's: its offer goes now.
    if (madeHere) lookStatus_->update();
    emit lookChanged();
}

core::PictureSize MainWindow::pictureSize() const { return {studio_.picture.width(), studio_.picture.height()}; }

void MainWindow::connectHandlers() {
    core::Settings& s = studio_.settings;
    using enum core::LookActionKind;
    // The controls of plain fields are bound by FieldControls. Only signals a user's action
    // raises are connected here: a value the program sets must never look like a choice.
    handle(findChild<QPushButton*>(QStringLiteral("SettingsSaveButton")), &QPushButton::clicked,
           [this] { saveSettingsAs(); });
    handle(findChild<QPushButton*>(QStringLiteral("SettingsLoadButton")), &QPushButton::clicked, LoadedFile,
           [this] { loadSettingsFrom(); });
    handle(backNoneOption_, &QRadioButton::clicked, Choice, [this, &s] {
        s.bText = core::NoBackdrop;
        redraw();
    });
    handle(backBoxOption_, &QRadioButton::clicked, Colour, [this, &s] {
        core::ChooseBoxBackdrop(s, colours_);
        redraw();
    });
    handle(backOutlineOption_, &QRadioButton::clicked, Colour, [this, &s] {
        core::ChooseOutlineBackdrop(s, colours_);
        redraw();
    });
    handle(textColorButton_, &QPushButton::clicked, Colour, [this, &s] {
        core::ChooseTextColour(s, colours_);
        redraw();
    });
    // Not a step: the example value lives in the renderer, not in the record.
    handle(exampleSlider_, &QSlider::valueChanged, [this] {
        studio_.renderer.setExampleSlider(exampleSlider_->value());
        redraw();
    });
    handle(aboutButton_, &QPushButton::clicked, [this] {
        if (openAbout_) openAbout_();
    });
    handle(findChild<QPushButton*>(QStringLiteral("LoadImageButton")), &QPushButton::clicked, [this] { loadImage(); });
}

void MainWindow::fillLists(const std::vector<std::string>& fontNames) { fields_->fillLists(fontNames); }

void MainWindow::RefitWindow() {
    // The frame size is followed first, so the fit uses the picture as the frames will have it.
    frameSize_->follow();
    // The renderer sizes its canvas to the picture as it draws; blanking it here would
    // leave it white when the redraw finds nothing changed (a cancelled "Load Image").
    ApplyFit(Refit(*this, studio_.picture.width(), studio_.picture.height()), fittedControls());
    // The status line is placed after the fit, which may have moved the controls around it.
    seriesPanel_->placeStatusLine();
    redraw();
}

FittedControls MainWindow::fittedControls() {
    return {*this, *mainCanvas_, *scaleCaption_, *createButton_, *aboutButton_, *columnScroll_};
}

base::Result<void> MainWindow::loadSettingsFile(const std::string& path) {
    // A file that does not say which size its look was made on is taken as made on this
    // picture, as it was before files said so. A file that cannot be read changes nothing.
    core::Settings read = studio_.settings;
    // Clearing the design size first lets the file's own size win. When the file names none,
    // AdoptDesignSize gives it this picture's size.
    core::SetDesignSize(read, {});
    const base::Result<void> loaded = io::LoadSettings(path, read);
    if (loaded) {
        core::AdoptDesignSize(read, pictureSize());
        // The record is replaced only when the whole file was read.
        studio_.settings = read;
        // What this file holds that is not used as written replaces whatever the line said.
        const std::vector<std::string> notes = io::SettingsFileNotes(path, studio_.settings);
        if (notes.empty())
            seriesPanel_->showStatus({});
        else
            seriesPanel_->showNotice(io::SettingsNotesSummary(notes), [this, details = io::SettingsNotesDetails(path, notes)] {
                messages_.showError(details);
            });
    }
    // Showing and redrawing happen even when loading failed, which brings the controls back to the
    // unchanged record.
    showSettings();
    redraw();
    return loaded;
}

void MainWindow::showBackdropOption(std::int64_t bText) {
    const core::BackdropMode mode = core::DecodeBackdrop(bText).mode;
    // The group's signals and each option's are blocked, so a value set by the program raises no
    // choice.
    const QSignalBlocker quietGroup(backOptions_);
    // An exclusive group never lets its last checked option go; clear all three first.
    backOptions_->setExclusive(false);
    for (QAbstractButton* option : backOptions_->buttons()) {
        const QSignalBlocker quiet(option);
        option->setChecked(false);
    }
    backOptions_->setExclusive(true);
    selectBackdropOption(mode);
}

void MainWindow::showSettings() {
    fields_->showAll();
    showBackdropOption(studio_.settings.bText);
}

void MainWindow::redraw() {
    // A frame size asked for another picture size: the window fits the new frame, and redraws.
    if (frameSize_ != nullptr && frameSize_->follow()) {
        RefitWindow();
        return;
    }
    if (frameSize_ != nullptr) frameSize_->show();
    // A look with no design size takes on this picture's size before it is drawn.
    core::AdoptDesignSize(studio_.settings, pictureSize());
    studio_.renderer.RenderFrame(std::nullopt, false, false);
    if (lookStatus_ != nullptr) lookStatus_->update();
}

void MainWindow::setAboutAction(std::function<void()> openAbout) { openAbout_ = std::move(openAbout); }

bool MainWindow::busy() const { return seriesPanel_->running(); }


void MainWindow::showStatus(const std::string& text) { seriesPanel_->showStatus(text); }

void MainWindow::loadImage() {
    // Loading a picture is not a look step. On success the refit follows the new picture and
    // redraws.
    const io::PictureLoad load = io::LoadBasePicture(studio_.picture, files_, studio_.pictureReadWatch);
    if (load.failed()) {
        messages_.showError(io::PictureLoadFailureText(load));
        return;
    }
    RefitWindow();
}

void MainWindow::saveSettingsAs() {
    const std::string chosen = files_.chooseSaveFile(SettingsChooserTitle, std::string(), SettingsChooserFilters);
    // A cancelled chooser gives an empty path and saves nothing. The chosen name is passed through
    // SettingsFileNameForSave first.
    if (chosen.empty()) return;
    saveSettingsTo(io::SettingsFileNameForSave(chosen));
}

void MainWindow::saveSettingsTo(const std::string& path) {
    if (const base::Result<void> saved = io::SaveSettings(path, studio_.settings); !saved)
        messages_.showError(io::SettingsSaveFailureText(path, saved.error()));
}

void MainWindow::loadSettingsFrom() {
    const std::string chosen = files_.chooseOpenFile(SettingsChooserTitle, std::string(), SettingsChooserFilters);
    if (chosen.empty()) return;
    // Said in the status line, which the next action clears: nothing needs an answer.
    if (const base::Result<void> loaded = loadSettingsFile(chosen); !loaded)  // redraws
        showStatus(io::SettingsLoadFailureText(chosen, loaded.error()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // When SaveAtClose returns false, the window stays open.
    if (!SaveAtClose(studio_, files_, messages_)) {
        event->ignore();
        return;
    }
    event->accept();
    // The window hides before finished is emitted.
    hide();
    emit finished();
}

const gfx::Image& MainWindow::shownCanvas() const { return studio_.renderer.mainCanvas(); }

// The canvas has already written the field to the record.
void MainWindow::showBorder(std::int64_t) { fields_->show("Border"); }

void MainWindow::showFontSize(std::int64_t) { fields_->show("FontSize"); }

void MainWindow::selectBackdropOption(core::BackdropMode mode) {
    // None and Box pick their own option. Any other mode shows the outline option.
    QRadioButton* option = mode == core::BackdropMode::None  ? backNoneOption_
                           : mode == core::BackdropMode::Box ? backBoxOption_
                                                             : backOutlineOption_;
    const QSignalBlocker quiet(option);
    option->setChecked(true);
}

void MainWindow::openPositionMenu(std::int64_t screenX, std::int64_t screenY) {
    positionMenu_->openAt(screenX, screenY);
}

// The renderer calls this as its listener after drawing the main canvas, and the canvas
// descriptions are brought up to date with it.
void MainWindow::mainCanvasChanged() {
    mainCanvas_->imageChanged();
    describeCanvases();
    emit mainCanvasRedrawn();
}

void MainWindow::previewCanvasChanged() { previewCanvas_->imageChanged(); }

void MainWindow::describeCanvases() {
    const QString where = QString::fromStdString(
        core::LabelPositionWords(studio_.settings, studio_.picture.width(), studio_.picture.height()));
    // Each canvas is described by the label's position words followed by its own tool tip text.
    for (CanvasWidget* canvas : {mainCanvas_, previewCanvas_}) {
        const QString description = where + QLatin1Char(' ') + ToolTipFor(canvas->objectName().toLatin1().constData());
        // The description is set only when it differs, which avoids an accessibility update on
        // every redraw.
        if (canvas->accessibleDescription() != description) canvas->setAccessibleDescription(description);
    }
}

}  // namespace ui
