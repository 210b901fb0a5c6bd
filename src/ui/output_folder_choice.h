#pragma once
// The "Write into" row of the window's series area, right above "Create": where the series
// goes. Beside the picture by default; another folder once the user chooses one, kept for the
// rest of the session (never in the settings file). The row is a caption, a field that shows
// the folder, and a "Change" button whose menu offers "Beside the Picture" and "Another
// Folder…".
//
// The field holds the whole path as its text, so the keyboard (Tab, then the arrow keys) and
// assistive technology reach all of it; while it lacks the focus it draws a path too long for
// it shortened in the middle, so both ends show.
//
// Its widgets are children of the window: the caption, "OutputFolderField" (its buddy),
// "OutputFolderButton" and the menu "OutputFolderMenu". The window, the chooser and the
// messages are not owned and must outlive the choice.

#include <QObject>

#include <string>

#include "core/words/user_messages.h"
#include "io/file_chooser.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace ui {

class OutputFolderChoice : public QObject {
public:
    OutputFolderChoice(QWidget& window, io::FileChooser& files, core::UserMessages& messages);

    // The folder chosen; empty: beside the picture.
    const std::string& folder() const { return folder_; }
    // Into `folder` from now on, or beside the picture again when it is empty; the field shows it.
    void setFolder(const std::string& folder);
    // Asks for another folder, the chooser opening in `preset`; true when one was chosen, which
    // is then the folder.
    bool chooseAnother(const std::string& preset);

    // Where a series of `pictureBase` (core::OutputBase of its picture) goes now.
    std::string outputBaseFor(const std::string& pictureBase) const;
    // Before anything is written: where the folder of `outputBase` has gone or may not be
    // written to, says so and offers another folder; `outputBase` then moves there. False when
    // the user cancels.
    bool confirmFolder(std::string& outputBase);

    // Stands the row 10 pixels above `buttonY` (the y of "Create"), 20 pixels high.
    void placeAbove(int buttonY);
    // The row's top edge.
    int top() const;

private:
    core::UserMessages& messages_;
    io::FileChooser& files_;
    std::string folder_;
    QLabel* caption_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPushButton* button_ = nullptr;
    QMenu* menu_ = nullptr;
};

}  // namespace ui
