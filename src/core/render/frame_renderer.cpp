#include "core/render/frame_renderer.h"

#include <algorithm>
#include <cstring>

#include "base/wide_arithmetic.h"
#include "core/look/backdrop.h"
#include "core/look/label.h"
#include "core/look/label_place.h"
#include "core/render/list_view_overlay.h"
#include "gfx/colour.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/halo.h"
#include "gfx/rect.h"
#include "gfx/text.h"

namespace core {
namespace {

// The inputs of the last drawing; a call whose inputs all equal these draws nothing.
struct RenderCache {
    std::uint64_t picture = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::string label;
    std::int64_t backdrop = 0;
    std::int64_t textColour = 0;
    std::int64_t margin = 0;
    std::int64_t anchor = 0;
    std::int64_t overlay = 0;
    std::int64_t opacity = 0;
    bool operator==(const RenderCache&) const = default;
};

void FillWhite(gfx::Image& image) {
    std::memset(image.data(), 255, image.stride() * static_cast<std::size_t>(image.height()));
}

}  // namespace

struct FrameRenderer::State {
    State(const Settings& s, const BasePicture& p) : settings(s), picture(p) { FillWhite(preview); }

    const Settings& settings;
    const BasePicture& picture;
    int exampleSlider = 0;
    double dpi = gfx::DefaultDpi;
    gfx::Image watchedLabel;
    gfx::Image durationBadge;
    CanvasListener* listener = nullptr;

    gfx::Image canvas;
    gfx::Image preview{PreviewWidth, PreviewHeight, 3};

    gfx::FontEngine fonts;
    std::shared_ptr<gfx::Font> labelFont;  // null until made, and after a failure
    std::string fontName;
    std::int64_t fontSize = 0;
    double fontDpi = 0;

    RenderCache cache;
    bool lastCallForOutput = false;
    // The font was made again outside a drawing (by measureLabel): the next call draws.
    bool fontRemadeUndrawn = false;

