#include "gfx/font.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>

#include "gfx/face_store.h"
#include "gfx/font_handles.h"
#include "gfx/sized_face.h"
#include "gfx/text_runs.h"

namespace gfx {
namespace {

constexpr std::size_t GlyphCacheBudget = 64u << 20;  // bytes of coverage kept per font, its stand-ins' included

std::uint64_t GlyphKey(int face, std::uint32_t glyph) { return std::uint64_t(static_cast<std::uint32_t>(face)) << 32 | glyph; }

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Whole pixels from 26.6 fixed point, rounding halves up.
std::int64_t RoundFixed(std::int64_t fixed) {
    return FloorDiv(SaturatingAdd(fixed, 32), 64);
}

}  // namespace

int PixelSizeForPoints(std::int64_t points, double dpi) {
    if (!(dpi > 0.0 && dpi <= 2400.0)) dpi = DefaultDpi;
    const std::int64_t clamped = std::clamp<std::int64_t>(points, 0, MaxFontPoints);
    const auto pixels = static_cast<int>(std::lround(static_cast<double>(clamped) * dpi / 72.0));
    return std::min(pixels, MaxFontPixels);
}

Font::Font(std::shared_ptr<FaceStore> store, int pixelSize)
    : store_(std::move(store)), pixelSize_(std::max(0, std::min(pixelSize, MaxFontPixels))) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Make(std::shared_ptr<FaceStore> store, std::string_view faceName, int pixelSize) {
    std::shared_ptr<FaceEntry> entry = store->openNamed(faceName);
    if (!entry) return nullptr;
    std::unique_ptr<Font> font(new Font(std::move(store), pixelSize));
    if (font->pixelSize_ == 0) return font;  // no size: measures and draws nothing

    std::unique_ptr<SizedFace> own = SizedFace::Make(std::move(entry), font->pixelSize_);
    if (!own) return nullptr;
    font->buffer_.reset(hb_buffer_create(), hb_buffer_destroy);
    if (!hb_buffer_allocation_successful(font->buffer_.get())) return nullptr;
    font->ascender_ = own->ascender();
    font->descender_ = own->descender();
    font->faces_.push_back(std::move(own));
    return font;
}

SizedFace& Font::face(int number) const { return *faces_[static_cast<std::size_t>(number)]; }

bool Font::drawsOnThisThread() const { return !store_ || store_->owner.claimedByThisThread(); }

// The face of each character, a number of face(): 0 for this font's own. A character
// that needs no glyph of its own, or a mark the face before it has, goes with the character
// before it, so that a run is not broken where nothing is drawn from another face.
std::vector<int> Font::facesOf(const std::vector<char32_t>& characters) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    const SizedFace& own = *faces_.front();
    std::vector<int> faces(characters.size(), 0);
    for (std::size_t k = 0; k < characters.size(); ++k) {
        const char32_t character = characters[k];
        const int before = k > 0 ? faces[k - 1] : 0;
        const bool variationSelector = (character >= 0xFE00 && character <= 0xFE0F) ||
                                       (character >= 0xE0100 && character <= 0xE01EF);
        if (variationSelector) {
            faces[k] = before;
            continue;
        }
        switch (hb_unicode_general_category(unicode, character)) {
            case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
            case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
            case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
            case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR:
                faces[k] = before;
                continue;
            case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
            case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
                if (k > 0 && face(before).has(character)) {
                    faces[k] = before;
                    continue;
                }
                break;
            case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
                // The shaper draws any width of blank from the face's plain space.
                if (own.has(U' ')) continue;
                break;
            default:
                break;
        }
        if (own.has(character)) continue;
        faces[k] = standInFor(character);
    }
    return faces;
}

// The face standing in for `character`, as a number of face(); 0 (this font's own, which
// draws its missing-glyph box) when no installed face has the character.
int Font::standInFor(char32_t character) {
    const std::shared_ptr<FaceEntry> entry = store_->standIn(faces_.front()->entry(), character);
    if (!entry) return 0;
    for (std::size_t k = 0; k < faces_.size(); ++k)
        if (faces_[k]->sharedEntry() == entry) return static_cast<int>(k);
    std::unique_ptr<SizedFace> face = SizedFace::Make(entry, pixelSize_);
    if (!face || !face->has(character)) return 0;
    faces_.push_back(std::move(face));
    return static_cast<int>(faces_.size() - 1);
}

