#include "gfx/reduced_view.h"

#include <algorithm>
#include <cstring>

#include "gfx/scale.h"

namespace gfx {
namespace {

// Bytes compared at once while looking for the first and last difference in a row.
constexpr std::size_t Word = sizeof(std::uint64_t);

std::uint64_t LoadWord(const std::uint8_t* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, Word);
    return word;
}

// The index of the first byte before `limit` where the rows differ; `limit` when none does.
std::size_t FirstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit) {
    std::size_t i = 0;
    while (i + Word <= limit && LoadWord(a + i) == LoadWord(b + i)) i += Word;
    while (i < limit && a[i] == b[i]) ++i;
    return i;
}

// One past the index of the last byte at or after `floor` where the rows differ, among the
// first `length`; `floor` when none does.
std::size_t LastDifferenceEnd(const std::uint8_t* a, const std::uint8_t* b, std::size_t length,
                              std::size_t floor) {
    std::size_t end = length;
    while (end >= floor + Word && LoadWord(a + end - Word) == LoadWord(b + end - Word)) end -= Word;
    while (end > floor && a[end - 1] == b[end - 1]) --end;
    return end;
}

bool RowsEqual(const Image& a, const Image& b, int y) {
    return std::memcmp(a.row(y), b.row(y), a.stride()) == 0;
}

// View pixels [first, end) whose source spans, of `source` pixels shown as `view`, meet the
// source pixels [begin, stop).
std::int64_t FirstViewPixel(std::int64_t begin, std::int64_t view, std::int64_t source) {
    return begin * view / source;
}
std::int64_t ViewPixelsEnd(std::int64_t stop, std::int64_t view, std::int64_t source) {
    return (stop * view + source - 1) / source;
}

}  // namespace

Rect ChangedArea(const Image& a, const Image& b) {
    const int height = a.height();
    int top = 0;
    while (top < height && RowsEqual(a, b, top)) ++top;
    if (top == height) return {};
    int bottom = height;
    while (bottom > top + 1 && RowsEqual(a, b, bottom - 1)) --bottom;

    // Within those rows, the columns: each row only needs searching beyond what the rows
    // before it already cover.
    const std::size_t length = a.stride();
    std::size_t left = length;
    std::size_t right = 0;
    for (int y = top; y < bottom; ++y) {
        left = FirstDifference(a.row(y), b.row(y), left);
        right = LastDifferenceEnd(a.row(y), b.row(y), length, right);
    }
    const std::size_t channels = static_cast<std::size_t>(a.channels());
    return {static_cast<std::int64_t>(left / channels), top,
            static_cast<std::int64_t>((right + channels - 1) / channels), bottom};
}

const Image& ReducedView::update(const Image& frame, int width, int height) {
    if (frame.empty() || width < 1 || height < 1 || width > frame.width() || height > frame.height()) {
        frame_ = Image();
        view_ = Image();
        return view_;
    }
    const bool sameFrameSize = frame_.width() == frame.width() && frame_.height() == frame.height() &&
                               frame_.channels() == frame.channels();
    if (!sameFrameSize || view_.width() != width || view_.height() != height) {
        frame_ = frame;
        view_ = Image(width, height, 3);
        DrawPictureScaled(view_, frame, 0, 0, width, height);
        return view_;
    }

    const Rect changed = ChangedArea(frame_, frame);
    if (changed.empty()) return view_;
    const std::size_t channels = static_cast<std::size_t>(frame.channels());
    const std::size_t offset = static_cast<std::size_t>(changed.x0) * channels;
    const std::size_t bytes = static_cast<std::size_t>(changed.width()) * channels;
    for (auto y = static_cast<int>(changed.y0); y < changed.y1; ++y)
        std::memcpy(frame_.row(y) + offset, frame.row(y) + offset, bytes);

    const Rect stale{FirstViewPixel(changed.x0, width, frame.width()),
                     FirstViewPixel(changed.y0, height, frame.height()),
                     ViewPixelsEnd(changed.x1, width, frame.width()),
                     ViewPixelsEnd(changed.y1, height, frame.height())};
    DrawPictureScaled(view_, frame, 0, 0, width, height, stale);
    return view_;
}

}  // namespace gfx
