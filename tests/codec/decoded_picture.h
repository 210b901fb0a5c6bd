#pragma once
// The picture a decoder gives for bytes that must decode; a refusal fails the test with
// its reason and gives an empty Image, so the checks after it fail without a crash.

#include <gtest/gtest.h>

#include <span>
#include <utility>

#include "codec/decode_picture.h"

namespace test_pictures {

inline const char* KindName(codec::DecodeError::Kind kind) {
    switch (kind) {
        case codec::DecodeError::Kind::NotAPicture: return "not a picture";
        case codec::DecodeError::Kind::Damaged: return "damaged";
        case codec::DecodeError::Kind::TooLarge: return "too large";
        case codec::DecodeError::Kind::Unsupported: return "variant not read";
    }
    return "?";
}

inline gfx::Image ImageOf(codec::Decoded decoded) {
    if (decoded) return std::move(decoded).value();
    ADD_FAILURE() << "refused: " << KindName(decoded.error().kind) << " " << decoded.error().where;
    return {};
}

inline gfx::Image DecodedPicture(std::span<const std::uint8_t> bytes) { return ImageOf(codec::DecodePicture(bytes)); }

}  // namespace test_pictures
