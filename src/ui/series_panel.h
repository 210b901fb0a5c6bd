#pragma once
// The series as the main window shows it. The "Create" button starts a series; while it
// runs the button reads "Stop" (Escape does the same), a line above the button tells how
// far it has come ("Writing 12 of 51"), the canvas shows each frame as it is drawn, and
// every other control of the window is disabled, so nothing the user does is shown and
// then dropped. Afterwards the controls come back, the canvas shows the example frame
// again and the line tells what was written until the user's next click, key or wheel
// turn in the window. What is said, and when, is core::SeriesCourse's.
//
// The window, the button and the Studio are not owned and must outlive the panel, which
// is a child of the window. The status line is a child of the window named
// "SeriesStatusLabel", as wide as the button row, right above the button.

#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

#include "core/series_course.h"
#include "core/user_messages.h"
#include "ui/studio.h"

class QLabel;
class QPushButton;
class QShortcut;

namespace ui {

class SeriesPanel : public QObject {
    Q_OBJECT

public:
    SeriesPanel(QWidget& window, QPushButton& button, Studio& studio, core::UserMessages& messages,
                core::SeriesWriter writeSeries);

    // True while a series is being written.
    bool running() const { return course_.running(); }

    // Puts the status line back above the button, once the window has moved the button.
    void placeStatusLine();

    // Shows `text` on the status line (a long one shortened in its middle, whole in the
    // tool tip) until the user's next click, key or wheel turn in the window; empty clears it.
    void showStatus(const std::string& text);

protected:
    // Clears the status line at the user's next action in the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buttonClicked();
    void writeSeries();
    void showRunning(bool running);
    void clearStatusAtNextAction(bool clear);

    QWidget& window_;
    QPushButton& button_;
    Studio& studio_;
    core::SeriesCourse course_;
    QLabel* status_ = nullptr;
    QShortcut* stopKey_ = nullptr;
    // The controls disabled while a series runs, to be enabled again afterwards.
    std::vector<QPointer<QWidget>> locked_;
};

}  // namespace ui
