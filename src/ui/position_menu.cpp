/*
 * Builds the canvas's position menu from one caption per core::PositionMenuItems entry, in item
 * order, with each action calling `choose` with its number. openAt pops it up at screen
 * coordinates, and item() looks actions up by number.
 */
#include "ui/position_menu.h"

#include <algorithm>
#include <limits>

namespace ui {
namespace {

// Clamps a 64-bit coordinate into int range, so 3000000000 becomes 2147483647 rather than a
// wrapped value.
int ToScreenCoordinate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

PositionMenu::PositionMenu(std::function<void(int item)> choose, QWidget* parent) : QMenu(parent) {
    const char* const captions[core::PositionMenuItems] = {
        "left",   "center", "right", "top", "middle", "bottom", "Pick Text Colour Here", "Pick Box Colour Here",
        "Pick Outline Colour Here",
    };
    for (int number = 0; number < core::PositionMenuItems; ++number) {
        // Separators go before Top and before PickTextColour, splitting the captions into three
        // groups.
        if (number == static_cast<int>(core::PositionMenuItem::Top) ||
            number == static_cast<int>(core::PositionMenuItem::PickTextColour))
            addSeparator();
        QAction* action = addAction(QString::fromLatin1(captions[number]));
        // The lambda copies `choose` and `number`, so each action reports its own index.
        connect(action, &QAction::triggered, this, [choose, number] { choose(number); });
        items_.append(action);
    }
}


void PositionMenu::openAt(std::int64_t screenX, std::int64_t screenY) {
    popup(QPoint(ToScreenCoordinate(screenX), ToScreenCoordinate(screenY)));
}

QAction* PositionMenu::item(int number) const {
    // A number out of range gives nullptr.
    if (number < 0 || number >= items_.size()) return nullptr;
    return items_[number];
}

}  // namespace ui
