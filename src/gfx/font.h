#pragma once
// Fonts for the label: fontconfig resolves a face name to a file, HarfBuzz shapes UTF-8
// text and FreeType renders grey-scale coverage (0 … 255 a pixel).
//
// A label is laid out by direction (see text_runs.h), so digits and Latin words keep their
// order inside right-to-left text, and each run is shaped in its own direction and script.
// A character the font's face lacks is drawn from the face fontconfig names as the best
// stand-in for it (see font_match.h), at the same pixel size on the same baseline. The line
// box stays the font's own: its height and baseline come from the chosen face alone, its
// width is the sum of the advances drawn. A label all of whose characters the face has, in
// one direction and one script, is shaped as one piece, as it always was.
//
// Units: sizes are pixels (em height) unless a name says points; layout positions are whole
// pixels relative to the top-left of the line box, whose height is ascender + descender and
// whose baseline lies `ascender` pixels below its top.
//
// A FontEngine keeps the faces it has opened in a store (face_store.h); a Font is a view of
// one of them at one pixel size, with the faces standing in for it at that size, and owns
// its layout and its glyph cache (one budget for its own glyphs and its stand-ins'). Every
// Font keeps the store alive, so fonts may outlive the engine. Neither class is
// thread-safe: an engine and its fonts are used by one thread at a time, which debug
// builds check where drawing enters (see FontEngine::handOverThread).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gfx/rect.h"

struct hb_buffer_t;  // HarfBuzz's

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

// One glyph of a laid-out label, in the order drawn from left to right.
struct PlacedGlyph {
    std::size_t cluster = 0;   // byte offset in the label of the first character the glyph draws
    std::uint32_t glyph = 0;   // index in the face that draws it; 0 is that face's missing-glyph box
    std::int64_t x = 0;        // origin on the baseline, line-box pixels
    std::int64_t y = 0;
    bool standIn = false;      // drawn from a face standing in for the font's own
};

class FaceStore;  // the faces an engine has opened (face_store.h)
class SizedFace;  // a face at one pixel size (sized_face.h)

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

    // The glyphs the label is drawn with, left to right; empty for an empty label.
    std::vector<PlacedGlyph> placedGlyphs(std::string_view utf8);

private:
    friend class FontEngine;
    // One shaped glyph and the face that draws it (a number of face()).
    struct Laid {
        int face;
        std::uint32_t glyph;
        std::uint32_t cluster;
        std::int64_t x;
        std::int64_t y;
    };
    // Null when `store` has no face by that name or it cannot be set up at that size.
    static std::unique_ptr<Font> Make(std::shared_ptr<FaceStore> store, std::string_view faceName, int pixelSize);
    Font(std::shared_ptr<FaceStore> store, int pixelSize);
    bool ready() const { return !faces_.empty(); }
    bool drawsOnThisThread() const;
    const std::vector<Laid>& layOut(std::string_view utf8);
    // Face 0 is the font's own; the others stand in for it.
    SizedFace& face(int number) const;
    std::vector<int> facesOf(const std::vector<char32_t>& characters);
    int standInFor(char32_t character);
    const GlyphBitmap& glyph(int face, std::uint32_t index, GlyphBitmap& scratch);

    std::shared_ptr<FaceStore> store_;  // null for the default font made when no face opens
    int pixelSize_ = 0;
    int ascender_ = 0;
    int descender_ = 0;
    // The font's own face first, then those standing in for it, in the order first needed.
    // Empty for a font of no size or no face.
    std::vector<std::unique_ptr<SizedFace>> faces_;
    std::shared_ptr<hb_buffer_t> buffer_;  // shaping's working buffer
    std::string laidText_;  // what laid_ holds, once laidValid_
    bool laidValid_ = false;
    std::vector<Laid> laid_;
    std::int64_t laidAdvance_ = 0;  // 26.6
    std::unordered_map<std::uint64_t, GlyphBitmap> glyphs_;  // by face << 32 | glyph index
    std::size_t cachedBytes_ = 0;
};

class FontEngine {
public:
    FontEngine();
    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    // A font of the face `faceName` names: for a family name, or a name fontconfig does not
    // know, the regular upright face fontconfig matches best for it (so "Arial" gives a
    // metric-compatible substitute where Arial itself is missing); for a "Family Style" name
    // of an installed face that is no family name, that face (see font_faces.h). At
    // `pixelSize` pixels (≤ 0: a font of no size, which draws nothing; capped at
    // MaxFontPixels). Null when no face can be opened at that size.
    std::shared_ptr<Font> makeFont(std::string_view faceName, int pixelSize);

    // The layer's default font: the system's sans-serif face at 16 pixels. Never null; it
    // draws nothing when not even that face can be opened.
    std::shared_ptr<Font> defaultFont();

    // Gives up the calling thread's hold on this engine and its fonts: the next thread to
    // draw with them holds them. Called on the thread that drew, before the engine is handed
    // to another thread by something that synchronises (a queued signal, a joined thread).
    void handOverThread();

private:
    std::shared_ptr<FaceStore> store_;
    std::shared_ptr<Font> defaultFont_;
};

}  // namespace gfx
