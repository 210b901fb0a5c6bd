#pragma once
// The series as the main window shows it. The "Create" button starts a series, written on
// a thread of its own (ui/series_thread.h); while it runs the button reads "Stop" (Escape
// and Ctrl+Return do the same), a line above the button tells how far it has come
// ("Writing 12 of 51"), the canvas shows the frames as they are drawn, and the series gate
// (ui/series_gate.h) keeps every other input from the program. A close request stops the
// series between frames; once it has ended and cleaned up, the window closes as a close
// does. Afterwards the canvas shows the example frame again and the line tells what was
// written until the user's next click, key or wheel turn in the window. What is said, and
// when, is core::SeriesCourse's.
//
// Before a series, the labels are checked and the series' size estimated
// (core::SeriesCourse::Confirm says what that asks). The series goes where the "Write into"
// row above the button says (ui/output_folder_choice.h); a folder that has gone or may not be
// written to is said before anything is written. Where the folder refuses, the user may
// choose another folder, which the row then shows, and the whole series is written there
// under the same names.
//
// Between series the status line shows how the look lies on the picture (showLook), with
// an offer the user may click; the end-of-series line stands over it until the next action.
//
// The window, the button, the canvas, the file chooser and the Studio are not owned and must
// outlive the panel, which is a child of the window; the Studio's picture and settings
// must not change while a series runs (the gate sees to that). The status line is a child
// of the window named "SeriesStatusLabel", as wide as the button row, right above the
// "Write into" row, one or two lines high.

#include <QObject>

#include <functional>
#include <string>

#include "core/series/label_check.h"
#include "core/series/series_course.h"
#include "core/words/user_messages.h"
#include "io/file_chooser.h"
#include "ui/studio.h"

class QLabel;
class QPushButton;

namespace ui {

class CanvasWidget;
class OutputFolderChoice;
class SeriesGate;
class SeriesThread;

class SeriesPanel : public QObject {
    Q_OBJECT

public:
    SeriesPanel(QWidget& window, QPushButton& button, CanvasWidget& canvas, Studio& studio,
                core::UserMessages& messages, io::FileChooser& files, core::SeriesWriter writeSeries);
    // Stops a running series and waits for it.
    ~SeriesPanel() override;

    // True from the start of a series until it has ended and said so.
    bool running() const { return course_.running(); }
    // Ends the running series before its next frame, as "Stop" does.
    void requestStop() { stop(); }

    // How "Move It Inside" moves the label's anchor before a series: the window's one way of
    // changing the look, so the move can be undone. Without it the question ends the series.
    void setMoveLabel(std::function<void(core::AnchorPoint)> moveLabel);

    // Puts the "Write into" row and the status line back above the button, once the window
    // has moved the button.
    void placeStatusLine();

    // What the status line shows while no end-of-series line stands: `problem` (empty when
    // the labels are whole) and, when `offer` is not empty, a link of those words whose
    // click emits offerTaken().
    void showLook(const std::string& problem, const std::string& offer);

    // Shows `text` on the status line, wrapped to two lines where one does not hold it (the
    // line then grows upward); a text two lines cannot hold is shortened in its middle, so its
    // beginning and the sentence's end stay. Shown until the user's next click, key or wheel turn in the window; empty clears it.
    void showStatus(const std::string& text);

    // As showStatus, with a "Details…" link after `text` whose click runs `details`.
    void showNotice(const std::string& text, std::function<void()> details);

signals:
    void offerTaken();
    // A series has ended and the window shows the example frame again.
    void seriesEnded();

protected:
    // Clears the status line at the user's next action in the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buttonClicked();
    void writeSeries();
    // How the series' labels lie on the picture, for the look as it is now.
    core::LabelReport judgeLabels() const;
    // Asks what Confirm asks and starts the series, or ends when the user cancels.
    void confirmAndStart();
    void seriesWritten();
    void endSeries(const std::string& line);
    void showRunning(bool running);
    void showFrame();
    // Asks the running series to stop, and says so at once.
    void stop();
    // Asks for another folder; the same names there, or false when the user cancels.
    bool chooseAnotherFolder(std::string& outputBase);
    void clearStatusAtNextAction(bool clear);

    QWidget& window_;
    QPushButton& button_;
    CanvasWidget& canvas_;
    Studio& studio_;
    io::FileChooser& files_;
    core::SeriesCourse course_;
    core::LabelReport labels_;
    std::string outputBase_;
    bool closeAsked_ = false;  // the window closes once the series has ended
    bool stopping_ = false;    // a stop was asked of the running series
    std::function<void(core::AnchorPoint)> moveLabel_;
    std::function<void()> details_;  // what the notice's "Details…" link shows
    std::string lookProblem_;
    std::string lookOffer_;
    bool endLineShown_ = false;  // an end-of-series line stands until the next action
    QLabel* status_ = nullptr;
    OutputFolderChoice* folder_ = nullptr;
    SeriesGate* gate_ = nullptr;
    SeriesThread* thread_ = nullptr;
};

}  // namespace ui
