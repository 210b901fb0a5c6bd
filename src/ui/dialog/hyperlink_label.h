#pragma once
// A line of text that acts as a link: drawn in the link colour, optionally underlined,
// with a pointing-hand cursor. A left click (press and release over it) or Space/Enter
// while it has the focus emits clicked(); setting its text never does.

#include <QLabel>

namespace ui::dialog {

class HyperlinkLabel : public QLabel {
    Q_OBJECT
public:
    HyperlinkLabel(const QString& text, bool underlined, QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace ui::dialog
