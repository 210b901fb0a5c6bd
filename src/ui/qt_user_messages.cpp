#include "ui/qt_user_messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

QString Title() { return QStringLiteral("Stampello"); }

}  // namespace

bool QtUserMessages::confirm(const std::string& question, const std::string& accept, const std::string& cancel) {
    QMessageBox box(QMessageBox::Question, Title(), QString::fromStdString(question), QMessageBox::NoButton, parent_);
    QPushButton* acceptButton = box.addButton(QString::fromStdString(accept), QMessageBox::AcceptRole);
    QPushButton* cancelButton = box.addButton(QString::fromStdString(cancel), QMessageBox::RejectRole);
    // A slip of Return must not replace anything.
    box.setDefaultButton(cancelButton);
    box.setEscapeButton(cancelButton);
    box.exec();
    return box.clickedButton() == acceptButton;
}

void QtUserMessages::showError(const std::string& message) {
    QMessageBox box(QMessageBox::Warning, Title(), QString::fromStdString(message), QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace ui
