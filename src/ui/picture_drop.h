#pragma once
// A file dropped on the main window: one picture file is loaded as "Load Image" loads a
// chosen one, with the same checks and, when it cannot be read, the same message; the
// window is then fitted to it. Anything else changes nothing and the status line says why:
// several files ("one at a time"), no file at all (text, a web address), or a file that
// holds no picture this program reads. Files
// dropped on a text field count as dropped on the window; text dropped there stays the
// field's.
//
// The window, the Studio and the messages are not owned and must outlive this object,
// which is a child of the window and watches the drag and drop events of the window and of
// its controls that take drops; it is made once the controls exist.

#include <QObject>

#include "core/words/user_messages.h"
#include "ui/studio.h"

class QMimeData;

namespace ui {

class MainWindow;

class PictureDrop : public QObject {
    Q_OBJECT

public:
    PictureDrop(MainWindow& window, Studio& studio, core::UserMessages& messages);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drop(const QMimeData& data);

    MainWindow& window_;
    Studio& studio_;
    core::UserMessages& messages_;
};

}  // namespace ui
