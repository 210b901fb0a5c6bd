/*
 * Measures texts against the window's fixed control geometry, so that nothing in the layout has to
 * move. It widens a drop-down's open list to its widest entry, picks slider tick intervals that
 * divide the slider's range, and steps the window font down in half points until every caption
 * fits its box. CaptionRoomsOf and ValueLabelRoom collect the boxes. FontFittingCaptions tests
 * each candidate font through AllFit and Fits, building one QFontMetrics per font. Nothing here
 * keeps state: each call reads the widgets as they stand, so it belongs after their entries, texts
 * and geometry are set.
 */
#include "ui/legible_controls.h"

#include <QAbstractItemView>
#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <limits>

namespace ui {
namespace {

// Lines stack at the font's line height, and each line is measured on its own. For example, two
// lines at a line height of 16 need 32 pixels, so a 40-pixel room holds them and a 20-pixel room
// does not.
bool Fits(const QFontMetrics& metrics, const CaptionRoom& room) {
    const QStringList lines = room.text.split(QLatin1Char('\n'));
    if (lines.size() * metrics.height() > room.height) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return metrics.horizontalAdvance(line) <= room.width; });
}

// The metrics are built once per font, so every caption is measured with the same font. An empty
// list always fits.
bool AllFit(const QFont& font, const std::vector<CaptionRoom>& captions) {
    const QFontMetrics metrics(font);
    return std::all_of(captions.begin(), captions.end(), [&](const CaptionRoom& room) { return Fits(metrics, room); });
}

// The room beside a check box's or an option's indicator.
CaptionRoom BesideIndicator(const QAbstractButton& button, QStyle::PixelMetric indicator,
                            QStyle::PixelMetric spacing) {
    // The text's width is the button's width less the indicator and the gap after it, both taken
    // from the button's own style. For example, a 200-pixel check box with a 13-pixel indicator
    // and 4 pixels of spacing leaves 183 pixels.
    const QStyle* style = button.style();
    const int taken = style->pixelMetric(indicator, nullptr, &button) + style->pixelMetric(spacing, nullptr, &button);
    return {button.text(), button.width() - taken, button.height()};
}

}  // namespace

void WidenPopupToEntries(QComboBox& combo) {
    QAbstractItemView* list = combo.view();
    // The list's own sizeHintForColumn() counts only the rows it has laid out, none before it
    // opens. The delegate adds the style's padding around an entry's text, given the text's
    // own size as the entry's rectangle (as the list does when it lays the entry out).
    QStyleOptionViewItem option;
    // The option takes the list's font and metrics, so the text is measured as the open list will
    // draw it.
    option.initFrom(list);
    option.font = list->font();
    option.fontMetrics = list->fontMetrics();
    int widest = 0;
    for (int row = 0; row < combo.count(); ++row) {
        const QModelIndex index = combo.model()->index(row, combo.modelColumn(), combo.rootModelIndex());
        // The rectangle is exactly the text's size, so the delegate's hint comes out as the text
        // plus the style's padding.
        option.rect = QRect(0, 0, option.fontMetrics.horizontalAdvance(combo.itemText(row)), option.fontMetrics.height());
        widest = std::max(widest, list->itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    // The frame is counted on both sides of the list.
    widest += 2 * list->frameWidth();
    // With more entries than maxVisibleItems the list scrolls, and its scroll bar takes that much
    // width from the entries.
    if (combo.count() > combo.maxVisibleItems()) widest += combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    list->setMinimumWidth(widest);
}

int ReadableTickInterval(int minimum, int maximum, int length) {
    const long long range = static_cast<long long>(maximum) - minimum;
    // A range of zero, or one whose maximum lies below its minimum, gets a tick on every value.
    if (range <= 0) return 1;
    // A length below 1 counts as 1 pixel, so the division that follows never divides by zero.
    const long long pixels = std::max(length, 1);
    // This is a rounded-up division. With a range of 100 over 175 pixels, 8 × 100 / 175 is 4.57,
    // so needed is 5. The smallest divisor of 100 that is at least 5 is 5, which puts the marks
    // 8.75 pixels apart.
    const long long needed = (MinTickSpacing * range + pixels - 1) / pixels;
    // The divisors pair up around the square root: walking up to it finds them all.
    long long best = range;
    for (long long small = 1; small * small <= range; ++small) {
        if (range % small != 0) continue;
        for (const long long divisor : {small, range / small})
            if (divisor >= needed) best = std::min(best, divisor);
    }
    // The range is computed in 64 bits, since maximum minus minimum can exceed int. The result is
    // clamped back into int.
    return static_cast<int>(std::min<long long>(best, std::numeric_limits<int>::max()));
}

QFont FontFittingCaptions(QFont font, const std::vector<CaptionRoom>& captions) {
    // Qt reports a size of -1 points for a font whose size was set in pixels. Such a font is
    // returned as it is.
    if (font.pointSizeF() <= 0) return font;
    // The loop takes another step only while the next size stays at or above the floor. A 9-point
    // font tries 8.5, 8 and so on down to 7, then stops there even if something still does not
    // fit. A 7.2-point font never shrinks.
    while (!AllFit(font, captions) && font.pointSizeF() - 0.5 >= SmallestCaptionPoints)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

CaptionRoom ValueLabelRoom(const QLabel& label, const QString& widest) {
    // The gap is taken off both sides: a 25-pixel label leaves 19 pixels for its text.
    return {widest, label.width() - 2 * ValueLabelGap, label.height()};
}

std::vector<CaptionRoom> CaptionRoomsOf(const QWidget& window) {
    std::vector<CaptionRoom> rooms;
    // Only direct children are collected. Hidden labels are skipped: a hidden 0 × 0 label would
    // never fit, and it would drive the font down to its floor.
    for (const QLabel* label : window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (!label->isHidden()) rooms.push_back({label->text(), label->width(), label->height()});
    for (const QCheckBox* box : window.findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
        rooms.push_back(BesideIndicator(*box, QStyle::PM_IndicatorWidth, QStyle::PM_CheckBoxLabelSpacing));
    for (const QRadioButton* option : window.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        rooms.push_back(BesideIndicator(*option, QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_RadioButtonLabelSpacing));
    return rooms;
}

}  // namespace ui
