/*
 * Builds the "Write into" row as children of the window and keeps the chosen folder in folder_,
 * with the field's text following it through setFolder. The Change button pops up a menu whose two
 * actions either clear the folder or ask the file chooser for one. chooseAnother is also what
 * confirmFolder falls back to when a folder is refused. outputBaseFor joins the folder with a
 * picture's base through core::OutputBaseIn. confirmFolder loops, checking the folder of the base
 * again each time, until it passes or the user cancels.
 */
#include "ui/output_folder_choice.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <filesystem>

#include "core/series/output_folder.h"
#include "core/series/series_course.h"

namespace ui {
namespace {

// What the field says while the series goes beside its picture.
constexpr char BesideThePicture[] = "Beside the picture";

// The row: the caption, the field and the button, left to right.
constexpr int CaptionX = 10;
// The caption ends where the field begins (10 + 55 = 65), and the button starts 5 pixels after the
// field ends (65 + 130 = 195, button at 200), so the row spans x = 10 to 260.
constexpr int CaptionWidth = 55;
constexpr int FieldX = 65;
constexpr int FieldWidth = 130;
constexpr int ButtonX = 200;
constexpr int ButtonWidth = 60;
constexpr int RowHeight = 20;
// The gap between the row's bottom edge and the y given to placeAbove.
constexpr int AboveButtons = 10;

// A read-only field that, without the focus, draws a text too long for it shortened in its
// middle; its text stays whole for the keyboard and for assistive technology.
class FolderField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // With the focus, the stock painting shows the whole text for editing. Without it, the style
    // draws only the frame, and the text is drawn over it, elided in the middle to fit the
    // contents rectangle narrowed by 2 pixels on each side.
    void paintEvent(QPaintEvent* event) override {
        if (hasFocus()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionFrame option;
        initStyleOption(&option);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
        const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).adjusted(2, 0, -2, 0);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
    }
};

}  // namespace

OutputFolderChoice::OutputFolderChoice(QWidget& window, io::FileChooser& files, core::UserMessages& messages)
    : QObject(&window), messages_(messages), files_(files) {
    caption_ = new QLabel(QStringLiteral("Write into"), &window);
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field_ = new FolderField(&window);
    field_->setObjectName(QStringLiteral("OutputFolderField"));
    field_->setReadOnly(true);
    caption_->setBuddy(field_);
    button_ = new QPushButton(QStringLiteral("&Change"), &window);
    button_->setObjectName(QStringLiteral("OutputFolderButton"));
    menu_ = new QMenu(&window);
    menu_->setObjectName(QStringLiteral("OutputFolderMenu"));
    // Both actions are parented to the menu, and their slots are bound to this object. "Another
    // Folder…" opens the chooser at the current folder, which is empty while the series goes
    // beside the picture.
    menu_->addAction(QStringLiteral("&Beside the Picture"), this, [this] { setFolder({}); });
    menu_->addAction(QStringLiteral("&Another Folder…"), this, [this] { chooseAnother(folder_); });
    // The menu opens at the button's lower-left corner, mapped to screen coordinates.
    connect(button_, &QPushButton::clicked, this,
            [this] { menu_->popup(button_->mapToGlobal(QPoint(0, button_->height()))); });
    // Starts beside the picture, so the field shows that caption rather than an empty text.
    setFolder({});
}

void OutputFolderChoice::setFolder(const std::string& folder) {
    folder_ = folder;
    field_->setText(folder_.empty() ? QString::fromLatin1(BesideThePicture) : QString::fromStdString(folder_));
    // Cursor at 0 keeps the start of the path in view whenever the field draws the text itself,
    // that is, while it has the focus.
    field_->setCursorPosition(0);
    field_->update();
}

bool OutputFolderChoice::chooseAnother(const std::string& preset) {
    const std::string chosen = files_.chooseFolder(core::AnotherFolderChoice, preset);
    // An empty answer from the chooser counts as a cancel and leaves folder_ and the field as they
    // were.
    if (chosen.empty()) return false;
    setFolder(chosen);
    return true;
}

std::string OutputFolderChoice::outputBaseFor(const std::string& pictureBase) const {
    return core::OutputBaseIn(folder_, pictureBase);
}

bool OutputFolderChoice::confirmFolder(std::string& outputBase) {
    for (;;) {
        const std::filesystem::path base(outputBase);
        const std::string folder = base.parent_path().string();
        // A base with no directory part, such as "pic", has an empty parent, so the working
        // directory "." is checked instead.
        const std::optional<std::string> why = core::WhyFolderRefuses(folder.empty() ? "." : folder);
        if (!why) return true;
        // Choice 0 is AnotherFolderChoice; Cancel, or any other answer, stops without changing
        // outputBase.
        if (messages_.choose(*why + " Nothing was written.", {core::AnotherFolderChoice, "Cancel"}) != 0) return false;
        if (!chooseAnother(folder)) return false;
        // The old base is handed to OutputBaseIn with the newly chosen folder, and the loop then
        // checks the result's folder again, so a refused choice is asked about once more.
        outputBase = outputBaseFor(outputBase);
    }
}

void OutputFolderChoice::placeAbove(int buttonY) {
    // With "Create" at y = 700, the row's top is 700 − 10 − 20 = 670, so its bottom edge sits 10
    // pixels above the button.
    const int y = buttonY - AboveButtons - RowHeight;
    caption_->setGeometry(CaptionX, y, CaptionWidth, RowHeight);
    field_->setGeometry(FieldX, y, FieldWidth, RowHeight);
    button_->setGeometry(ButtonX, y, ButtonWidth, RowHeight);
}

// Read from the field, whose top placeAbove sets to the row's y.
int OutputFolderChoice::top() const { return field_->y(); }

}  // namespace ui
