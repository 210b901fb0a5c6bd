#pragma once
// The backdrop behind the label is held in one signed integer (the bText field):
// exactly NoBackdrop means none, any other value ≥ 0 is a box of that colour, and a
// negative value is an outline whose colour is the bitwise complement (−1 − value).
// The colour is the low three bytes of that: a box code above 16777215 or an outline
// code below −16777216 (only a hand-edited file holds one) decodes to a colour that
// encodes back inside the window's range.

#include <cstdint>

#include "core/look/settings.h"

namespace core {

enum class BackdropMode { None, Box, Outline };

struct Backdrop {
    BackdropMode mode = BackdropMode::None;
    std::int64_t colour = 0;  // packed Colour, 0 … 16777215; 0 (black) for None
    bool operator==(const Backdrop&) const = default;
};

Backdrop DecodeBackdrop(std::int64_t bText);
std::int64_t EncodeBackdrop(BackdropMode mode, std::int64_t colour);

}  // namespace core
