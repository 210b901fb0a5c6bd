#pragma once
// Fonts for the label: fontconfig resolves a face name to a file, HarfBuzz shapes UTF-8
// text and FreeType renders grey-scale coverage (0 … 255 a pixel).
//
// Units: sizes are pixels (em height) unless a name says points; layout positions are whole
// pixels relative to the top-left of the line box, whose height is ascender + descender and
// whose baseline lies `ascender` pixels below its top.
//
// A FontEngine owns the FreeType library and the fontconfig configuration and caches the
// faces it has opened; every Font it makes keeps what it needs alive through shared
// ownership, so fonts may outlive the engine. Neither class is thread-safe.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gfx/rect.h"

struct hb_buffer_t;  // HarfBuzz's shaping buffer

namespace gfx {

// The largest size in points text is drawn at; larger sizes are drawn at this one.
inline constexpr std::int64_t MaxFontPoints = 1000;
// No glyph is ever rendered larger than this em height in pixels, whatever the DPI.
inline constexpr int MaxFontPixels = 4096;
// Dots per inch when the display cannot be asked (or gives no sane answer).
inline constexpr double DefaultDpi = 96.0;

// round(points × dpi / 72) with points clamped to 0 … MaxFontPoints and the result to
// MaxFontPixels; dpi outside (0, 2400] or not a number counts as DefaultDpi. Points ≤ 0
// give 0: a font of no size, which measures and draws nothing.
int PixelSizeForPoints(std::int64_t points, double dpi = DefaultDpi);

struct TextSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool operator==(const TextSize&) const = default;
};

// Grey-scale coverage of one rendered glyph, `width` × `height` bytes, rows top to bottom,
// its top-left at (left, top) from the glyph origin on the baseline (y downwards).
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

struct FaceEntry;  // a shared open face (font.cpp)

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const { return pixelSize_; }
    int ascender() const { return ascender_; }    // pixels above the baseline
    int descender() const { return descender_; }  // pixels below the baseline (≥ 0)

    // (advance width, ascender + descender); both 0 for an empty string.
    TextSize measure(std::string_view utf8);

    // Calls `draw` for every glyph whose pixels may fall inside `clip` (line-box
    // coordinates), with the glyph bitmap's top-left in line-box coordinates. The bitmap
    // reference is valid only during the call.
    using GlyphSink = std::function<void(std::int64_t left, std::int64_t top, const GlyphBitmap&)>;
    void forEachGlyph(std::string_view utf8, const Rect& clip, const GlyphSink& draw);

private:
    friend class FontEngine;
    struct Shaper;
    Font(std::shared_ptr<FaceEntry> face, int pixelSize);
    bool ready() const;
    hb_buffer_t* shape(std::string_view utf8);
    const GlyphBitmap& glyph(std::uint32_t index, GlyphBitmap& scratch);

    std::shared_ptr<FaceEntry> face_;
    std::unique_ptr<Shaper> shaper_;
    int pixelSize_ = 0;
    int ascender_ = 0;
    int descender_ = 0;
    Rect glyphBounds_;  // every glyph's extent around its origin, pixels, y down
    std::string shapedText_;  // what the shaper's buffer holds, once shapedValid_
    bool shapedValid_ = false;
    std::unordered_map<std::uint32_t, GlyphBitmap> glyphs_;
    std::size_t cachedBytes_ = 0;
};

class FontEngine {
public:
    FontEngine();
    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    // A regular upright font of the face fontconfig matches best for `faceName` (so
    // "Arial" gives a metric-compatible substitute where Arial itself is missing), at
    // `pixelSize` pixels (≤ 0: a font of no size, which draws nothing; capped at
    // MaxFontPixels). Null when no face can be opened at that size.
    std::shared_ptr<Font> makeFont(std::string_view faceName, int pixelSize);

    // The layer's default font: the system's sans-serif face at 16 pixels. Never null; it
    // draws nothing when not even that face can be opened.
    std::shared_ptr<Font> defaultFont();

private:
    struct Libraries;
    std::shared_ptr<FaceEntry> openFace(std::string_view faceName);

    std::shared_ptr<Libraries> libraries_;
    std::map<std::string, std::shared_ptr<FaceEntry>, std::less<>> facesByName_;
    std::map<std::pair<std::string, int>, std::shared_ptr<FaceEntry>> facesByFile_;
    std::shared_ptr<Font> defaultFont_;
};

}  // namespace gfx
