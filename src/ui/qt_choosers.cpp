/*
 * Converts the program's filter strings and packed colours to Qt's forms and runs Qt's own file
 * and colour dialogs behind the chooser interfaces. The open and save choosers share one dialog
 * routine that differs only in its accept mode, while the folder chooser builds its own
 * directory-only dialog. Each chooser returns an empty string, or no colour, when the user
 * cancels.
 */
#include "ui/qt_choosers.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QStringList>

#include "gfx/colour.h"

namespace ui {

namespace {

// "*.*" means every file; Qt's pattern of that spelling needs a dot in the name.
QString QtPattern(const QString& pattern) {
    return pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
}

}  // namespace

QString QtNameFilters(const std::string& filters) {
    const QStringList parts = QString::fromStdString(filters).split(QLatin1Char('|'));
    QStringList named;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        if (i + 1 < parts.size()) {
            QStringList patterns;
            for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'))) patterns << QtPattern(pattern);
            named << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
        } else if (!parts[i].isEmpty()) {
            named << parts[i];
        }
    }
    return named.join(QStringLiteral(";;"));
}

// QColor's three-channel constructor leaves the colour fully opaque, whatever the packed value's
// higher bytes hold.
QColor ToQColor(std::int64_t colour) {
    const gfx::Rgba rgb = gfx::UnpackColour(colour);
    return QColor(rgb.r, rgb.g, rgb.b);
}

std::int64_t FromQColor(const QColor& colour) {
    // QColor's channels are 0 … 255 already.
    return gfx::PackColour(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                           static_cast<std::uint8_t>(colour.blue()));
}

namespace {

std::string RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const std::string& title,
                          const std::string& preset, const std::string& filters) {
    QFileDialog dialog(parent, QString::fromStdString(title));
    // With DontConfirmOverwrite, Qt does not ask before an existing file is chosen for saving.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    // The chosen file need not exist in either mode; only its folder must.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The joined filter text is split back into the list form that setNameFilters takes.
    dialog.setNameFilters(QtNameFilters(filters).split(QStringLiteral(";;")));
    // decodeName here and encodeName below convert between the file system's local encoding and
    // QString, so paths keep that encoding both ways.
    if (!preset.empty()) dialog.selectFile(QFile::decodeName(preset.c_str()));
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no selection is reported the same way as a cancel, with an empty
    // path.
    if (chosen.isEmpty()) return {};
    return QFile::encodeName(chosen.first()).toStdString();
}

}  // namespace

std::string QtFileChooser::chooseOpenFile(const std::string& title, const std::string& preset,
                                          const std::string& filters) {
    return RunFileDialog(parent_, QFileDialog::AcceptOpen, title, preset, filters);
}

std::string QtFileChooser::chooseSaveFile(const std::string& title, const std::string& preset,
                                          const std::string& filters) {
    return RunFileDialog(parent_, QFileDialog::AcceptSave, title, preset, filters);
}

std::string QtFileChooser::chooseFolder(const std::string& title, const std::string& preset) {
    QFileDialog dialog(parent_, QString::fromStdString(title));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    // For folders, the preset sets the starting directory instead of preselecting an entry.
    if (!preset.empty()) dialog.setDirectory(QFile::decodeName(preset.c_str()));
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return {};
    return QFile::encodeName(chosen.first()).toStdString();
}

std::optional<std::int64_t> QtColourChooser::chooseColour(std::int64_t start) {
    const QColor chosen = QColorDialog::getColor(ToQColor(start), parent_, QString(),
                                                 QColorDialog::DontUseNativeDialog);
    // getColor returns an invalid colour when the dialog is cancelled.
    if (!chosen.isValid()) return std::nullopt;
    return FromQColor(chosen);
}

}  // namespace ui
