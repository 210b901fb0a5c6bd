#include "codec/jpeg_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <exception>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "base/result.h"

namespace codec {
namespace {

// The library's error manager, extended with the place to jump back to instead of
// letting the library end the process.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}
void IgnoreJpegMessage(j_common_ptr, int /*level*/) {}
void IgnoreJpegOutput(j_common_ptr) {}

// Owns a compress struct; destroying one that was never created is harmless because
// it starts zeroed.
class JpegCompressHandle {
public:
    JpegCompressHandle() {
        jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = OnJpegError;
        errors_.manager.emit_message = IgnoreJpegMessage;
        errors_.manager.output_message = IgnoreJpegOutput;
        cinfo_.err = &errors_.manager;
    }
    ~JpegCompressHandle() { jpeg_destroy_compress(&cinfo_); }
    JpegCompressHandle(const JpegCompressHandle&) = delete;
    JpegCompressHandle& operator=(const JpegCompressHandle&) = delete;

    jpeg_compress_struct* cinfo() { return &cinfo_; }
    JpegErrors* errors() { return &errors_; }

private:
    JpegErrors errors_{};
    jpeg_compress_struct cinfo_{};
};

// Hands the library's output to a publish::OutputFile; a failed write ends the encode.
struct OutputFileDestination {
    jpeg_destination_mgr manager;
    publish::OutputFile* file;
    std::exception_ptr thrown;  // a write's exception, carried past the library and thrown again beyond it
    std::array<JOCTET, 16384> buffer;
};

OutputFileDestination* DestinationOf(j_compress_ptr cinfo) {
    return reinterpret_cast<OutputFileDestination*>(cinfo->dest);
}

void StartOutput(j_compress_ptr cinfo) {
    OutputFileDestination* destination = DestinationOf(cinfo);
    destination->manager.next_output_byte = destination->buffer.data();
    destination->manager.free_in_buffer = destination->buffer.size();
}

// Called from inside the library: nothing may unwind through it, and the jump back to
// Encode happens outside the handler, never from inside a catch block.
void Hand(j_compress_ptr cinfo, std::size_t bytes) {
    OutputFileDestination* destination = DestinationOf(cinfo);
    bool written = false;
    try {
        written = destination->file->Write({destination->buffer.data(), bytes}).ok();
    } catch (...) {
        destination->thrown = std::current_exception();
    }
    if (!written) ERREXIT(cinfo, JERR_FILE_WRITE);
    StartOutput(cinfo);
}

// Called with the whole buffer full, whatever free_in_buffer says.
boolean HandFullBuffer(j_compress_ptr cinfo) {
    Hand(cinfo, DestinationOf(cinfo)->buffer.size());
    return TRUE;
}

void HandRest(j_compress_ptr cinfo) {
    OutputFileDestination* destination = DestinationOf(cinfo);
    Hand(cinfo, destination->buffer.size() - destination->manager.free_in_buffer);
}

// Every library call that may long-jump back lives in this frame, which holds no object
// with a destructor: the jump skips nothing that needs cleaning up.
bool Encode(jpeg_compress_struct* cinfo, JpegErrors* errors, OutputFileDestination* destination,
            const gfx::Image& rgb, int quality) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_compress(cinfo);  // keeps cinfo->err
    cinfo->dest = &destination->manager;
    cinfo->image_width = static_cast<JDIMENSION>(rgb.width());
    cinfo->image_height = static_cast<JDIMENSION>(rgb.height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, FALSE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // Leaves the library part-way; the handle's destruction frees what it holds.
        if (destination->file->Abandoned()) return false;
        // The library only reads the rows it is given.
        JSAMPROW row[1] = {const_cast<JSAMPLE*>(rgb.row(static_cast<int>(cinfo->next_scanline)))};
        jpeg_write_scanlines(cinfo, row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace

std::error_code EncodeJpeg(const gfx::Image& rgb, int level, publish::OutputFile& file) {
    if (rgb.empty() || rgb.channels() != 3) return base::ErrnoCode(EINVAL);
    const int quality = 10 * std::clamp(level, 0, 10);
    JpegCompressHandle handle;
    OutputFileDestination destination{};
    destination.manager.init_destination = StartOutput;
    destination.manager.empty_output_buffer = HandFullBuffer;
    destination.manager.term_destination = HandRest;
    destination.file = &file;
    if (!Encode(handle.cinfo(), handle.errors(), &destination, rgb, quality)) {
        if (destination.thrown) std::rethrow_exception(destination.thrown);
        return file.error() ? file.error() : base::ErrnoCode(EIO);
    }
    return {};
}

std::error_code WriteJpeg(const gfx::Image& rgb, const std::string& path, int level) {
    return publish::WriteOutputFile(path, [&](publish::OutputFile& file) { return EncodeJpeg(rgb, level, file); });
}

}  // namespace codec
