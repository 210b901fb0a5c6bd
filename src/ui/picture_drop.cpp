/*
 * Turns a drop on the window into a picture load. The constructor makes the window accept drops
 * and filters drag events on it and on each child that already accepts drops. eventFilter takes
 * the drags and routes drops to drop(), which loads a single local file into studio_.picture and
 * refits the window. A drop of the wrong kind is answered on the status line; a file that holds no
 * picture is named there by its file name, while other load failures get an error message.
 */
#include "ui/picture_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <string>

#include "io/base_picture_loader.h"
#include "ui/main_window.h"

namespace ui {

PictureDrop::PictureDrop(MainWindow& window, Studio& studio, core::UserMessages& messages)
    : QObject(&window), window_(window), studio_(studio), messages_(messages) {
    window_.setAcceptDrops(true);
    // Only children that accept drops when this object is made get the filter; controls made later
    // are not watched.
    window_.installEventFilter(this);
    // The text fields take dropped text as their own; files are the window's there too.
    for (QWidget* control : window_.findChildren<QWidget*>())
        if (control->acceptDrops()) control->installEventFilter(this);
}

bool PictureDrop::eventFilter(QObject* watched, QEvent* event) {
    const bool dragEvent =
        event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop;
    if (!dragEvent) return false;
    // On a control, a drag without URLs returns false so the control handles it itself, as with
    // text dropped into a field; on the window every drag is handled here.
    if (watched != &window_) {
        const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
        if (data == nullptr || !data->hasUrls()) return false;
    }
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Every drag is taken, so that a drop of the wrong thing can be told.
            static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* dropped = static_cast<QDropEvent*>(event);
            // A drop without data is ignored but still consumed, so its target never sees it.
            if (dropped->mimeData() == nullptr) {
                dropped->ignore();
                return true;
            }
            dropped->acceptProposedAction();
            drop(*dropped->mimeData());
            return true;
        }
        default: return false;
    }
}

void PictureDrop::drop(const QMimeData& data) {
    // Data without URLs gives an empty list, which ends in the "Only a picture file" line below.
    const QList<QUrl> urls = data.hasUrls() ? data.urls() : QList<QUrl>();
    if (urls.size() > 1) {
        window_.showStatus("Drop one picture at a time: " + std::to_string(urls.size()) + " files were dropped.");
        return;
    }
    if (urls.isEmpty() || !urls.front().isLocalFile()) {
        window_.showStatus("Only a picture file can be dropped here.");
        return;
    }
    const io::PictureLoad load = io::LoadBasePictureFile(studio_.picture, urls.front().toLocalFile().toStdString(),
                                                          studio_.pictureReadWatch);
    if (load.result == io::PictureLoad::Result::Refused && load.refusal.kind == codec::DecodeError::Kind::NotAPicture) {
        // A file dropped by mistake is worth a line, not a dialog; its name is enough there.
        io::PictureLoad named = load;
        // Keeps only the file name, so "a/b/notes.txt" becomes "notes.txt".
        named.path = std::filesystem::path(load.path).filename().string();
        window_.showStatus(io::PictureLoadFailureText(named));
        return;
    }
    if (load.failed()) {
        messages_.showError(io::PictureLoadFailureText(load));
        return;
    }
    // A successful load clears any earlier status line before the window is fitted to the new
    // picture.
    window_.showStatus({});
    window_.RefitWindow();
}

}  // namespace ui
