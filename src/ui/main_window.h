#pragma once
// The program's one window: a 270-pixel column of controls on the left, each editing one
// settings field or starting an action, and the main canvas on the right showing the
// composed frame at the picture's full size (or at the frame size the Size list asks for,
// ui/frame_size_choice.h). Every control carries its role name as
// objectName ("FontSizeSlider", "CreateButton", …); the geometry is absolute, in pixels of
// the window's inner area, and the window has a fixed size that follows the picture.
//
// The controls of plain fields bind from the table of settings fields (ui/field_controls.h);
// the window handles the others' events. A change writes the field, updates the value label
// and asks the renderer for a redraw. Values the
// window sets itself raise no handler. The series and its "Create" button are the
// SeriesPanel's; while a series is being written its gate keeps every input but "Stop" from
// the handlers, and a close request closes the window once the series has stopped. A picture that "Load Image" cannot read is reported and changes nothing.
// A picture file dropped on the window is loaded as "Load Image" loads one (ui/picture_drop.h).
// Every change the user makes to the look can be undone (Ctrl+Z) and redone; every control
// has a tooltip, and buttons have keys (ui/control_help.h).
//
// Closing the window writes the default settings file and emits finished(); ending the
// program is the receiver's business. When that save fails the user may save elsewhere,
// close without saving or keep the window (ui/save_at_close.h).
//
// The Studio, both choosers and the messages are not owned and must outlive the window.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "core/look/colour_chooser.h"
#include "core/look/look_history.h"
#include "core/look/look_scale.h"
#include "core/render/frame_renderer.h"
#include "core/series/series_course.h"
#include "core/view/canvas_control.h"
#include "core/words/user_messages.h"
#include "io/file_chooser.h"
#include "ui/studio.h"
#include "ui/window_placement.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace ui {

class CanvasWidget;
class ColumnScroll;
class FieldControls;
class FrameSizeChoice;
class LookEditing;
class PositionMenu;
class LookStatus;
class SeriesPanel;

class MainWindow : public QWidget, private core::CanvasView, private core::CanvasListener {
    Q_OBJECT

public:
    // Builds the window and all its controls around a canvas of the picture's size and opens
    // it centred on the screen, fitted to the screen's available area (core/view/window_fit.h),
    // not yet shown. The lists are empty and the value labels read "20" until fillLists() and
    // showSettings(). A picture must be held. `writeSeries` writes the series (a stand-in in
    // tests).
    MainWindow(Studio& studio, io::FileChooser& files, core::ColourChooser& colours,
               core::UserMessages& messages, core::SeriesWriter writeSeries = core::WriteSeriesToFiles,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Fills FontCombo with `fontNames` (UTF-8, in list order) and FormatCombo and AnchorCombo
    // with their items in index order. Selects nothing.
    void fillLists(const std::vector<std::string>& fontNames);

    // Fits the window to the current picture: inner size (W + 280) × max(H + 20, 760),
    // keeping its centre; the canvas W × H at (270, 10); the bottom buttons at the new inner
    // height − 30. Where that window does not fit the screen it is on, it is reduced to the
    // screen's available area with the picture shown scaled (core/view/window_fit.h); either way
    // it ends whole on that area, frame included; once the window manager's frame is known or
    // changes, the window is fitted again (ui/frame_refit.h). Ends with a redraw.
    void RefitWindow();

    // Reads a settings file into the record (one that cannot be read changes nothing and
    // fails with the reason), shows every value in the controls and redraws.
    base::Result<void> loadSettingsFile(const std::string& path);

    // Sets every control from the record without raising an event; a value outside a
    // control's range shows what the control can, while its value label shows the value.
    void showSettings();

    // Asks the renderer for the example frame; it draws only when an input changed.
    void redraw() override;

    // What the "?" button does; nothing until set.
    void setAboutAction(std::function<void()> openAbout);

    // True while a series is being written.
    bool busy() const;

    // Says `text` on the status line above "Create" until the user's next action.
    void showStatus(const std::string& text);

    // The one way the window changes the look: runs `write`, which changes the settings record
    // for the user's `action`, and keeps the change in the history that Ctrl+Z undoes.
    void changeLook(const core::LookAction& action, const std::function<void()>& write);

signals:
    // The default settings file has been written (or the user chose to close without it)
    // and the program should end.
    void finished();
    // The look may have changed: an action of the user went through changeLook(), or a step
    // was undone or redone.
    void lookChanged();
    // The renderer has drawn a new frame on the main canvas.
    void mainCanvasRedrawn();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    FittedControls fittedControls();
    // The window's font, made small enough for every caption and value to read in full.
    void fitFontToCaptions();
    // Connects `signal` of `sender` to `handler`.
    template <typename Sender, typename Signal, typename Handler>
    void handle(Sender* sender, Signal signal, Handler handler);
    // As handle(), for a handler that changes the look by a `kind` of action.
    template <typename Sender, typename Signal, typename Handler>
    void handle(Sender* sender, Signal signal, core::LookActionKind kind, Handler handler);

    core::PictureSize pictureSize() const;
    void loadImage();
    void saveSettingsAs();
    // Writes the settings file, telling the user when it could not be written, and why.
    void saveSettingsTo(const std::string& path);
    void loadSettingsFrom();

    void showBackdropOption(std::int64_t bText);

    // core::CanvasView
    const gfx::Image& shownCanvas() const override;
    void showBorder(std::int64_t border) override;
    void showFontSize(std::int64_t fontSize) override;
    void selectBackdropOption(core::BackdropMode mode) override;
    void openPositionMenu(std::int64_t screenX, std::int64_t screenY) override;

    // core::CanvasListener
    void mainCanvasChanged() override;
    void previewCanvasChanged() override;
    // The canvases' accessible descriptions say where the label stands.
    void describeCanvases();

    Studio& studio_;
    io::FileChooser& files_;
    core::ColourChooser& colours_;
    core::UserMessages& messages_;
    core::CanvasControl canvasControl_;
    LookEditing* editing_ = nullptr;
    std::function<void()> openAbout_;

    // The controls of plain fields are FieldControls'; these have handlers of their own.
    FieldControls* fields_ = nullptr;
    FrameSizeChoice* frameSize_ = nullptr;
    QPushButton* textColorButton_ = nullptr;
    QRadioButton* backNoneOption_ = nullptr;
    QRadioButton* backBoxOption_ = nullptr;
    QRadioButton* backOutlineOption_ = nullptr;
    QButtonGroup* backOptions_ = nullptr;
    QSlider* exampleSlider_ = nullptr;
    CanvasWidget* previewCanvas_ = nullptr;
    QPushButton* createButton_ = nullptr;
    QPushButton* aboutButton_ = nullptr;
    CanvasWidget* mainCanvas_ = nullptr;
    QLabel* scaleCaption_ = nullptr;
    ColumnScroll* columnScroll_ = nullptr;
    PositionMenu* positionMenu_ = nullptr;
    SeriesPanel* seriesPanel_ = nullptr;
    LookStatus* lookStatus_ = nullptr;
};

}  // namespace ui
