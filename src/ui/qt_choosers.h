#pragma once
// The real modal choosers: Qt's own file and colour dialogs behind io::FileChooser and
// core::ColourChooser. Qt's own dialogs (never the desktop's native ones) so that the
// program behaves the same on every desktop and can be driven in tests under Xvfb.
//
// The parent widget is not owned and may be null (the first picture is chosen before the
// main window exists); it can be set later. Paths come back in the file system's encoding.

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "core/look/colour_chooser.h"
#include "io/file_chooser.h"

class QWidget;

namespace ui {

// "Name|patterns|Name|patterns" (patterns separated by ";") as Qt's name filters
// "Name (patterns);;Name (patterns)" with the patterns separated by blanks. The pattern
// "*.*" stands for every file, also one without a dot in its name, and becomes "*". A
// trailing name without patterns is kept as a filter of its own name.
QString QtNameFilters(const std::string& filters);

// A packed Colour (red + green × 256 + blue × 65536; higher bytes ignored) and back.
QColor ToQColor(std::int64_t colour);
std::int64_t FromQColor(const QColor& colour);

class QtFileChooser : public io::FileChooser {
public:
    explicit QtFileChooser(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    std::string chooseOpenFile(const std::string& title, const std::string& preset,
                               const std::string& filters) override;
    std::string chooseFolder(const std::string& title, const std::string& preset) override;
    std::string chooseSaveFile(const std::string& title, const std::string& preset,
                               const std::string& filters) override;

private:
    QWidget* parent_;
};

class QtColourChooser : public core::ColourChooser {
public:
    explicit QtColourChooser(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    std::optional<std::int64_t> chooseColour(std::int64_t start) override;

private:
    QWidget* parent_;
};

}  // namespace ui
