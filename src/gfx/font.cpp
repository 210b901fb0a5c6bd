#include "gfx/font.h"

#include <hb-ft.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "gfx/font_faces.h"
#include "gfx/font_handles.h"
#include "gfx/font_match.h"
#include "gfx/text_runs.h"

namespace gfx {

// The FreeType library and fontconfig configuration every face depends on.
struct FontLibraries {
    handles::FreeTypeLibrary freetype;
    handles::FontconfigConfig fontconfig;
};

// One opened face file, shared by every font made from it (each with its own size).
struct FaceEntry {
    std::shared_ptr<const FontLibraries> libraries;  // keeps the FreeType library alive; destroyed last
    handles::FreeTypeFace face;
    handles::HarfBuzzFace shapingFace;
    std::string family;  // what stand-ins for it are asked to resemble
    FaceLook look;
};

// Faces by the names and files they were opened from, the installed faces (listed on the
// first name that needs them) and which face stands in for which character of another.
// Entries live as long as the store; fonts keep the store alive.
struct FaceStore {
    std::shared_ptr<FontLibraries> libraries;
    std::map<std::string, std::shared_ptr<FaceEntry>, std::less<>> byName;
    std::map<std::pair<std::string, int>, std::shared_ptr<FaceEntry>> byFile;
    std::optional<FaceCatalogue> catalogue;
    std::map<std::pair<const FaceEntry*, char32_t>, std::shared_ptr<FaceEntry>> standIns;  // null: none

    std::shared_ptr<FaceEntry> open(const FaceLocation& location, std::string family, const FaceLook& look);
    std::shared_ptr<FaceEntry> openNamed(std::string_view faceName);
    std::shared_ptr<FaceEntry> standIn(const FaceEntry& chosen, char32_t character);
};

struct Font::Shaper {
    handles::FreeTypeSize size;
    handles::HarfBuzzFont font;
    handles::HarfBuzzBuffer buffer;
};

namespace {

constexpr std::size_t GlyphCacheBudget = 64u << 20;  // bytes of coverage kept per font, its stand-ins' included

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

Font::Font(std::shared_ptr<FaceEntry> face, int pixelSize, std::shared_ptr<FaceStore> store)
    : store_(std::move(store)), face_(std::move(face)), pixelSize_(std::max(0, std::min(pixelSize, MaxFontPixels))) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Make(std::shared_ptr<FaceEntry> entry, int pixelSize, std::shared_ptr<FaceStore> store) {
    std::unique_ptr<Font> font(new Font(entry, pixelSize, std::move(store)));
    if (font->pixelSize_ == 0) return font;  // no size: measures and draws nothing

    FT_Face face = entry->face.get();
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) return nullptr;
    auto shaper = std::make_unique<Shaper>();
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

bool Font::ready() const { return shaper_ != nullptr; }

bool Font::has(char32_t character) const {
    hb_codepoint_t index = 0;
    return hb_font_get_nominal_glyph(shaper_->font.get(), character, &index) && index != 0;
}

// The face of each character: 0 for this font's own, k for standIns_[k − 1]. A character
// that needs no glyph of its own, or a mark the face before it has, goes with the character
// before it, so that a run is not broken where nothing is drawn from another face.
std::vector<int> Font::facesOf(const std::vector<char32_t>& characters) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<int> faces(characters.size(), 0);
    const auto faceHas = [&](int face, char32_t character) {
        return face == 0 ? has(character) : standIns_[static_cast<std::size_t>(face) - 1]->has(character);
    };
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
                if (k > 0 && faceHas(before, character)) {
                    faces[k] = before;
                    continue;
                }
                break;
            case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
                // The shaper draws any width of blank from the face's plain space.
                if (has(U' ')) continue;
                break;
            default:
                break;
        }
        if (has(character)) continue;
        faces[k] = standInFor(character);
    }
    return faces;
}

// The face standing in for `character`, as a face number of a layout; 0 (this font's own,
// which draws its missing-glyph box) when no installed face has the character.
int Font::standInFor(char32_t character) {
    if (!store_) return 0;
    const std::shared_ptr<FaceEntry> entry = store_->standIn(*face_, character);
    if (!entry || entry == face_) return 0;
    for (std::size_t k = 0; k < standIns_.size(); ++k)
        if (standIns_[k]->face_ == entry) return static_cast<int>(k + 1);
    std::unique_ptr<Font> font = Make(entry, pixelSize_, nullptr);
    if (!font || !font->ready() || !font->has(character)) return 0;
    font->owner_ = this;
    standIns_.push_back(std::move(font));
    return static_cast<int>(standIns_.size());
}

const std::vector<Font::Laid>& Font::layOut(std::string_view utf8) {
    // A redraw measures and draws the same label several times; it is laid out once.
    if (laidValid_ && utf8 == laidText_) return laid_;
    laidText_.assign(utf8);
    laidValid_ = true;
    laid_.clear();
    laidAdvance_ = 0;

    hb_buffer_t* buffer = shaper_->buffer.get();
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
        Font& font = run.face == 0 ? *this : *standIns_[static_cast<std::size_t>(run.face) - 1];
        // The whole label goes in, so that shaping sees the characters around the run.
        hb_buffer_reset(buffer);
        hb_buffer_add_utf8(buffer, utf8.data(), length, offsets[run.begin],
                           static_cast<int>(offsets[run.end] - offsets[run.begin]));
        hb_buffer_set_direction(buffer, run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font.shaper_->font.get(), buffer, nullptr, 0);
        unsigned glyphCount = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &glyphCount);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &glyphCount);
        for (unsigned i = 0; i < glyphCount; ++i) {
            // The baseline is this font's, stand-ins included.
            laid_.push_back({&font, infos[i].codepoint, infos[i].cluster,
                             RoundFixed(SaturatingAdd(pen, positions[i].x_offset)),
                             ascender_ - RoundFixed(positions[i].y_offset)});
            pen = SaturatingAdd(pen, positions[i].x_advance);
        }
    }
    laidAdvance_ = pen;
    return laid_;
}

