#include "codec/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>

#include "codec/output_file.h"

namespace codec {
namespace {

[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void IgnorePngWarning(png_structp, png_const_charp) {}

// Owns a libpng write struct and its info struct.
class PngWriteHandle {
public:
    PngWriteHandle() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, IgnorePngWarning);
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
    }
    ~PngWriteHandle() { png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr); }
    PngWriteHandle(const PngWriteHandle&) = delete;
    PngWriteHandle& operator=(const PngWriteHandle&) = delete;

    bool valid() const { return png_ != nullptr && info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

void WriteToOutputFile(png_structp png, png_bytep data, png_size_t size) {
    auto* file = static_cast<OutputFile*>(png_get_io_ptr(png));
    if (!file->Write({data, size})) png_error(png, "write failed");
}
void NoFlush(png_structp) {}

// Every libpng call that may long-jump back lives in this frame, which holds no object
// with a destructor: the jump skips nothing that needs cleaning up.
bool Encode(png_structp png, png_infop info, OutputFile* file, const gfx::Image& rgb) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, file, WriteToOutputFile, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgb.width()), static_cast<png_uint_32>(rgb.height()),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < rgb.height(); ++y) png_write_row(png, rgb.row(y));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

int EncodePng(const gfx::Image& rgb, OutputFile& file) {
    if (rgb.empty() || rgb.channels() != 3) return EINVAL;
    PngWriteHandle handle;
    if (!handle.valid()) return ENOMEM;
    if (!Encode(handle.png(), handle.info(), &file, rgb)) return file.error() != 0 ? file.error() : EIO;
    return 0;
}

int WritePng(const gfx::Image& rgb, const std::string& path) {
    return WriteOutputFile(path, [&rgb](OutputFile& file) { return EncodePng(rgb, file); });
}

}  // namespace codec
