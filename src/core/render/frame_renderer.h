#pragma once
// Composes one frame on the main canvas: the base picture, the backdrop (box or outline
// halo) and the label. Redraw requests are far more frequent than changes, so every call
// first compares its inputs with those of the last drawing and returns at once when
// nothing changed. Interactive calls also refresh the preview canvas and, with Hud set,
// lay the list-view overlay on the main canvas; calls for output do neither.
//
// The renderer reads the Settings and the BasePicture it was given by reference at every
// call; both must outlive it. It owns the main canvas (W × H, 3 channels) and the preview
// canvas (196 × 110, 3 channels). Runs on one thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/look/settings.h"
#include "core/render/base_picture.h"
#include "gfx/font.h"
#include "gfx/image.h"

namespace core {

// Told whenever a canvas's content has changed (drawing on it ended).
class CanvasListener {
public:
    virtual ~CanvasListener() = default;
    virtual void mainCanvasChanged() = 0;
    virtual void previewCanvasChanged() = 0;
};

class FrameRenderer {
public:
    FrameRenderer(const Settings& settings, const BasePicture& picture);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // text absent: the example label chosen by the example slider.
    // text given (also empty): the label's source; raw = use it unchanged.
    // forOutput: always draws, no overlay on the main canvas, preview untouched.
    void RenderFrame(const std::optional<std::string>& text, bool raw, bool forOutput);

    // The size of `label` in the font RenderFrame draws it with for the current settings:
    // the measure every check of the label's place goes by.
    gfx::TextSize measureLabel(std::string_view label);

    // The example slider's position, 0 … 200; read when RenderFrame gets no text.
    void setExampleSlider(int position);
    // Dots per inch of the display, for points → pixels; 96 when never set.
    void setDpi(double dpi);
    double dpi() const;
    // The two list-view overlay pictures (3 channels); an empty image draws nothing.
    void setOverlayPictures(gfx::Image watchedLabel, gfx::Image durationBadge);
    // May be null. Not owned.
    void setListener(CanvasListener* listener);

    // Re-sizes the main canvas to the picture's size (white until drawn on).
    void fitMainCanvas();

    const gfx::Image& mainCanvas() const;
    const gfx::Image& previewCanvas() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace core
