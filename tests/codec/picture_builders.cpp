#include "codec/picture_builders.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>

namespace test_pictures {
namespace {

void AbortOnPngError(png_structp, png_const_charp message) {
    std::fprintf(stderr, "test PNG encoder: %s\n", message);
    std::abort();
}

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// Packs one row of samples at the bit depth, most significant bits first, 16-bit big-endian.
std::vector<std::uint8_t> PackRow(const std::uint16_t* samples, int count, int bitDepth) {
    std::vector<std::uint8_t> row((static_cast<std::size_t>(count) * bitDepth + 7) / 8);
    for (int i = 0; i < count; ++i) {
        if (bitDepth == 16) {
            row[i * 2] = static_cast<std::uint8_t>(samples[i] >> 8);
            row[i * 2 + 1] = static_cast<std::uint8_t>(samples[i]);
        } else {
            const int bit = i * bitDepth;
            row[bit / 8] |= static_cast<std::uint8_t>(samples[i] << (8 - bitDepth - bit % 8));
        }
    }
    return row;
}

void PutLe16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLe32(Bytes& out, std::uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

}  // namespace

int PngChannelsOf(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        default: return 4;
    }
}

Bytes EncodePng(const PngLayout& layout) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &AbortOnPngError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, &AppendToBytes, &FlushNothing);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (std::size_t i = 0; i + 2 < layout.paletteRgb.size(); i += 3)
        palette.push_back({layout.paletteRgb[i], layout.paletteRgb[i + 1], layout.paletteRgb[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    std::vector<png_byte> paletteAlpha;
    png_color_16 transparentColour{};
    if (!layout.transparency.empty()) {
        if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
            for (std::uint16_t alpha : layout.transparency) paletteAlpha.push_back(static_cast<png_byte>(alpha));
            png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
        } else {
            if (layout.colourType == PNG_COLOR_TYPE_GRAY) {
                transparentColour.gray = layout.transparency[0];
            } else {
                transparentColour.red = layout.transparency[0];
                transparentColour.green = layout.transparency[1];
                transparentColour.blue = layout.transparency[2];
            }
            png_set_tRNS(png, info, nullptr, 0, &transparentColour);
        }
    }
    png_write_info(png, info);
    png_set_interlace_handling(png);

    const int perRow = layout.width * PngChannelsOf(layout.colourType);
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < layout.height; ++y)
        rows.push_back(PackRow(layout.samples.data() + static_cast<std::size_t>(y) * perRow, perRow, layout.bitDepth));
    for (auto& row : rows) rowPointers.push_back(row.data());
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes EncodeJpeg(int width, int height, JpegColours colours, const std::vector<std::uint8_t>& pixels, int quality,
                 bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    switch (colours) {
        case JpegColours::Grey:
            info.input_components = 1;
            info.in_color_space = JCS_GRAYSCALE;
            break;
        case JpegColours::Rgb:
            info.input_components = 3;
            info.in_color_space = JCS_RGB;
            break;
        case JpegColours::Cmyk:
        case JpegColours::Ycck:
            info.input_components = 4;
            info.in_color_space = JCS_CMYK;
            break;
    }
    jpeg_set_defaults(&info);
    if (colours == JpegColours::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * info.input_components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

Bytes EncodeDib(const DibLayout& layout) {
    Bytes out;
    PutLe32(out, layout.headerSize);
    if (layout.headerSize == 12) {
        PutLe16(out, static_cast<std::uint32_t>(layout.width));
        PutLe16(out, static_cast<std::uint32_t>(layout.height));
        PutLe16(out, 1);
        PutLe16(out, layout.bitCount);
    } else {
        PutLe32(out, static_cast<std::uint32_t>(layout.width));
        PutLe32(out, static_cast<std::uint32_t>(layout.height));
        PutLe16(out, 1);
        PutLe16(out, layout.bitCount);
        PutLe32(out, layout.compression);
        PutLe32(out, static_cast<std::uint32_t>(layout.pixels.size()));
        PutLe32(out, 2835);
        PutLe32(out, 2835);
        PutLe32(out, layout.coloursUsed);
        PutLe32(out, 0);
        std::size_t mask = 0;
        for (std::uint32_t field = 40; field < layout.headerSize; field += 4, ++mask)
            PutLe32(out, mask < 4 && mask < layout.masks.size() ? layout.masks[mask] : 0);
    }
    if (layout.headerSize == 40)
        for (std::uint32_t mask : layout.masks) PutLe32(out, mask);
    out.insert(out.end(), layout.palette.begin(), layout.palette.end());
    out.insert(out.end(), layout.pixels.begin(), layout.pixels.end());
    return out;
}

Bytes EncodeBmp(const DibLayout& layout) {
    const Bytes dib = EncodeDib(layout);
    const std::size_t pixelOffset = 14 + dib.size() - layout.pixels.size();
    Bytes out{'B', 'M'};
    PutLe32(out, static_cast<std::uint32_t>(14 + dib.size()));
    PutLe32(out, 0);
    PutLe32(out, static_cast<std::uint32_t>(pixelOffset));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

Bytes EncodeIco(const std::vector<IconEntry>& entries) {
    Bytes out;
    PutLe16(out, 0);
    PutLe16(out, 1);
    PutLe16(out, static_cast<std::uint32_t>(entries.size()));
    std::size_t offset = 6 + 16 * entries.size();
    for (const IconEntry& entry : entries) {
        out.push_back(static_cast<std::uint8_t>(entry.width));
        out.push_back(static_cast<std::uint8_t>(entry.height));
        out.push_back(0);
        out.push_back(0);
        PutLe16(out, 1);
        PutLe16(out, static_cast<std::uint32_t>(entry.bitCount));
        PutLe32(out, static_cast<std::uint32_t>(entry.data.size()));
        PutLe32(out, static_cast<std::uint32_t>(offset));
        offset += entry.data.size();
    }
    for (const IconEntry& entry : entries) out.insert(out.end(), entry.data.begin(), entry.data.end());
    return out;
}

std::vector<std::pair<std::string, Bytes>> SeedPictures() {
    std::vector<std::pair<std::string, Bytes>> seeds;
    std::vector<std::uint16_t> rgba;
    for (int i = 0; i < 4 * 4 * 4; ++i) rgba.push_back(static_cast<std::uint16_t>(i * 37 % 256));
    seeds.emplace_back("rgba.png", EncodePng({4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rgba, {}, {}}));
    std::vector<std::uint16_t> indices;
    for (int i = 0; i < 9 * 5; ++i) indices.push_back(static_cast<std::uint16_t>(i % 4));
    seeds.emplace_back("palette_interlaced.png",
                       EncodePng({9, 5, PNG_COLOR_TYPE_PALETTE, 2, true, indices,
                                  {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}, {0, 128}}));

    std::vector<std::uint8_t> rgb, cmyk;
    for (int i = 0; i < 16 * 16 * 3; ++i) rgb.push_back(static_cast<std::uint8_t>(i * 7));
    for (int i = 0; i < 16 * 16 * 4; ++i) cmyk.push_back(static_cast<std::uint8_t>(i * 11));
    seeds.emplace_back("rgb.jpg", EncodeJpeg(16, 16, JpegColours::Rgb, rgb));
    seeds.emplace_back("progressive.jpg", EncodeJpeg(16, 16, JpegColours::Rgb, rgb, 80, true));
    seeds.emplace_back("cmyk.jpg", EncodeJpeg(16, 16, JpegColours::Cmyk, cmyk));

    const Bytes rle8Pixels{3, 1, 0, 2, 1, 1, 0, 3, 2, 0, 1, 0, 0, 0, 2, 2, 0, 1};
    seeds.emplace_back("rle8.bmp", EncodeBmp({40, 4, 3, 8, 1, 3, {}, {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0}, rle8Pixels}));
    const Bytes rle4Pixels{5, 0x12, 0, 3, 0x21, 0x20, 0, 0, 0, 2, 1, 1, 2, 0x11, 0, 1};
    seeds.emplace_back("rle4.bmp", EncodeBmp({40, 5, 3, 4, 2, 3, {}, {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0}, rle4Pixels}));
    seeds.emplace_back("bitfields.bmp", EncodeBmp({124, 2, -2, 32, 3, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {},
                                                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}));
    seeds.emplace_back("core.bmp", EncodeBmp({12, 3, 2, 1, 0, 0, {}, {0, 0, 0, 255, 255, 255},
                                              {0xA0, 0, 0, 0, 0x40, 0, 0, 0}}));

    const Bytes iconDib = EncodeDib({40, 2, 4, 24, 0, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0,
                                                                  0x40, 0, 0, 0, 0x80, 0, 0, 0}});
    seeds.emplace_back("two.ico", EncodeIco({{2, 2, 24, iconDib}, {1, 1, 32, EncodePng({1, 1, 6, 8, false, {1, 2, 3, 4}, {}, {}})}}));
    return seeds;
}

}  // namespace test_pictures