TextSize Font::measure(std::string_view utf8) {
    if (utf8.empty() || !ready()) return {};
    layOut(utf8);
    return {std::max<std::int64_t>(0, RoundFixed(laidAdvance_)), std::int64_t{ascender_} + descender_};
}

void Font::forEachGlyph(std::string_view utf8, const Rect& clip, const GlyphSink& draw) {
    if (utf8.empty() || !ready() || clip.empty()) return;
    GlyphBitmap scratch;
    for (const Laid& placed : layOut(utf8)) {
        const Rect& bounds = placed.font->glyphBounds_;
        const Rect reach{SaturatingAdd(placed.x, bounds.x0), placed.y + bounds.y0, SaturatingAdd(placed.x, bounds.x1),
                         placed.y + bounds.y1};
        if (reach.intersect(clip).empty()) continue;
        const GlyphBitmap& bitmap = placed.font->glyph(placed.glyph, scratch);
        if (bitmap.width == 0 || bitmap.height == 0) continue;
        draw(SaturatingAdd(placed.x, bitmap.left), placed.y + bitmap.top, bitmap);
    }
}

std::vector<PlacedGlyph> Font::placedGlyphs(std::string_view utf8) {
    std::vector<PlacedGlyph> placed;
    if (utf8.empty() || !ready()) return placed;
    for (const Laid& glyph : layOut(utf8))
        placed.push_back({glyph.cluster, glyph.glyph, glyph.x, glyph.y, glyph.font != this});
    return placed;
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
    Font& owner = owner_ != nullptr ? *owner_ : *this;
    if (owner.cachedBytes_ + rendered.coverage.size() > GlyphCacheBudget) {
        owner.glyphs_.clear();
        for (const std::unique_ptr<Font>& standIn : owner.standIns_) standIn->glyphs_.clear();
        owner.cachedBytes_ = 0;
    }
    owner.cachedBytes_ += rendered.coverage.size();
    return glyphs_.emplace(index, std::move(rendered)).first->second;
}

std::shared_ptr<FaceEntry> FaceStore::open(const FaceLocation& location, std::string family, const FaceLook& look) {
    if (!libraries->freetype) return nullptr;
    std::pair<std::string, int> key{location.file, location.index};
    if (const auto known = byFile.find(key); known != byFile.end()) return known->second;
    FT_Face face = nullptr;
    if (FT_New_Face(libraries->freetype.get(), key.first.c_str(), key.second, &face) != 0) return nullptr;
    auto entry = std::make_shared<FaceEntry>();
    entry->libraries = libraries;
    entry->face.reset(face);
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
    entry->shapingFace.reset(hb_ft_face_create_referenced(face));
    entry->family = std::move(family);
    entry->look = look;
    byFile.emplace(std::move(key), entry);
    return entry;
}

std::shared_ptr<FaceEntry> FaceStore::openNamed(std::string_view faceName) {
    if (const auto known = byName.find(faceName); known != byName.end()) return known->second;
    if (!libraries->freetype || !libraries->fontconfig) return nullptr;
    FcConfig* config = libraries->fontconfig.get();

    const handles::FontconfigPattern match = MatchLabelFace(config, faceName);
    const std::optional<FaceLocation> location = LocationOf(match.get());
    if (!location) return nullptr;
    std::shared_ptr<FaceEntry> entry;
    // A name that is not the family fontconfig drew may name one face of a family.
    if (!FamilyNamed(match.get(), faceName)) {
        if (!catalogue) catalogue.emplace(EnumerateFaces(config));
        if (const InstalledFace* face = catalogue->exactFace(faceName))
            entry = open(face->location, face->families.front(), face->look);
    }
    if (!entry) entry = open(*location, FamilyOf(match.get()), LookOf(match.get()));
    if (entry) byName.emplace(std::string(faceName), entry);
    return entry;
}

std::shared_ptr<FaceEntry> FaceStore::standIn(const FaceEntry& chosen, char32_t character) {
    const std::pair<const FaceEntry*, char32_t> key{&chosen, character};
    if (const auto known = standIns.find(key); known != standIns.end()) return known->second;
    std::shared_ptr<FaceEntry> entry;
    const handles::FontconfigPattern match =
        MatchFallbackFace(libraries->fontconfig.get(), chosen.family, chosen.look, character);
    if (const std::optional<FaceLocation> location = LocationOf(match.get()))
        entry = open(*location, FamilyOf(match.get()), LookOf(match.get()));
    standIns.emplace(key, entry);
    return entry;
}

FontEngine::FontEngine() : store_(std::make_shared<FaceStore>()) {
    store_->libraries = std::make_shared<FontLibraries>();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) store_->libraries->freetype.reset(library);
    // The process's own configuration, which the font list reads too: loading a second one
    // would scan every installed font again.
    store_->libraries->fontconfig.reset(FcConfigReference(nullptr));
}

FontEngine::~FontEngine() = default;

std::shared_ptr<Font> FontEngine::makeFont(std::string_view faceName, int pixelSize) {
    std::shared_ptr<FaceEntry> entry = store_->openNamed(faceName);
    if (!entry) return nullptr;
    return Font::Make(std::move(entry), pixelSize, store_);
}

std::shared_ptr<Font> FontEngine::defaultFont() {
    if (!defaultFont_) {
        defaultFont_ = makeFont("sans-serif", 16);
        if (!defaultFont_) defaultFont_.reset(new Font(nullptr, 0, nullptr));
    }
    return defaultFont_;
}

}  // namespace gfx
