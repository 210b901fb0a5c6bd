#pragma once
// One shared face at one pixel size: what a font shapes and renders with, for its own face
// and for each face standing in for it. Internal to gfx.
//
// A face file is opened once (face_store.h); each sized face holds a FreeType size object
// of its own on it and makes it the face's active size before rendering, so fonts of
// several sizes share one face. Units: pixels, y down from the baseline; shaping positions
// in 26.6 fixed point. Not thread-safe: used from the thread that draws with the store.

#include <cstdint>
#include <memory>

#include "gfx/face_store.h"
#include "gfx/font.h"
#include "gfx/rect.h"

namespace gfx {

class SizedFace {
public:
    // `entry` at `pixelSize` (1 … MaxFontPixels); null when FreeType or HarfBuzz cannot set
    // it up.
    static std::unique_ptr<SizedFace> Make(std::shared_ptr<FaceEntry> entry, int pixelSize);

    const FaceEntry& entry() const { return *entry_; }
    const std::shared_ptr<FaceEntry>& sharedEntry() const { return entry_; }
    hb_font_t* shapingFont() const { return shapingFont_.get(); }

    int ascender() const { return ascender_; }    // pixels above the baseline
    int descender() const { return descender_; }  // pixels below the baseline (≥ 0)
    // Every glyph's extent around its origin, y down, a margin included.
    const Rect& glyphBounds() const { return glyphBounds_; }

    // True when the face has a glyph of its own for `character`.
    bool has(char32_t character) const;
    // Glyph `index` rendered as grey-scale coverage; blank when FreeType cannot render it.
    GlyphBitmap Render(std::uint32_t index) const;

private:
    explicit SizedFace(std::shared_ptr<FaceEntry> entry) : entry_(std::move(entry)) {}

    std::shared_ptr<FaceEntry> entry_;
    handles::FreeTypeSize size_;
    handles::HarfBuzzFont shapingFont_;
    int ascender_ = 0;
    int descender_ = 0;
    Rect glyphBounds_;
};

}  // namespace gfx