const std::vector<Font::Laid>& Font::layOut(std::string_view utf8) {
    // A redraw measures and draws the same label several times; it is laid out once.
    if (laidValid_ && utf8 == laidText_) return laid_;
    laidText_.assign(utf8);
    laidValid_ = true;
    laid_.clear();
    laidAdvance_ = 0;

    hb_buffer_t* buffer = buffer_.get();
    // Invalid UTF-8 sequences come out as replacement characters; nothing is read past the end.
    const auto length = static_cast<int>(std::min<std::size_t>(utf8.size(), INT32_MAX));
    hb_buffer_reset(buffer);
    hb_buffer_add_utf8(buffer, utf8.data(), length, 0, length);
    unsigned count = 0;
    const hb_glyph_info_t* decoded = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<char32_t> characters(count);
    std::vector<std::uint32_t> offsets(count + 1, static_cast<std::uint32_t>(length));  // byte offset of each
    for (unsigned k = 0; k < count; ++k) {
        characters[k] = decoded[k].codepoint;
        offsets[k] = decoded[k].cluster;
    }
    const std::vector<int> faces = facesOf(characters);

    std::int64_t pen = 0;  // 26.6
    for (const TextRun& run : VisualRuns(characters, faces)) {
        // The whole label goes in, so that shaping sees the characters around the run.
        hb_buffer_reset(buffer);
        hb_buffer_add_utf8(buffer, utf8.data(), length, offsets[run.begin],
                           static_cast<int>(offsets[run.end] - offsets[run.begin]));
        hb_buffer_set_direction(buffer, run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(face(run.face).shapingFont(), buffer, nullptr, 0);
        unsigned glyphCount = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &glyphCount);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &glyphCount);
        for (unsigned i = 0; i < glyphCount; ++i) {
            // The baseline is this font's, stand-ins included.
            laid_.push_back({run.face, infos[i].codepoint, infos[i].cluster,
                             RoundFixed(SaturatingAdd(pen, positions[i].x_offset)),
                             ascender_ - RoundFixed(positions[i].y_offset)});
            pen = SaturatingAdd(pen, positions[i].x_advance);
        }
    }
    laidAdvance_ = pen;
    return laid_;
}

TextSize Font::measure(std::string_view utf8) {
    assert(drawsOnThisThread());
    if (utf8.empty() || !ready()) return {};
    layOut(utf8);
    return {std::max<std::int64_t>(0, RoundFixed(laidAdvance_)), std::int64_t{ascender_} + descender_};
}

void Font::forEachGlyph(std::string_view utf8, const Rect& clip, const GlyphSink& draw) {
    assert(drawsOnThisThread());
    if (utf8.empty() || !ready() || clip.empty()) return;
    GlyphBitmap scratch;
    for (const Laid& placed : layOut(utf8)) {
        const Rect& bounds = face(placed.face).glyphBounds();
        const Rect reach{SaturatingAdd(placed.x, bounds.x0), placed.y + bounds.y0, SaturatingAdd(placed.x, bounds.x1),
                         placed.y + bounds.y1};
        if (reach.intersect(clip).empty()) continue;
        const GlyphBitmap& bitmap = glyph(placed.face, placed.glyph, scratch);
        if (bitmap.width == 0 || bitmap.height == 0) continue;
        draw(SaturatingAdd(placed.x, bitmap.left), placed.y + bitmap.top, bitmap);
    }
}

std::vector<PlacedGlyph> Font::placedGlyphs(std::string_view utf8) {
    assert(drawsOnThisThread());
    std::vector<PlacedGlyph> placed;
    if (utf8.empty() || !ready()) return placed;
    for (const Laid& glyph : layOut(utf8))
        placed.push_back({glyph.cluster, glyph.glyph, glyph.x, glyph.y, glyph.face != 0});
    return placed;
}

const GlyphBitmap& Font::glyph(int faceNumber, std::uint32_t index, GlyphBitmap& scratch) {
    const std::uint64_t key = GlyphKey(faceNumber, index);
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    GlyphBitmap rendered = face(faceNumber).Render(index);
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
    return glyphs_.emplace(key, std::move(rendered)).first->second;
}

FontEngine::FontEngine() : store_(std::make_shared<FaceStore>()) {}

FontEngine::~FontEngine() = default;

std::shared_ptr<Font> FontEngine::makeFont(std::string_view faceName, int pixelSize) {
    assert(store_->owner.claimedByThisThread());
    return Font::Make(store_, faceName, pixelSize);
}

std::shared_ptr<Font> FontEngine::defaultFont() {
    if (!defaultFont_) {
        defaultFont_ = makeFont("sans-serif", 16);
        if (!defaultFont_) defaultFont_.reset(new Font(nullptr, 0));
    }
    return defaultFont_;
}

void FontEngine::handOverThread() { store_->owner.Release(); }

}  // namespace gfx
