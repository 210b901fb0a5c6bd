/*
 * Reads a PNG held in memory through a custom read callback. libpng expands palettes and low-bit
 * grey and copies grey into three channels, giving an 8-bit RGB image. Any libpng error, such as a
 * short file or a result that is not three 8-bit channels, longjmps back to the setjmp and yields
 * an empty image.
 */
#pragma once
// Reads any PNG with libpng, expanded to 8-bit RGB: a decoder that shares nothing with
// the writers under test.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "gfx/image.h"

namespace test_pictures {

// Empty when libpng refuses the file.
inline gfx::Image LibpngRgb(const std::vector<unsigned char>& file) {
    // A cursor over the caller's bytes; reading past their end raises a libpng error, which jumps
    // back to the setjmp.
    struct Input {
        const std::vector<unsigned char>* bytes;
        std::size_t at = 0;
        static void Read(png_structp png, png_bytep out, png_size_t size) {
            auto* input = static_cast<Input*>(png_get_io_ptr(png));
            if (input->at + size > input->bytes->size()) png_error(png, "short file");
            std::copy_n(input->bytes->data() + input->at, size, out);
            input->at += size;
        }
    };
    Input input{&file};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    gfx::Image image;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_read_fn(png, &input, Input::Read);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    // Checked after png_read_update_info, so it sees the expanded layout; a picture with an alpha
    // channel or 16-bit samples ends here.
    if (png_get_channels(png, info) != 3 || png_get_bit_depth(png, info) != 8) png_error(png, "not RGB");
    image = gfx::Image(static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info)), 3);
    std::vector<png_bytep> rows;
    for (int y = 0; y < image.height(); ++y) rows.push_back(image.row(y));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

}  // namespace test_pictures
