#include "ui/dialog/dialog_window.h"

#include <QCloseEvent>

namespace ui::dialog {

DialogWindow::DialogWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setSizeGripEnabled(false);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The window never closes on its own; the handler decides (and may free it).
    event->ignore();
    if (onCloseRequest_) {
        // A copy: the handler may free the dialog and with it this handler.
        const auto handler = onCloseRequest_;
        handler();
    }
}

void DialogWindow::reject() {}

}  // namespace ui::dialog
