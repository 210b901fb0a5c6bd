/*
 * Builds a plain-text label restyled as a link and turns mouse and key input into its clicked
 * signal. A press records whether the left button went down; the release emits only after such a
 * press and with the pointer still inside, so dragging off the label before letting go cancels.
 */
#include "ui/dialog/hyperlink_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace ui::dialog {

HyperlinkLabel::HyperlinkLabel(const QString& text, bool underlined, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QFont linkFont = font();
    linkFont.setUnderline(underlined);
    setFont(linkFont);
    QPalette linkPalette = palette();
    // The label paints its text in the WindowText role, so the palette's link colour is copied
    // there.
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Link));
    setPalette(linkPalette);
}

void HyperlinkLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

void HyperlinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

}  // namespace ui::dialog
