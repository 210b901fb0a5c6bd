#pragma once
// The real questions and failure messages: Qt's message boxes behind core::UserMessages,
// titled "Stampello". The parent widget is not owned and may be null (a picture that
// cannot be read at start-up is reported before the main window exists); it can be set
// later.

#include <string>

#include "core/words/user_messages.h"

class QWidget;

namespace ui {

class QtUserMessages : public core::UserMessages {
public:
    explicit QtUserMessages(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    bool confirm(const std::string& question, const std::string& accept, const std::string& cancel) override;
    std::size_t choose(const std::string& question, const std::vector<std::string>& choices) override;
    void showError(const std::string& message) override;

private:
    QWidget* parent_;
};

}  // namespace ui
