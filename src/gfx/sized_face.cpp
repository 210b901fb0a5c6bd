/*
 * Builds and uses a font face at one pixel size. Make gives the shared FreeType face a size object
 * of its own and sets its pixel size. It then creates a HarfBuzz font scaled to 26.6 units and
 * derives the ascender, descender and a padded glyph box from the face's font-unit metrics. Render
 * makes that size active again before loading a glyph, and copies the rendered bitmap into grey
 * coverage bytes; has asks the HarfBuzz font for a nominal glyph.
 */
#include "gfx/sized_face.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gfx {
namespace {

// Ceiling of a / b for positive b and either sign of a: CeilDiv(7, 2) = 4 and CeilDiv(-7, 2) = -(7
// / 2) = -3, because integer division truncates toward zero, which is the ceiling only for
// negative a.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Floor for positive b: FloorDiv(-7, 2) = -((7 + 1) / 2) = -4, while FloorDiv(7, 2) = 3.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

void CopyBitmap(const FT_Bitmap& bitmap, GlyphBitmap& out) {
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* in = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* row = out.coverage.data() + static_cast<std::size_t>(y) * out.width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(row, in, static_cast<std::size_t>(out.width));
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Mono rows pack eight pixels a byte, most significant bit first: pixel x is bit 7 −
            // (x & 7) of byte x >> 3, widened to coverage 255 or 0.
            for (int x = 0; x < out.width; ++x) row[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
        // Other pixel modes (colour bitmaps) have no grey coverage: the glyph stays blank.
    }
}

}  // namespace

std::unique_ptr<SizedFace> SizedFace::Make(std::shared_ptr<FaceEntry> entry, int pixelSize) {
    std::unique_ptr<SizedFace> sized(new SizedFace(std::move(entry)));
    FT_Face face = sized->entry_->face.get();
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) return nullptr;
    // size_ holds the size object before the steps that can fail, so each return below drops it
    // along with sized.
    sized->size_.reset(size);
    if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return nullptr;
    sized->shapingFont_.reset(hb_font_create(sized->entry_->shapingFace.get()));
    // Scale in 26.6 so that shaped positions come out in 1/64 pixel.
    const int scale = pixelSize * 64;
    hb_font_set_scale(sized->shapingFont_.get(), scale, scale);

    const std::int64_t px = pixelSize;
    const std::int64_t em = face->units_per_EM;
    // Font units become pixels by px / units_per_EM, rounded outward: an ascender of 1900 at 16 px
    // with 2048 units is 14.84, so 15.
    sized->ascender_ = static_cast<int>(CeilDiv(std::int64_t{face->ascender} * px, em));
    // The descender is negative in font units below the baseline, so it is negated to count pixels
    // down, and clamped at 0. The glyph bounds below likewise negate y: yMax becomes the top edge
    // −yMax·px/em, each edge is rounded outward and widened by 2.
    sized->descender_ = static_cast<int>(std::max<std::int64_t>(0, CeilDiv(-std::int64_t{face->descender} * px, em)));
    // Rendered glyphs may stray a pixel beyond the scaled outline box.
    sized->glyphBounds_ = {FloorDiv(std::int64_t{face->bbox.xMin} * px, em) - 2,
                           -CeilDiv(std::int64_t{face->bbox.yMax} * px, em) - 2,
                           CeilDiv(std::int64_t{face->bbox.xMax} * px, em) + 2,
                           -FloorDiv(std::int64_t{face->bbox.yMin} * px, em) + 2};
    return sized;
}

bool SizedFace::has(char32_t character) const {
    hb_codepoint_t index = 0;
    // A character the face lacks either fails the lookup or maps to glyph 0, the missing-glyph
    // placeholder; both count as absent.
    return hb_font_get_nominal_glyph(shapingFont_.get(), character, &index) && index != 0;
}

GlyphBitmap SizedFace::Render(std::uint32_t index) const {
    GlyphBitmap rendered;
    FT_Face face = entry_->face.get();
    // The face is shared by fonts of other sizes: this one's size is made active first.
    FT_Activate_Size(size_.get());
    // FT_LOAD_NO_BITMAP makes FreeType render the outline instead of using an embedded bitmap. If
    // loading or rendering fails, the default-constructed GlyphBitmap is returned blank.
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        CopyBitmap(face->glyph->bitmap, rendered);
        rendered.left = face->glyph->bitmap_left;
        // bitmap_top counts up from the baseline, so it is negated for y-down coordinates;
        // bitmap_left is already the offset right of the origin.
        rendered.top = -face->glyph->bitmap_top;
    }
    return rendered;
}

}  // namespace gfx
