#include "gfx/font.h"

#include <hb-ft.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/font_handles.h"
#include "gfx/font_match.h"

namespace gfx {

// The FreeType library and fontconfig configuration every face depends on.
struct FontEngine::Libraries {
    handles::FreeTypeLibrary freetype;
    handles::FontconfigConfig fontconfig;
};

// One opened face file, shared by every font made from it (each with its own size).
struct FaceEntry {
    std::shared_ptr<const void> libraries;  // keeps the FreeType library alive; destroyed last
    handles::FreeTypeFace face;
    handles::HarfBuzzFace shapingFace;
};

struct Font::Shaper {
    handles::FreeTypeSize size;
    handles::HarfBuzzFont font;
    handles::HarfBuzzBuffer buffer;
};

namespace {

constexpr std::size_t GlyphCacheBudget = 64u << 20;  // bytes of coverage kept per font

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Whole pixels from 26.6 fixed point, rounding halves up.
std::int64_t RoundFixed(std::int64_t fixed) {
    return FloorDiv(SaturatingAdd(fixed, 32), 64);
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
            for (int x = 0; x < out.width; ++x) row[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
        // Other pixel modes (colour bitmaps) have no grey coverage: the glyph stays blank.
    }
}

}  // namespace

int PixelSizeForPoints(std::int64_t points, double dpi) {
    if (!(dpi > 0.0 && dpi <= 2400.0)) dpi = DefaultDpi;
    const std::int64_t clamped = std::clamp<std::int64_t>(points, 0, MaxFontPoints);
    const auto pixels = static_cast<int>(std::lround(static_cast<double>(clamped) * dpi / 72.0));
    return std::min(pixels, MaxFontPixels);
}

Font::Font(std::shared_ptr<FaceEntry> face, int pixelSize)
    : face_(std::move(face)), pixelSize_(std::max(0, std::min(pixelSize, MaxFontPixels))) {}

Font::~Font() = default;

bool Font::ready() const { return shaper_ != nullptr; }

hb_buffer_t* Font::shape(std::string_view utf8) {
    hb_buffer_t* buffer = shaper_->buffer.get();
    // A redraw measures and draws the same label several times; it is shaped once.
    if (shapedValid_ && utf8 == shapedText_) return buffer;
    shapedText_.assign(utf8);
    shapedValid_ = true;
    hb_buffer_reset(buffer);
    // Invalid UTF-8 sequences come out as replacement glyphs; nothing is read past the end.
    const auto length = static_cast<int>(std::min<std::size_t>(utf8.size(), INT32_MAX));
    hb_buffer_add_utf8(buffer, utf8.data(), length, 0, length);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(shaper_->font.get(), buffer, nullptr, 0);
    return buffer;
}

TextSize Font::measure(std::string_view utf8) {
    if (utf8.empty() || !ready()) return {};
    hb_buffer_t* buffer = shape(utf8);
    unsigned count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::int64_t advance = 0;
    for (unsigned i = 0; i < count; ++i) advance = SaturatingAdd(advance, positions[i].x_advance);
    return {std::max<std::int64_t>(0, RoundFixed(advance)), std::int64_t{ascender_} + descender_};
}

void Font::forEachGlyph(std::string_view utf8, const Rect& clip, const GlyphSink& draw) {
    if (utf8.empty() || !ready() || clip.empty()) return;
    hb_buffer_t* buffer = shape(utf8);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    GlyphBitmap scratch;
    std::int64_t pen = 0;  // 26.6
    for (unsigned i = 0; i < count; ++i) {
        const std::int64_t originX = RoundFixed(SaturatingAdd(pen, positions[i].x_offset));
        const std::int64_t originY = ascender_ - RoundFixed(positions[i].y_offset);
        pen = SaturatingAdd(pen, positions[i].x_advance);
        const Rect reach{SaturatingAdd(originX, glyphBounds_.x0), originY + glyphBounds_.y0,
                         SaturatingAdd(originX, glyphBounds_.x1), originY + glyphBounds_.y1};
        if (reach.intersect(clip).empty()) continue;
        const GlyphBitmap& bitmap = glyph(infos[i].codepoint, scratch);
        if (bitmap.width == 0 || bitmap.height == 0) continue;
        draw(SaturatingAdd(originX, bitmap.left), originY + bitmap.top, bitmap);
    }
}

const GlyphBitmap& Font::glyph(std::uint32_t index, GlyphBitmap& scratch) {
    if (const auto found = glyphs_.find(index); found != glyphs_.end()) return found->second;
    GlyphBitmap rendered;
    FT_Face face = face_->face.get();
    FT_Activate_Size(shaper_->size.get());
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        CopyBitmap(face->glyph->bitmap, rendered);
        rendered.left = face->glyph->bitmap_left;
        rendered.top = -face->glyph->bitmap_top;
    }
    // A glyph larger than the whole budget is drawn without being kept. Otherwise a full
    // cache starts afresh: every bitmap handed out earlier has been drawn already.
    if (rendered.coverage.size() > GlyphCacheBudget) {
        scratch = std::move(rendered);
        return scratch;
    }
    if (cachedBytes_ + rendered.coverage.size() > GlyphCacheBudget) {
        glyphs_.clear();
        cachedBytes_ = 0;
    }
    cachedBytes_ += rendered.coverage.size();
    return glyphs_.emplace(index, std::move(rendered)).first->second;
}

