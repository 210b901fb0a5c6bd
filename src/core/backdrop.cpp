#include "core/backdrop.h"

namespace core {

Backdrop DecodeBackdrop(std::int64_t bText) {
    // NoBackdrop is itself ≥ 0, so it must be told apart before the sign.
    if (bText == NoBackdrop) return {BackdropMode::None, 0};
    if (bText >= 0) return {BackdropMode::Box, bText};
    return {BackdropMode::Outline, ~bText};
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
