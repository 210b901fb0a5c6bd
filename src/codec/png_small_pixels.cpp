/*
 * Picks the smallest exact pixel layout for an RGB picture and packs its rows into it.
 * ChoosePngPixelLayout scans the pixels for grey, then gathers distinct colours in a ColourSet
 * until more than 256 appear. PackPngRow rebuilds the sorted packed colours from the layout's
 * palette and binary-searches each pixel's index, so a row must be packed with a layout chosen
 * from pixels whose colours that palette holds.
 */
#include "codec/png_small_pixels.h"

#include <algorithm>
#include <array>

namespace codec {
namespace {

constexpr std::size_t kMostPaletteColours = 256;

// Red goes in the low byte and blue in the high one, so sorting these values gives the palette
// order the header describes.
std::uint32_t PackedColour(const std::uint8_t* pixel) {
    return pixel[0] | (std::uint32_t{pixel[1]} << 8) | (std::uint32_t{pixel[2]} << 16);
}

// The set of distinct colours, up to one past kMostPaletteColours: an open-addressing
// table far larger than it may fill, so lookups stay short.
class ColourSet {
public:
    ColourSet() { slots_.fill(kEmpty); }

    // False once the set holds more colours than a palette can.
    bool Add(std::uint32_t colour) {
        // The hash keeps its top kSlotBits bits, a start slot in [0, 2048); collisions probe
        // linearly, wrapping with the mask. At most 257 colours ever enter 2048 slots, so a free
        // slot is always found.
        std::size_t at = (colour * 2654435761u) >> (32 - kSlotBits);
        while (slots_[at] != kEmpty) {
            if (slots_[at] == colour) return true;
            at = (at + 1) & (kSlots - 1);
        }
        slots_[at] = colour;
        colours_.push_back(colour);
        // The 257th distinct colour returns false, which ends the scan in ChoosePngPixelLayout.
        return colours_.size() <= kMostPaletteColours;
    }

    std::vector<std::uint32_t>& colours() { return colours_; }

private:
    static constexpr int kSlotBits = 11;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr std::uint32_t kEmpty = 0xffffffffu;  // no 24-bit colour
    std::array<std::uint32_t, kSlots> slots_;
    std::vector<std::uint32_t> colours_;
};

int BitsForColours(std::size_t colours) {
    if (colours <= 2) return 1;
    if (colours <= 4) return 2;
    // For example, 5 colours take 4 bits a pixel and 17 take 8.
    if (colours <= 16) return 4;
    return 8;
}

std::size_t PackedRowBytes(int width, int bitsPerPixel) {
    // Rounds up to whole bytes: width 10 at 4 bits gives (40 + 7) / 8 = 5.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 7) / 8;
}

}  // namespace

PngPixelLayout ChoosePngPixelLayout(const gfx::Image& rgb) {
    PngPixelLayout layout;
    const std::size_t pixels = static_cast<std::size_t>(rgb.width()) * static_cast<std::size_t>(rgb.height());
    const std::uint8_t* data = rgb.data();

    bool grey = true;
    // Stops at the first pixel whose channels differ.
    for (std::size_t i = 0; i < pixels && grey; ++i) grey = data[3 * i] == data[3 * i + 1] && data[3 * i] == data[3 * i + 2];
    if (grey) {
        layout.colourType = 0;
        // Grey keeps bitDepth 8 and an empty palette, one byte a pixel.
        layout.rowBytes = static_cast<std::size_t>(rgb.width());
        layout.filterStep = 1;
        return layout;
    }

    ColourSet set;
    std::uint32_t last = PackedColour(data);
    bool fits = set.Add(last);
    for (std::size_t i = 1; i < pixels && fits; ++i) {
        const std::uint32_t colour = PackedColour(data + 3 * i);
        // A run of one colour calls Add only once.
        if (colour != last) fits = set.Add(colour);
        last = colour;
    }
    if (!fits) {
        // Too many colours: the layout stays RGB, 3 bytes a pixel with filterStep 3.
        layout.rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
        return layout;
    }

    std::vector<std::uint32_t>& colours = set.colours();
    // Sorting makes the palette depend only on which colours appear, not on where they first
    // appear.
    std::sort(colours.begin(), colours.end());
    layout.colourType = 3;
    layout.bitDepth = BitsForColours(colours.size());
    layout.rowBytes = PackedRowBytes(rgb.width(), layout.bitDepth);
    layout.filterStep = 1;
    for (const std::uint32_t colour : colours)
        layout.palette.insert(layout.palette.end(), {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                                                     static_cast<std::uint8_t>(colour >> 16)});
    return layout;
}

void PackPngRow(const gfx::Image& rgb, int y, const PngPixelLayout& layout, std::uint8_t* out) {
    const std::uint8_t* row = rgb.row(y);
    const int width = rgb.width();
    if (layout.colourType == 2) {
        std::copy(row, row + layout.rowBytes, out);
        return;
    }
    if (layout.colourType == 0) {
        for (int x = 0; x < width; ++x) out[x] = row[3 * x];
        return;
    }
    // Palette: find each index by binary search over the sorted colours, reusing the
    // last one while the colour repeats.
    const std::size_t count = layout.palette.size() / 3;
    std::vector<std::uint32_t> colours(count);
    for (std::size_t i = 0; i < count; ++i) colours[i] = PackedColour(&layout.palette[3 * i]);
    // Zeroed first because indexes are ORed in; this also leaves the bits past the last pixel 0.
    std::fill(out, out + layout.rowBytes, std::uint8_t{0});
    // Matches no 24-bit colour, so the first pixel always searches.
    std::uint32_t lastColour = 0xffffffffu;
    unsigned index = 0;
    const int depth = layout.bitDepth;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t colour = PackedColour(row + 3 * static_cast<std::size_t>(x));
        if (colour != lastColour) {
            index = static_cast<unsigned>(std::lower_bound(colours.begin(), colours.end(), colour) - colours.begin());
            lastColour = colour;
        }
        const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(depth);
        // Pixels fill each byte from its high bits: at depth 2, x = 1 starts at bit 2 and shifts
        // its index by 8 − 2 − 2 = 4.
        out[bit / 8] |= static_cast<std::uint8_t>(index << (8 - depth - static_cast<int>(bit % 8)));
    }
}

}  // namespace codec
