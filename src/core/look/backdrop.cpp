#include "core/look/backdrop.h"

namespace core {
namespace {

// A Colour is three bytes; a hand-edited code may carry more, which no colour can hold.
std::int64_t LowThreeBytes(std::int64_t value) { return value & 0xFFFFFF; }

}  // namespace

Backdrop DecodeBackdrop(std::int64_t bText) {
    // NoBackdrop is itself ≥ 0, so it must be told apart before the sign.
    if (bText == NoBackdrop) return {BackdropMode::None, 0};
    if (bText >= 0) return {BackdropMode::Box, LowThreeBytes(bText)};
    return {BackdropMode::Outline, LowThreeBytes(~bText)};
}

std::int64_t EncodeBackdrop(BackdropMode mode, std::int64_t colour) {
    switch (mode) {
        case BackdropMode::None: return NoBackdrop;
        case BackdropMode::Box: return colour;
        case BackdropMode::Outline: return ~colour;
    }
    return NoBackdrop;
}

}  // namespace core
