#pragma once
// What input does while the window's series is being written: the one place every input
// of the program passes then, instead of a guard in each handler. Shut, the gate lets
// through
// - a press of the series button (which reads "Stop"), except the second press of the
//   double-click whose first press started the series (within the desktop's double-click
//   interval): a double-click on "Create" writes the whole series;
// - Escape and Ctrl+Return (Ctrl+Enter), which ask to stop at once (stopAsked);
// - a request to close the window, which is held back and told (closeAsked), so that the
//   series can stop and clean up before the window closes as a close does.
// Every other key, click, wheel turn, drag and drop, shortcut, context menu or touch meant
// for any window of the program is dropped before a handler sees it, and so is the close
// request of another window (the About dialog). Painting, resizing, focus and the pointer's
// hover go on as usual, so the window keeps repainting.
//
// Open, the gate only notes when the series button is pressed. The window and the button
// are not owned and must outlive the gate, a child of the window.

#include <QObject>

#include <optional>

class QAbstractButton;
class QInputEvent;
class QWidget;

namespace ui {

class SeriesGate : public QObject {
    Q_OBJECT

public:
    SeriesGate(QWidget& window, QAbstractButton& seriesButton);

    // Shuts the gate for a series, or opens it again.
    void shut();
    void open();
    bool isShut() const { return shut_; }

signals:
    void stopAsked();
    void closeAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether input bound for `watched` passes the shut gate.
    bool passes(QObject* watched, QEvent& event);
    bool isSecondPressOfStart(const QInputEvent& press) const;

    QWidget& window_;
    QAbstractButton& button_;
    bool shut_ = false;
    // When the series button was last pressed, in the input events' own milliseconds.
    std::optional<quint64> lastPress_;
    std::optional<quint64> startPress_;
};

}  // namespace ui
