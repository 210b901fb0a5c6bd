#pragma once
// Controls that read in full within the layout's fixed geometry, which never moves a control:
// drop-down lists whose open list shows every entry whole, slider tick marks spaced far enough
// apart to read as marks, and a window font small enough for every caption to fit its box.

#include <QFont>
#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QWidget;

namespace ui {

// Marks closer than this, in pixels, run together into a bar.
inline constexpr int MinTickSpacing = 8;
// The window font is never made smaller than this, in points.
inline constexpr double SmallestCaptionPoints = 7.0;
// A value label's text keeps this many pixels free on each side, clear of the slider's handle
// standing at the end of its range.
inline constexpr int ValueLabelGap = 3;

// Widens the open list of `combo` to its widest entry; it never gets narrower than the box.
// Call after the entries are added.
void WidenPopupToEntries(QComboBox& combo);

// The tick interval for a slider over minimum … maximum drawn `length` pixels long: the
// smallest divisor of the range (so that marks stand at both ends) whose marks lie at least
// MinTickSpacing pixels apart. 1 where every value has room; the whole range where no divisor
// does.
int ReadableTickInterval(int minimum, int maximum, int length);

// A text that must fit a box: every line within `width` pixels, all lines within `height`.
struct CaptionRoom {
    QString text;
    int width = 0;
    int height = 0;
};

// The largest font, at most `font`'s size and at least SmallestCaptionPoints (in half-point
// steps), in which every caption fits its room. `font` itself when they fit already, or when
// its size is not given in points.
QFont FontFittingCaptions(QFont font, const std::vector<CaptionRoom>& captions);

// The room of a value label for its widest value, `ValueLabelGap` kept free on each side.
CaptionRoom ValueLabelRoom(const QLabel& label, const QString& widest);

// The rooms of `window`'s shown static texts (each its own text in its whole box) and of its
// check boxes and options (the text beside the indicator).
std::vector<CaptionRoom> CaptionRoomsOf(const QWidget& window);

}  // namespace ui
