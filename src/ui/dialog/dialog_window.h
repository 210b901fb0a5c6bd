#pragma once
// The top-level window of a built dialog: a title bar with its title and nothing else
// (no close, minimise or maximise box), not resizable by the user. A close request
// from the windowing system goes to the close request handler instead of closing;
// without a handler the request is refused and the window stays. Escape does nothing:
// the dialog's own buttons and the close request are its only ways out.

#include <QDialog>

#include <functional>

namespace ui::dialog {

class DialogWindow : public QDialog {
public:
    explicit DialogWindow(QWidget* parent);

    void SetCloseRequestHandler(std::function<void()> handler) { onCloseRequest_ = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    std::function<void()> onCloseRequest_;
};

}  // namespace ui::dialog
