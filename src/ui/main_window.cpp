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
#include "core/backdrop.h"
#include "core/colour_choice.h"
#include "io/base_picture_loader.h"
#include "io/settings_file.h"
#include "io/settings_location.h"
#include "ui/canvas_focus_frame.h"
#include "ui/canvas_widget.h"
#include "ui/control_help.h"
#include "ui/font_combo.h"
#include "ui/legible_controls.h"
#include "ui/look_editing.h"
#include "ui/look_status.h"
#include "ui/picture_drop.h"
#include "ui/position_menu.h"
#include "ui/series_panel.h"
#include "ui/window_placement.h"

namespace ui {
namespace {

const char* const FormatItems[] = {
    "PNG (Portable Network Graphic)",         "JPEG 70% (Joint Picture Expert Group)",
    "JPEG 80% (Joint Picture Expert Group)",  "JPEG 90% (Joint Picture Expert Group)",
    "JPEG 100% (Joint Picture Expert Group)",
};

const char* const AnchorItems[] = {
    "Left Top",    "Center Top",    "Right Top",    "Left Middle", "Center Middle",
    "Right Middle", "Left Bottom", "Center Bottom", "Right Bottom",
};

// Settings chooser title and filters, for both the "Load" and the "Save" button.
const char* const ChooserTitle = "Stampello";
const char* const SettingsFilters = "Settings|*.ini|all|*.*";

int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The list entry for a stored index; none when the index names no entry.
int ComboIndex(const QComboBox& combo, std::int64_t value) {
    return value >= 0 && value < combo.count() ? static_cast<int>(value) : -1;
}

QString Decimal(std::int64_t value) { return QString::number(static_cast<qlonglong>(value)); }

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
    label->setAlignment(horizontal | Qt::AlignTop);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, int x, int y, int width,
                    int height) {
    auto* button = Place<QPushButton>(parent, name, x, y, width, height);
    button->setText(QString::fromUtf8(text));
    return button;
}

QSlider* Slider(QWidget* parent, const char* name, int x, int y, int width, int height, int minimum,
                int maximum, bool ticks) {
    auto* slider = Place<QSlider>(parent, name, x, y, width, height);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    slider->setValue(minimum);
    slider->setTickPosition(ticks ? QSlider::TicksBelow : QSlider::NoTicks);
    if (ticks) slider->setTickInterval(ReadableTickInterval(minimum, maximum, width));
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
    spin->setRange(0, 99999);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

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

    buildControls();
    fitFontToCaptions();
    ApplyFit(OpeningFit(*this, studio_.picture.width(), studio_.picture.height()), fittedControls());
    seriesPanel_ = new SeriesPanel(*this, *createButton_, studio_, messages_, files_, std::move(writeSeries));
    editing_ = new LookEditing(
        *this, studio_.settings,
        [this] {
            showSettings();
            redraw();
        },
        [this] { return busy(); });
    positionMenu_ = new PositionMenu(
        [this](int item) {
            changeLook(editing_->actionOf(core::LookActionKind::Choice, positionMenu_), [this, item] {
                canvasControl_.HandlePositionMenu(item);
                redraw();
            });
        },
        this);
    lookStatus_ = new LookStatus(studio_, *seriesPanel_, [this](const core::Settings& scaled) {
        changeLook(editing_->actionOf(core::LookActionKind::Choice, lookStatus_), [this, scaled] {
            studio_.settings = scaled;
            showSettings();
            redraw();
        });
    });
    new PictureDrop(*this, studio_, messages_);
    mainCanvas_->setImage(&studio_.renderer.mainCanvas());
    mainCanvas_->setHandler([this](const core::CanvasEvent& event) {
        changeLook(editing_->canvasAction(event), [this, &event] { canvasControl_.HandleCanvasEvent(event); });
    });
    new CanvasFocusFrame(*mainCanvas_);
    ApplyControlHelp(*this);
    mainCanvas_->setBusy([this] { return busy(); });
    previewCanvas_->setImage(&studio_.renderer.previewCanvas());
    studio_.renderer.setDpi(DisplayDpi());
    studio_.renderer.setListener(this);
    connectHandlers();
}

MainWindow::~MainWindow() { studio_.renderer.setListener(nullptr); }

void MainWindow::buildControls() {
    QWidget* w = this;
    loadImageButton_ = Button(w, "LoadImageButton", "Load Image", 10, 10, 250, 20);
    Caption(w, nullptr, "Font", 10, 40, 50, 20);
    fontCombo_ = Place<QComboBox>(w, "FontCombo", 60, 40, 200, 20);
    fontSizeSlider_ = Slider(w, "FontSizeSlider", 60, 70, 165, 30, core::FontSizeSliderMin,
                             core::FontSizeSliderMax, false);
    fontSizeLabel_ = Caption(w, "FontSizeLabel", "20", 225, 70, 40, 20, Qt::AlignHCenter);
    textColorButton_ = Button(w, "TextColorButton", "Color (shift+click=pick)", 60, 110, 200, 20);
    Caption(w, nullptr, "Back", 10, 140, 50, 20);
    backNoneOption_ = Option(w, "BackNoneOption", "None", 60, 140, 200, 20);
    backBoxOption_ = Option(w, "BackBoxOption", "Color (ctrl+click=pick)", 60, 160, 200, 20);
    backOutlineOption_ = Option(w, "BackOutlineOption", "Outline (alt+click=pick)", 60, 180, 200, 20);
    Caption(w, nullptr, "Border", 10, 210, 50, 20);
    borderSlider_ = Slider(w, "BorderSlider", 60, 210, 175, 30, 0, 10, true);
    borderLabel_ = Caption(w, "BorderLabel", "20", 235, 210, 25, 20, Qt::AlignHCenter);
    Caption(w, nullptr, "Alpha", 10, 250, 50, 20);
    alphaSlider_ = Slider(w, "AlphaSlider", 60, 250, 175, 30, 0, 255, true);
    alphaLabel_ = Caption(w, "AlphaLabel", "20", 235, 250, 25, 20, Qt::AlignHCenter);
    Caption(w, nullptr, "Anchor", 10, 290, 50, 20);
    anchorCombo_ = Place<QComboBox>(w, "AnchorCombo", 60, 290, 200, 20);
    Caption(w, nullptr, "Range", 10, 320, 50, 20);
    rangeStartSpin_ = Spin(w, "RangeStartSpin", 60, 320, 75, 20);
    Caption(w, nullptr, "to", 135, 320, 50, 20, Qt::AlignHCenter);
    rangeStopSpin_ = Spin(w, "RangeStopSpin", 185, 320, 75, 20);
    Caption(w, nullptr, "Fixed\nSize", 10, 350, 50, 40);
    zeroSlider_ = Slider(w, "ZeroSlider", 60, 350, 175, 30, 0, 5, true);
    zeroLabel_ = Caption(w, "ZeroLabel", "20", 235, 350, 25, 20, Qt::AlignHCenter);
    Caption(w, nullptr, "Pre/\nSuffix", 10, 390, 50, 40);
    preTextField_ = Place<QLineEdit>(w, "PreTextField", 60, 390, 75, 20);
    Caption(w, nullptr, "000", 135, 390, 50, 20, Qt::AlignHCenter);
    sufTextField_ = Place<QLineEdit>(w, "SufTextField", 185, 390, 75, 20);
    Caption(w, nullptr, "Last", 10, 420, 50, 20);
    lastTextField_ = Place<QLineEdit>(w, "LastTextField", 60, 420, 200, 20);
    Caption(w, nullptr, "Example", 10, 450, 50, 20);
    exampleSlider_ = Slider(w, "ExampleSlider", 60, 450, 200, 30, 0, 200, false);
    Caption(w, nullptr, "Format", 10, 490, 50, 20);
    formatCombo_ = Place<QComboBox>(w, "FormatCombo", 60, 490, 200, 20);
    Caption(w, nullptr, "Settings", 10, 520, 50, 20);
    settingsLoadButton_ = Button(w, "SettingsLoadButton", "Load", 60, 520, 95, 20);
    settingsSaveButton_ = Button(w, "SettingsSaveButton", "Save", 165, 520, 95, 20);
    Caption(w, nullptr, "Preview", 10, 550, 50, 20);
    hudCheckBox_ = Place<QCheckBox>(w, "HudCheckBox", 60, 550, 200, 20);
    hudCheckBox_->setText(QStringLiteral("Show Seen/Duration Example"));
    previewCanvas_ = Place<CanvasWidget>(w, "PreviewCanvas", 37, 570, 196, 110);
    previewCanvas_->setCanvasSize(196, 110);
    // The window's fit puts the bottom buttons at their height, sizes the main canvas and
    // shows the scale caption where the picture is scaled.
    createButton_ = Button(w, "CreateButton", "Create", 10, 0, 220, 20);
    aboutButton_ = Button(w, "AboutButton", "?", 230, 0, 30, 20);
    mainCanvas_ = Place<CanvasWidget>(w, "MainCanvas", core::ColumnWidth, core::CanvasTop,
                                      studio_.picture.width(), studio_.picture.height());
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
    for (const auto& [label, widest] : {std::pair{fontSizeLabel_, "200"}, std::pair{borderLabel_, "10"},
                                        std::pair{alphaLabel_, "255"}, std::pair{zeroLabel_, "5"}})
        rooms.push_back(ValueLabelRoom(*label, QString::fromLatin1(widest)));
    setFont(FontFittingCaptions(font(), rooms));
}

template <typename Sender, typename Signal, typename Handler>
void MainWindow::handle(Sender* sender, Signal signal, Handler handler) {
    connect(sender, signal, this, [this, handler] {
        if (!busy()) handler();
    });
}

template <typename Sender, typename Signal, typename Handler>
void MainWindow::handle(Sender* sender, Signal signal, core::LookActionKind kind, Handler handler) {
    handle(sender, signal, [this, sender, kind, handler] { changeLook(editing_->actionOf(kind, sender), handler); });
}

template <typename Handler>
void MainWindow::handleSlider(QSlider* slider, Handler handler) {
    connect(slider, &QSlider::sliderPressed, editing_, &LookEditing::startDrag);
    handle(slider, &QSlider::valueChanged, [this, slider, handler] {
        changeLook(slider->isSliderDown() ? editing_->dragOf(slider)
                                          : editing_->actionOf(core::LookActionKind::Keys, slider),
                   handler);
    });
}

void MainWindow::changeLook(const core::LookAction& action, const std::function<void()>& write) {
    editing_->change(action, write);
}

void MainWindow::connectHandlers() {
    core::Settings& s = studio_.settings;
    using enum core::LookActionKind;
    // Only signals a user's action raises are connected, or signals of controls the window
    // sets under a QSignalBlocker: a value the program sets must never look like a choice.
    handle(anchorCombo_, &QComboBox::activated, Choice, [this, &s] {
        s.Anchor = anchorCombo_->currentIndex();
        redraw();
    });
    handle(settingsSaveButton_, &QPushButton::clicked, [this] { saveSettingsAs(); });
    handle(settingsLoadButton_, &QPushButton::clicked, LoadedFile, [this] { loadSettingsFrom(); });
    handle(hudCheckBox_, &QCheckBox::clicked, Choice, [this, &s] {
        s.Hud = hudCheckBox_->isChecked() ? 1 : 0;
        redraw();
    });
    handle(formatCombo_, &QComboBox::activated, Choice, [this, &s] {
        s.Format = formatCombo_->currentIndex();
        lookStatus_->update();
    });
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
    handleSlider(borderSlider_, [this, &s] {
        s.Border = borderSlider_->value();
        borderLabel_->setText(Decimal(s.Border));
        redraw();
    });
    handleSlider(alphaSlider_, [this, &s] {
        s.Alpha = alphaSlider_->value();
        alphaLabel_->setText(Decimal(s.Alpha));
        redraw();
    });
    handleSlider(zeroSlider_, [this, &s] {
        s.zero = zeroSlider_->value();
        zeroLabel_->setText(Decimal(s.zero));
        redraw();
    });
    handleSlider(fontSizeSlider_, [this, &s] {
        s.FontSize = fontSizeSlider_->value();
        fontSizeLabel_->setText(Decimal(s.FontSize));
        redraw();
    });
    handle(fontCombo_, &QComboBox::activated, Choice, [this, &s] {
        s.FontName = fontCombo_->currentText().toStdString();
        redraw();
    });
    handle(preTextField_, &QLineEdit::textEdited, Typing, [this, &s] {
        s.PreText = preTextField_->text().toStdString();
        redraw();
    });
    handle(sufTextField_, &QLineEdit::textEdited, Typing, [this, &s] {
        s.SufText = sufTextField_->text().toStdString();
        redraw();
    });
    handle(exampleSlider_, &QSlider::valueChanged, [this] {
        studio_.renderer.setExampleSlider(exampleSlider_->value());
        redraw();
    });
    handle(rangeStartSpin_, &QSpinBox::valueChanged, Typing, [this, &s] {
        s.RangeStart = rangeStartSpin_->value();
        lookStatus_->update();
    });
    handle(rangeStopSpin_, &QSpinBox::valueChanged, Typing, [this, &s] {
        s.RangeStop = rangeStopSpin_->value();
        lookStatus_->update();
    });
    handle(lastTextField_, &QLineEdit::textEdited, Typing, [this, &s] {
        s.LastText = lastTextField_->text().toStdString();
        redraw();
    });
    handle(aboutButton_, &QPushButton::clicked, [this] {
        if (openAbout_) openAbout_();
    });
    handle(loadImageButton_, &QPushButton::clicked, [this] { loadImage(); });
}

void MainWindow::fillLists(const std::vector<std::string>& fontNames) {
    FillFontCombo(*fontCombo_, fontNames);
    const QSignalBlocker formatQuiet(formatCombo_);
    for (const char* item : FormatItems) formatCombo_->addItem(QString::fromLatin1(item));
    formatCombo_->setCurrentIndex(-1);
    const QSignalBlocker anchorQuiet(anchorCombo_);
    for (const char* item : AnchorItems) anchorCombo_->addItem(QString::fromLatin1(item));
    anchorCombo_->setCurrentIndex(-1);
    for (QComboBox* list : {fontCombo_, formatCombo_, anchorCombo_}) WidenPopupToEntries(*list);
}

void MainWindow::RefitWindow() {
    // The renderer sizes its canvas to the picture as it draws; blanking it here would
    // leave it white when the redraw finds nothing changed (a cancelled "Load Image").
    ApplyFit(Refit(*this, studio_.picture.width(), studio_.picture.height()), fittedControls());
    seriesPanel_->placeStatusLine();
    redraw();
}

FittedControls MainWindow::fittedControls() {
    return {*this, *mainCanvas_, *scaleCaption_, *createButton_, *aboutButton_};
}

void MainWindow::loadSettingsFile(const std::string& path) {
    io::LoadSettings(path, studio_.settings);
    showSettings();
    redraw();
}

void MainWindow::showSlider(QSlider* slider, QLabel* label, std::int64_t value) {
    const QSignalBlocker quiet(slider);
    slider->setValue(ClampToInt(value));
    label->setText(Decimal(value));
}

void MainWindow::showBackdropOption(std::int64_t bText) {
    const core::BackdropMode mode = core::DecodeBackdrop(bText).mode;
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
    const core::Settings& s = studio_.settings;
    {
        const QSignalBlocker quiet(hudCheckBox_);
        hudCheckBox_->setChecked(s.Hud != 0);
    }
    {
        const QSignalBlocker quiet(formatCombo_);
        formatCombo_->setCurrentIndex(ComboIndex(*formatCombo_, s.Format));
    }
    {
        const QSignalBlocker quiet(lastTextField_);
        lastTextField_->setText(QString::fromStdString(s.LastText));
    }
    SelectFontByName(*fontCombo_, s.FontName);
    showFontSize(s.FontSize);
    {
        const QSignalBlocker quietPre(preTextField_);
        preTextField_->setText(QString::fromStdString(s.PreText));
        const QSignalBlocker quietSuf(sufTextField_);
        sufTextField_->setText(QString::fromStdString(s.SufText));
    }
    showBackdropOption(s.bText);
    showBorder(s.Border);
    {
        const QSignalBlocker quietStart(rangeStartSpin_);
        rangeStartSpin_->setValue(ClampToInt(s.RangeStart));
        const QSignalBlocker quietStop(rangeStopSpin_);
        rangeStopSpin_->setValue(ClampToInt(s.RangeStop));
    }
    showSlider(zeroSlider_, zeroLabel_, s.zero);
    {
        const QSignalBlocker quiet(anchorCombo_);
        anchorCombo_->setCurrentIndex(ComboIndex(*anchorCombo_, s.Anchor));
    }
    showSlider(alphaSlider_, alphaLabel_, s.Alpha);
}

void MainWindow::redraw() {
    studio_.renderer.RenderFrame(std::nullopt, false, false);
    if (lookStatus_ != nullptr) lookStatus_->update();
}

void MainWindow::setAboutAction(std::function<void()> openAbout) { openAbout_ = std::move(openAbout); }

bool MainWindow::busy() const { return seriesPanel_->running(); }

void MainWindow::showStatus(const std::string& text) { seriesPanel_->showStatus(text); }

void MainWindow::loadImage() {
    const core::PictureSize previous{studio_.picture.width(), studio_.picture.height()};
    const io::PictureLoad load = io::LoadBasePicture(studio_.picture, files_, studio_.pictureReadWatch);
    if (load.failed()) {
        messages_.showError(io::PictureLoadFailureText(load));
        return;
    }
    if (load.result == io::PictureLoad::Result::Loaded) lookStatus_->pictureLoaded(previous);
    RefitWindow();
}

void MainWindow::saveSettingsAs() {
    const std::string chosen = files_.chooseSaveFile(ChooserTitle, std::string(), SettingsFilters);
    if (chosen.empty()) return;
    saveSettingsTo(io::SettingsFileNameForSave(chosen));
}

void MainWindow::saveSettingsTo(const std::string& path) {
    if (const std::error_code reason = io::SaveSettingsWithReason(path, studio_.settings))
        messages_.showError(io::SettingsSaveFailureText(path, reason));
}

void MainWindow::loadSettingsFrom() {
    const std::string chosen = files_.chooseOpenFile(ChooserTitle, std::string(), SettingsFilters);
    if (chosen.empty()) return;
    loadSettingsFile(chosen);  // redraws
}

void MainWindow::shutDown() {
    // The configuration folder of a desktop start is made at the first save.
    if (const std::error_code folder = io::MakeSettingsFolder(studio_.defaultSettingsPath))
        messages_.showError(io::SettingsSaveFailureText(studio_.defaultSettingsPath, folder));
    else
        saveSettingsTo(studio_.defaultSettingsPath);
    hide();
    emit finished();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (busy()) {
        event->ignore();
        return;
    }
    event->accept();
    shutDown();
}

const gfx::Image& MainWindow::shownCanvas() const { return studio_.renderer.mainCanvas(); }

void MainWindow::showBorder(std::int64_t border) { showSlider(borderSlider_, borderLabel_, border); }

void MainWindow::showFontSize(std::int64_t fontSize) {
    const QSignalBlocker quiet(fontSizeSlider_);
    fontSizeSlider_->setValue(core::FontSizeSliderPosition(fontSize));
    fontSizeLabel_->setText(Decimal(fontSize));
}

void MainWindow::selectBackdropOption(core::BackdropMode mode) {
    QRadioButton* option = mode == core::BackdropMode::None  ? backNoneOption_
                           : mode == core::BackdropMode::Box ? backBoxOption_
                                                             : backOutlineOption_;
    const QSignalBlocker quiet(option);
    option->setChecked(true);
}

void MainWindow::openPositionMenu(std::int64_t screenX, std::int64_t screenY) {
    positionMenu_->openAt(screenX, screenY);
}

void MainWindow::mainCanvasChanged() {
    mainCanvas_->imageChanged();
    emit mainCanvasRedrawn();
}

void MainWindow::previewCanvasChanged() { previewCanvas_->imageChanged(); }

}  // namespace ui
