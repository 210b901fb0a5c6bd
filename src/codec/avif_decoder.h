#pragma once
// AVIF decoding with libavif (and whichever AV1 decoder it was built with): the primary
// picture of a still file, or the first frame of a sequence, at any bit depth and chroma
// layout, reduced to 8 bits by libavif's conversion to RGB. Colour is converted with the
// file's matrix coefficients and otherwise taken as stored: a colour profile or transfer
// function in the file is not applied, as for JPEG pictures.
//
// The result is RGBA when the picture has an alpha plane, else RGB. The size the container
// states is checked against the pixel cap before any AV1 data is decoded, and libavif's
// own limits (its size and dimension limits, which it hands to the AV1 decoder) are set to
// the cap. On failure the reason (codec/decode_error.h): a damaged or cut-short container
// or AV1 data, a variant not read (no AV1 decoder, a feature libavif lacks), too large.

#include <cstdint>
#include <span>

#include "codec/decode_error.h"

namespace codec {

// True when the bytes start with an ISO media "ftyp" box whose major brand or one of whose
// compatible brands is "avif" or "avis".
bool LooksLikeAvif(std::span<const std::uint8_t> bytes);

Decoded DecodeAvif(std::span<const std::uint8_t> bytes);

}  // namespace codec
