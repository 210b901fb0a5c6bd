#pragma once
// Reasons a decoder gives for a refused picture, built the way test tables write them, and
// the check that a picture is refused for exactly that reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "codec/decode_error.h"
#include "codec/decode_picture.h"

namespace codectest {

inline codec::DecodeError NotAPicture() { return {}; }
inline codec::DecodeError Damaged(const char* where) { return codec::DecodeError::Damaged(where); }
inline codec::DecodeError Unsupported(const char* which) { return codec::DecodeError::Unsupported(which); }
inline codec::DecodeError TooLarge(std::int64_t width, std::int64_t height, codec::DecodeError::Limit limit) {
    return {codec::DecodeError::Kind::TooLarge, "", width, height, limit};
}

// `bytes` decode to no picture, for the reason `expected`, field by field.
inline void ExpectRefused(std::span<const std::uint8_t> bytes, const codec::DecodeError& expected) {
    const codec::Decoded decoded = codec::DecodePicture(bytes);
    ASSERT_FALSE(decoded.ok());
    const codec::DecodeError& got = decoded.error();
    EXPECT_EQ(got.kind, expected.kind);
    EXPECT_EQ(got.where, expected.where);
    EXPECT_EQ(got.width, expected.width);
    EXPECT_EQ(got.height, expected.height);
    EXPECT_EQ(got.limit, expected.limit);
}

}  // namespace codectest