    bool refreshFont();
    void drawOutline(gfx::Font& font, const std::string& label, std::int64_t tx, std::int64_t ty,
                     std::int64_t tw, std::int64_t th, int border, std::int64_t colour, int alpha);
};

// Makes the label font again when its name or size changed; true when it did (or when it
// cannot be made, so every call tries again and draws with the default font).
bool FrameRenderer::State::refreshFont() {
    if (labelFont && fontName == settings.FontName && fontSize == settings.FontSize && fontDpi == dpi)
        return false;
    labelFont = fonts.makeFont(settings.FontName, gfx::PixelSizeForPoints(settings.FontSize, dpi));
    fontName = settings.FontName;
    fontSize = settings.FontSize;
    fontDpi = dpi;
    return true;
}

// The halo covers (tx − border, ty − border) to (tx + tw + border, ty + th + border). Only
// the part on the canvas is computed: a halo pixel depends on the glyph pixels within
// `border` of it, so the glyph image is cut to the visible part grown by 2 × border to the
// top-left (halo pixel (X, Y) reads glyph pixels X − 2 × border … X), which gives the
// visible halo the same bytes as a whole-label halo would.
void FrameRenderer::State::drawOutline(gfx::Font& font, const std::string& label, std::int64_t tx,
                                       std::int64_t ty, std::int64_t tw, std::int64_t th, int border,
                                       std::int64_t colour, int alpha) {
    using base::SaturatingAdd;
    using base::SaturatingSub;
    const std::int64_t haloX = SaturatingSub(tx, border);
    const std::int64_t haloY = SaturatingSub(ty, border);
    const gfx::Rect whole = gfx::Rect::FromSize(haloX, haloY, SaturatingAdd(tw, 2 * border),
                                                SaturatingAdd(th, 2 * border));
    const gfx::Rect visible = whole.intersect(gfx::Bounds(canvas));
    if (visible.empty()) return;
    // In halo coordinates (the halo's own top-left is 0, 0).
    const std::int64_t x0 = visible.x0 - haloX;
    const std::int64_t y0 = visible.y0 - haloY;
    const std::int64_t cropX = std::max<std::int64_t>(0, x0 - 2 * border);
    const std::int64_t cropY = std::max<std::int64_t>(0, y0 - 2 * border);
    const std::int64_t x1 = visible.x1 - haloX;
    const std::int64_t y1 = visible.y1 - haloY;

    gfx::Image glyphs(static_cast<int>(x1 - cropX), static_cast<int>(y1 - cropY), 4);
    gfx::DrawTextAllChannels(glyphs, font, label, -cropX, -cropY, gfx::UnpackColour(colour, 255),
                             gfx::Rgba{0, 0, 0, 0});
    const gfx::Image halo = gfx::StampHalo(glyphs, border);
    const gfx::Image shown = gfx::Grab(halo, x0 - cropX, y0 - cropY, visible.width(), visible.height());
    gfx::DrawPictureAlpha(canvas, shown, visible.x0, visible.y0, alpha);
}

FrameRenderer::FrameRenderer(const Settings& settings, const BasePicture& picture)
    : state_(std::make_unique<State>(settings, picture)) {}

FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::RenderFrame(const std::optional<std::string>& text, bool raw, bool forOutput) {
    State& s = *state_;
    const Settings& settings = s.settings;
    if (!s.picture.present()) return;

    std::string label = BuildLabel(text, raw, s.exampleSlider, settings);
    bool changed = s.refreshFont() || s.fontRemadeUndrawn;
    s.fontRemadeUndrawn = false;
    changed = changed || forOutput || s.lastCallForOutput;
    s.lastCallForOutput = forOutput;

    RenderCache now{s.picture.identity, s.picture.width(), s.picture.height(), settings.xText, settings.yText,
                    std::move(label), settings.bText, settings.cText, settings.Border, settings.Anchor,
                    settings.Hud, settings.Alpha};
    if (!(now == s.cache)) {
        s.cache = std::move(now);
        changed = true;
    }
    if (!changed) return;

    if (s.canvas.width() != s.picture.width() || s.canvas.height() != s.picture.height()) fitMainCanvas();
    gfx::DrawPicture(s.canvas, s.picture.image, 0, 0);
    gfx::Font& font = s.labelFont ? *s.labelFont : *s.fonts.defaultFont();
    const std::string& labelText = s.cache.label;
    const gfx::TextSize size = font.measure(labelText);

    const gfx::Rect lineBox = LabelLineBox(settings, size);
    const std::int64_t tx = lineBox.x0;
    const std::int64_t ty = lineBox.y0;
    const int border = DrawnBorder(settings.Border);
    const int alpha = DrawnAlpha(settings.Alpha);

    const Backdrop backdrop = DecodeBackdrop(settings.bText);
    if (backdrop.mode == BackdropMode::Box) {
        gfx::FillBoxAlpha(s.canvas, base::SaturatingSub(tx, border), base::SaturatingSub(ty, border),
                          base::SaturatingAdd(size.width, 2 * border), base::SaturatingAdd(size.height, 2 * border),
                          gfx::UnpackColour(backdrop.colour), alpha);
    } else if (backdrop.mode == BackdropMode::Outline) {
        s.drawOutline(font, labelText, tx, ty, size.width, size.height, border, backdrop.colour, alpha);
    }
    gfx::DrawTextTransparent(s.canvas, font, labelText, tx, ty, gfx::UnpackColour(settings.cText));

    if (forOutput) {
        if (s.listener) s.listener->mainCanvasChanged();
        return;
    }
    // The preview shows the frame as written, so it is drawn before the overlay goes on.
    DrawPreview(s.preview, s.canvas, s.watchedLabel, s.durationBadge);
    if (settings.Hud != 0) DrawHudOverlay(s.canvas, s.watchedLabel, s.durationBadge);
    if (s.listener) {
        s.listener->mainCanvasChanged();
        s.listener->previewCanvasChanged();
    }
}

gfx::TextSize FrameRenderer::measureLabel(std::string_view label) {
    State& s = *state_;
    if (s.refreshFont()) s.fontRemadeUndrawn = true;
    gfx::Font& font = s.labelFont ? *s.labelFont : *s.fonts.defaultFont();
    return font.measure(label);
}

void FrameRenderer::setExampleSlider(int position) {
    state_->exampleSlider = position;
}

double FrameRenderer::dpi() const { return state_->dpi; }

void FrameRenderer::setDpi(double dpi) {
    state_->dpi = dpi;
}

void FrameRenderer::setOverlayPictures(gfx::Image watchedLabel, gfx::Image durationBadge) {
    state_->watchedLabel = std::move(watchedLabel);
    state_->durationBadge = std::move(durationBadge);
}

void FrameRenderer::setListener(CanvasListener* listener) {
    state_->listener = listener;
}

void FrameRenderer::fitMainCanvas() {
    State& s = *state_;
    s.canvas = gfx::Image(s.picture.width(), s.picture.height(), 3);
    FillWhite(s.canvas);
}

const gfx::Image& FrameRenderer::mainCanvas() const {
    return state_->canvas;
}

const gfx::Image& FrameRenderer::previewCanvas() const {
    return state_->preview;
}

}  // namespace core
