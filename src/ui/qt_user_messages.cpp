/*
 * Shows modal Qt message boxes for yes-or-no questions, several-way choices and error reports.
 * Each call builds a box under the current parent, runs it with exec, and then reads which button
 * was clicked.
 */
#include "ui/qt_user_messages.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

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
    // Escape or closing the box counts as the cancel button, so it returns false.
    return box.clickedButton() == acceptButton;
}

std::size_t QtUserMessages::choose(const std::string& question, const std::vector<std::string>& choices) {
    QMessageBox box(QMessageBox::Question, Title(), QString::fromStdString(question), QMessageBox::NoButton, parent_);
    std::vector<QPushButton*> buttons;
    for (const std::string& choice : choices)
        buttons.push_back(box.addButton(QString::fromStdString(choice), QMessageBox::ActionRole));
    // With no choices, no box is shown and 0 comes back.
    if (buttons.empty()) return 0;
    // A slip of Return or Escape takes the last, most careful choice.
    box.setDefaultButton(buttons.back());
    box.setEscapeButton(buttons.back());
    box.exec();
    const auto taken = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    // A clicked button outside the list is treated as the last choice: with three choices, Escape
    // gives 2.
    return taken == buttons.end() ? buttons.size() - 1 : static_cast<std::size_t>(taken - buttons.begin());
}

void QtUserMessages::showError(const std::string& message) {
    QMessageBox box(QMessageBox::Warning, Title(), QString::fromStdString(message), QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace ui
