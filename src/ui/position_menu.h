#pragma once
// The popup menu a right click on the main canvas opens: "left", "center", "right", a
// separator, "top", "middle", "bottom", a separator, "Pick Text Colour Here", "Pick Box
// Colour Here", "Pick Outline Colour Here" — items 0 … 8 of core::PositionMenuItem. The picks
// do what shift-, ctrl- and alt-click do, at the point where the menu was opened; they are
// there because a desktop's window manager often takes Alt+click for itself. Built once and
// kept for the whole run. A choice hands its item number to the menu's owner; a dismissal
// does nothing.

#include <QMenu>

#include <cstdint>
#include <functional>

#include "core/view/canvas_control.h"

namespace ui {

class PositionMenu : public QMenu {
    Q_OBJECT

public:
    // `choose` is called with the item number of each choice.
    explicit PositionMenu(std::function<void(int item)> choose, QWidget* parent = nullptr);

    // Shows the menu with its top-left corner at this screen point and returns at once.
    // Points beyond the range of a screen coordinate are clamped to it.
    void openAt(std::int64_t screenX, std::int64_t screenY);

    // The action of item 0 … 8, or nullptr for any other number.
    QAction* item(int number) const;

private:
    QList<QAction*> items_;
};

}  // namespace ui
