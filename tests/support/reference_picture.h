#pragma once
// Drawn images compared with reference pictures kept in the repo as PNG files, so that a
// font or shaping library update that moves a pixel shows as a picture, not a bare number.
//
// CompareWithReference reads `reference` (RGB or RGBA, 8 bits, as the image's channels say)
// and compares it with `actual` pixel by pixel; a pixel matches when each channel is within
// one step (of 255) of the reference's, the rounding by which FreeType's coverage differs
// between 32- and 64-bit systems. On a mismatch it writes
// `<failures>/<reference stem>.actual.png` and `<reference stem>.difference.png` (the
// expected picture in dim grey, every differing pixel bright red) and names both in the
// message. With STAMPELLO_UPDATE_REFERENCES set in the environment it writes `actual` as
// the new reference instead and reports a match (scripts/update-references does this).

#include <filesystem>
#include <string>

#include "gfx/image.h"

namespace testing_support {

struct ReferenceComparison {
    bool matches = false;
    std::string message;  // empty on a match
};

ReferenceComparison CompareWithReference(const gfx::Image& actual, const std::filesystem::path& reference,
                                         const std::filesystem::path& failures);

}  // namespace testing_support
