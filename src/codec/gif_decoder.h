#pragma once
// GIF decoding with giflib: the first image of the file, drawn on the logical screen the
// file declares (grown to hold the image where the image reaches past it). Only the first
// image is read, record by record; the rest of the file is never looked at, so a file of
// a million frames costs what its first frame costs.
//
// The result is RGBA when the first image has a transparent colour (its graphic control
// extension) or leaves part of the screen uncovered (transparent there), else RGB. Indices
// past the colour table give opaque black; interlaced images are read whole. The sizes of
// the screen and the image are checked against the pixel cap before anything else is
// read. On failure the reason (codec/decode_error.h): damage or data that ends early, an
// image without any colour table, too large.

#include <cstdint>
#include <span>

#include "codec/decode_error.h"

namespace codec {

// True when the bytes start with "GIF87a" or "GIF89a".
bool LooksLikeGif(std::span<const std::uint8_t> bytes);

Decoded DecodeGif(std::span<const std::uint8_t> bytes);

}  // namespace codec