FontEngine::FontEngine() : libraries_(std::make_shared<Libraries>()) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) libraries_->freetype.reset(library);
    // The process's own configuration, which the font list reads too: loading a second one
    // would scan every installed font again.
    libraries_->fontconfig.reset(FcConfigReference(nullptr));
}

FontEngine::~FontEngine() = default;

std::shared_ptr<FaceEntry> FontEngine::openFace(std::string_view faceName) {
    if (const auto known = facesByName_.find(faceName); known != facesByName_.end()) return known->second;
    if (!libraries_->freetype || !libraries_->fontconfig) return nullptr;

    const std::string name(faceName);
    const handles::FontconfigPattern match = MatchLabelFace(libraries_->fontconfig.get(), faceName);
    FcChar8* file = nullptr;
    int index = 0;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);

    std::pair<std::string, int> fileKey{reinterpret_cast<const char*>(file), index};
    std::shared_ptr<FaceEntry> entry;
    if (const auto open = facesByFile_.find(fileKey); open != facesByFile_.end()) {
        entry = open->second;
    } else {
        FT_Face face = nullptr;
        if (FT_New_Face(libraries_->freetype.get(), fileKey.first.c_str(), index, &face) != 0) return nullptr;
        entry = std::make_shared<FaceEntry>();
        entry->libraries = libraries_;
        entry->face.reset(face);
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
        entry->shapingFace.reset(hb_ft_face_create_referenced(face));
        facesByFile_.emplace(fileKey, entry);
    }
    facesByName_.emplace(name, entry);
    return entry;
}

std::shared_ptr<Font> FontEngine::makeFont(std::string_view faceName, int pixelSize) {
    const std::shared_ptr<FaceEntry> entry = openFace(faceName);
    if (!entry) return nullptr;
    std::shared_ptr<Font> font(new Font(entry, pixelSize));
    if (font->pixelSize_ == 0) return font;  // no size: measures and draws nothing

    FT_Face face = entry->face.get();
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) return nullptr;
    auto shaper = std::make_unique<Font::Shaper>();
    shaper->size.reset(size);
    if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font->pixelSize_)) != 0)
        return nullptr;
    shaper->font.reset(hb_font_create(entry->shapingFace.get()));
    shaper->buffer.reset(hb_buffer_create());
    if (!hb_buffer_allocation_successful(shaper->buffer.get())) return nullptr;
    // Scale in 26.6 so that shaped positions come out in 1/64 pixel.
    const int scale = font->pixelSize_ * 64;
    hb_font_set_scale(shaper->font.get(), scale, scale);

    const std::int64_t px = font->pixelSize_;
    const std::int64_t em = face->units_per_EM;
    font->ascender_ = static_cast<int>(CeilDiv(std::int64_t{face->ascender} * px, em));
    font->descender_ = static_cast<int>(std::max<std::int64_t>(0, CeilDiv(-std::int64_t{face->descender} * px, em)));
    // Rendered glyphs may stray a pixel beyond the scaled outline box.
    font->glyphBounds_ = {FloorDiv(std::int64_t{face->bbox.xMin} * px, em) - 2,
                          -CeilDiv(std::int64_t{face->bbox.yMax} * px, em) - 2,
                          CeilDiv(std::int64_t{face->bbox.xMax} * px, em) + 2,
                          -FloorDiv(std::int64_t{face->bbox.yMin} * px, em) + 2};
    font->shaper_ = std::move(shaper);
    return font;
}

std::shared_ptr<Font> FontEngine::defaultFont() {
    if (!defaultFont_) {
        defaultFont_ = makeFont("sans-serif", 16);
        if (!defaultFont_) defaultFont_.reset(new Font(nullptr, 0));
    }
    return defaultFont_;
}

}  // namespace gfx
