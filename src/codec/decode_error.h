#pragma once
// Why a decoder refused a picture. Decoders return base::Result<gfx::Image, DecodeError>;
// core words the reason for the user (core/words/picture_refusal_words.h), so the window and the
// command line say it the same way.
//
//   NotAPicture  — no signature of a format this program reads.
//   Damaged      — `where` names the part found damaged, with its format: "PNG chunk IDAT",
//                  "BMP palette", "JPEG image data".
//   TooLarge     — `width` × `height` is the size the picture claims; `limit` says which
//                  cap of codec/pixel_limits.h it passes.
//   Unsupported  — a sound picture of a variant this program does not read; `where` names
//                  it: "BMP compression JPEG", "BMP pixels of 7 bits".

#include <cstdint>
#include <string>

#include "base/result.h"
#include "gfx/image.h"

namespace codec {

struct DecodeError {
    enum class Kind { NotAPicture, Damaged, TooLarge, Unsupported };
    enum class Limit { None, Side, Pixels };

    Kind kind = Kind::NotAPicture;
    std::string where;
    std::int64_t width = 0;
    std::int64_t height = 0;
    Limit limit = Limit::None;

    static DecodeError Damaged(std::string where) { return {Kind::Damaged, std::move(where), 0, 0, Limit::None}; }
    static DecodeError Unsupported(std::string which) { return {Kind::Unsupported, std::move(which), 0, 0, Limit::None}; }
};

using Decoded = base::Result<gfx::Image, DecodeError>;

}  // namespace codec
