#pragma once
// The series as the main window shows it. The "Create" button starts a series; while it
// runs the button reads "Stop" (Escape does the same), a line above the button tells how
// far it has come ("Writing 12 of 51"), the canvas shows each frame as it is drawn, and
// every other control of the window is disabled, so nothing the user does is shown and
// then dropped. Afterwards the controls come back, the canvas shows the example frame
// again and the line tells what was written until the user's next click, key or wheel
// turn in the window. What is said, and when, is core::SeriesCourse's.
//
// Before a series, the labels are checked and the series' size estimated
// (core::SeriesCourse::Confirm says what that asks). Where the folder refuses, the user may
// choose another folder, and the whole series is written there under the same names.
//
// Between series the status line shows how the look lies on the picture (showLook), with
// an offer the user may click; the end-of-series line stands over it until the next action.
//
// The window, the button, the file chooser and the Studio are not owned and must outlive the panel, which
// is a child of the window. The status line is a child of the window named
// "SeriesStatusLabel", as wide as the button row, right above the button.

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "core/series_course.h"
#include "core/user_messages.h"
#include "io/file_chooser.h"
#include "ui/studio.h"

class QLabel;
class QPushButton;
class QShortcut;

namespace ui {

class SeriesPanel : public QObject {
    Q_OBJECT

public:
    SeriesPanel(QWidget& window, QPushButton& button, Studio& studio, core::UserMessages& messages,
                io::FileChooser& files, core::SeriesWriter writeSeries);

    // True while a series is being written.
    bool running() const { return course_.running(); }

    // How "Move It Inside" moves the label's anchor before a series: the window's one way of
    // changing the look, so the move can be undone. Without it the question ends the series.
    void setMoveLabel(std::function<void(core::AnchorPoint)> moveLabel);

    // Puts the status line back above the button, once the window has moved the button.
    void placeStatusLine();

    // What the status line shows while no end-of-series line stands: `problem` (empty when
    // the labels are whole) and, when `offer` is not empty, a link of those words whose
    // click emits offerTaken().
    void showLook(const std::string& problem, const std::string& offer);

    // Shows `text` on the status line (a long one shortened in its middle, whole in the
    // tool tip) until the user's next click, key or wheel turn in the window; empty clears it.
    void showStatus(const std::string& text);

    // As showStatus, with a "Details…" link after `text` whose click runs `details`.
    void showNotice(const std::string& text, std::function<void()> details);

signals:
    void offerTaken();

protected:
    // Clears the status line at the user's next action in the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buttonClicked();
    void writeSeries();
    void showRunning(bool running);
    // Asks for another folder; the same names there, or false when the user cancels.
    bool chooseAnotherFolder(std::string& outputBase);
    void clearStatusAtNextAction(bool clear);

    QWidget& window_;
    QPushButton& button_;
    Studio& studio_;
    io::FileChooser& files_;
    core::SeriesCourse course_;
    std::function<void(core::AnchorPoint)> moveLabel_;
    std::function<void()> details_;  // what the notice's "Details…" link shows
    std::string lookProblem_;
    std::string lookOffer_;
    bool endLineShown_ = false;  // an end-of-series line stands until the next action
    QLabel* status_ = nullptr;
    QShortcut* stopKey_ = nullptr;
    // The controls disabled while a series runs, to be enabled again afterwards.
    std::vector<QPointer<QWidget>> locked_;
};

}  // namespace ui
