#pragma once
// A CanvasView that records what the canvas control asked of the window, and shows a canvas
// image the test paints.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/view/canvas_control.h"
#include "gfx/image.h"

namespace testing_support {

class FakeCanvasView : public core::CanvasView {
public:
    gfx::Image canvas;
    std::optional<std::int64_t> borderShown;
    std::optional<std::int64_t> fontSizeShown;
    std::optional<core::BackdropMode> optionSelected;
    std::vector<std::pair<std::int64_t, std::int64_t>> menusOpened;
    int redraws = 0;

    const gfx::Image& shownCanvas() const override { return canvas; }
    void showBorder(std::int64_t border) override { borderShown = border; }
    void showFontSize(std::int64_t fontSize) override { fontSizeShown = fontSize; }
    void selectBackdropOption(core::BackdropMode mode) override { optionSelected = mode; }
    void openPositionMenu(std::int64_t x, std::int64_t y) override { menusOpened.emplace_back(x, y); }
    void redraw() override { ++redraws; }
};

// Fills `image` (3 or 4 channels) with one opaque colour.
inline void Fill(gfx::Image& image, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = r, p[1] = g, p[2] = b;
            if (image.channels() == 4) p[3] = 255;
        }
    }
}

}  // namespace testing_support
