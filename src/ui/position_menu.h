#pragma once
// The popup menu a right click on the main canvas opens: "left", "center", "right", a
// separator, "top", "middle", "bottom" — items 0 … 5 of core::PositionMenuItem. Built once and
// kept for the whole run. A choice puts the anchor point through
// CanvasControl::HandlePositionMenu and then asks the view for a redraw; a dismissal does
// nothing.

#include <QMenu>

#include <cstdint>

#include "core/canvas_control.h"

namespace ui {

class PositionMenu : public QMenu {
    Q_OBJECT

public:
    // control and view are not owned and must outlive the menu.
    PositionMenu(core::CanvasControl& control, core::CanvasView& view, QWidget* parent = nullptr);

    // Shows the menu with its top-left corner at this screen point and returns at once.
    // Points beyond the range of a screen coordinate are clamped to it.
    void openAt(std::int64_t screenX, std::int64_t screenY);

    // The action of item 0 … 5, or nullptr for any other number.
    QAction* item(int number) const;

private:
    QList<QAction*> items_;
};

}  // namespace ui
