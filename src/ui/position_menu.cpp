#include "ui/position_menu.h"

#include <algorithm>
#include <limits>

namespace ui {
namespace {

int ToScreenCoordinate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

PositionMenu::PositionMenu(core::CanvasControl& control, core::CanvasView& view, QWidget* parent)
    : QMenu(parent) {
    const char* const captions[] = {"left", "center", "right", "top", "middle", "bottom"};
    for (int number = 0; number < 6; ++number) {
        if (number == static_cast<int>(core::PositionMenuItem::Top)) addSeparator();
        QAction* action = addAction(QString::fromLatin1(captions[number]));
        connect(action, &QAction::triggered, this, [&control, &view, number] {
            control.HandlePositionMenu(number);
            view.redraw();
        });
        items_.append(action);
    }
}

void PositionMenu::openAt(std::int64_t screenX, std::int64_t screenY) {
    popup(QPoint(ToScreenCoordinate(screenX), ToScreenCoordinate(screenY)));
}

QAction* PositionMenu::item(int number) const {
    if (number < 0 || number >= items_.size()) return nullptr;
    return items_[number];
}

}  // namespace ui
