#include "codec/jpeg_decoder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <optional>
#include <string>
#include <vector>

#include "codec/pixel_limits.h"

namespace codec {
namespace {

// libjpeg reaches this through cinfo.err, so the manager must be the first member.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool dataEnded = false;
};

ErrorTrap& TrapOf(j_common_ptr info) { return *reinterpret_cast<ErrorTrap*>(info->err); }

// libjpeg's default handler prints and calls exit(); we unwind to the decoder instead.
[[noreturn]] void JumpOnError(j_common_ptr info) { std::longjmp(TrapOf(info).jump, 1); }

// Warnings are not printed; running out of data is remembered so the picture is refused
// rather than padded.
void NoteWarning(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) TrapOf(info).dataEnded = true;
}

void PrintNothing(j_common_ptr) {}

// A file of many scans is read whole before the first row comes out, and every scan
// costs work on every block of its components, whatever data it holds: a few kilobytes
// of empty refinement scans can keep the decoder busy for minutes on a large picture.
// The work is counted in coefficient visits. Reading a block costs about as long as
// visiting BlockReadCost coefficients; a refinement of AC coefficients also visits every
// coefficient of its band in every block (libjpeg refines those already non-zero). Other
// work grows with the scan's data, which the file's size pays for.
constexpr std::int64_t BlockReadCost = 40;
constexpr std::int64_t CoefficientsPerBlock = 64;

// The scans of a file may do the work of this many refinements of every coefficient of
// every block. libjpeg's own progression does 2.6 to 3.6 (colour to grey), a finely
// stepped one about 5; at the limit the scans take less time than a plain decode of the
// same picture, so no file takes more than about twice as long as a plain picture of its
// size.
constexpr std::int64_t MaxFullRefinements = 8;

std::int64_t BlocksOf(const jpeg_component_info& component) {
    return static_cast<std::int64_t>(component.width_in_blocks) * component.height_in_blocks;
}

// The work of the scan whose header was read last.
std::int64_t ScanWork(const jpeg_decompress_struct& info) {
    const bool refinesAc = info.Ss > 0 && info.Ah != 0;
    const std::int64_t band = refinesAc ? std::clamp(info.Se - info.Ss + 1, 0, 63) : 0;
    std::int64_t blocks = 0;
    for (int i = 0; i < info.comps_in_scan; ++i) blocks += BlocksOf(*info.cur_comp_info[i]);
    return blocks * (BlockReadCost + band);
}

// libjpeg reaches this through cinfo.progress, so the manager must be the first member.
struct ScanBudget {
    jpeg_progress_mgr manager;
    std::int64_t limit = 0;  // coefficient visits, set once the header is read
    std::int64_t spent = 0;
    int chargedScans = 0;
};

// libjpeg calls the monitor before each step of reading the scans, so a scan is charged
// as soon as its header is read, before its data is decoded.
void ChargeNewScans(j_common_ptr common) {
    if (!common->is_decompressor) return;
    const auto& info = *reinterpret_cast<j_decompress_ptr>(common);
    ScanBudget& budget = *reinterpret_cast<ScanBudget*>(common->progress);
    if (info.input_scan_number == budget.chargedScans) return;
    budget.chargedScans = info.input_scan_number;
    budget.spent += ScanWork(info);
    if (budget.spent > budget.limit) common->err->error_exit(common);
}

// Owns one decompressor; the jump buffer is armed by whichever function calls libjpeg.
struct Decompressor {
    Decompressor() {
        info.err = jpeg_std_error(&trap.manager);
        trap.manager.error_exit = &JumpOnError;
        trap.manager.emit_message = &NoteWarning;
        trap.manager.output_message = &PrintNothing;
        budget.manager.progress_monitor = &ChargeNewScans;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    ScanBudget budget{};
    bool headerRead = false;  // so that a failure tells the header from the image data
};

// The two functions below hold setjmp; libjpeg longjmps back into them on any error.
// They keep no object with a destructor in their frame, so the jump skips nothing.

// Why libjpeg stopped: the scan budget, data that ended early, or other damage in the
// header (before it was read whole) or in the image data.
DecodeError Damage(const Decompressor& decompressor) {
    if (decompressor.budget.spent > decompressor.budget.limit) return DecodeError::Damaged("JPEG scans, far too many");
    if (!decompressor.headerRead) return DecodeError::Damaged("JPEG header");
    if (decompressor.trap.dataEnded) return DecodeError::Damaged("JPEG image data, cut short");
    return DecodeError::Damaged("JPEG image data");
}

// Nothing when the decompressor is ready to give rows, else why not.
std::optional<DecodeError> StartDecompressing(Decompressor* decompressor, const std::uint8_t* data, std::size_t size) {
    jpeg_decompress_struct* info = &decompressor->info;
    if (setjmp(decompressor->trap.jump)) return Damage(*decompressor);
    jpeg_create_decompress(info);
    info->progress = &decompressor->budget.manager;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return DecodeError::Damaged("JPEG header");
    decompressor->headerRead = true;
    if (auto refusal = SizeRefusal(info->image_width, info->image_height, "JPEG header")) return refusal;
    std::int64_t pictureBlocks = 0;
    for (int i = 0; i < info->num_components; ++i) pictureBlocks += BlocksOf(info->comp_info[i]);
    decompressor->budget.limit = MaxFullRefinements * pictureBlocks * (BlockReadCost + CoefficientsPerBlock - 1);
    switch (info->jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB: info->out_color_space = JCS_RGB; break;
        case JCS_CMYK:
        case JCS_YCCK: info->out_color_space = JCS_CMYK; break;
        default:
            return DecodeError::Unsupported("JPEG pictures of " + std::to_string(info->num_components) +
                                            " unknown colour components");
    }
    jpeg_start_decompress(info);
    if (decompressor->trap.dataEnded) return Damage(*decompressor);
    return std::nullopt;
}

// `scratch` holds one output row of the decoder's components.
bool ReadRows(Decompressor* decompressor, gfx::Image* image, std::uint8_t* scratch) {
    jpeg_decompress_struct* info = &decompressor->info;
    if (setjmp(decompressor->trap.jump)) return false;
    const bool cmyk = info->out_color_space == JCS_CMYK;
    while (info->output_scanline < info->output_height) {
        const int y = static_cast<int>(info->output_scanline);
        JSAMPROW row = cmyk ? scratch : image->row(y);
        if (jpeg_read_scanlines(info, &row, 1) != 1 || decompressor->trap.dataEnded) return false;
        if (!cmyk) continue;
        std::uint8_t* out = image->row(y);
        for (int x = 0; x < image->width(); ++x) {
            const std::uint8_t* ink = scratch + static_cast<std::size_t>(x) * 4;
            out[x * 3 + 0] = InkTimesBlack(ink[0], ink[3]);
            out[x * 3 + 1] = InkTimesBlack(ink[1], ink[3]);
            out[x * 3 + 2] = InkTimesBlack(ink[2], ink[3]);
        }
    }
    return true;
}

}  // namespace

bool LooksLikeJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

Decoded DecodeJpeg(std::span<const std::uint8_t> bytes) {
    if (!LooksLikeJpeg(bytes)) return DecodeError{};
    Decompressor decompressor;
    if (auto refusal = StartDecompressing(&decompressor, bytes.data(), bytes.size())) return std::move(*refusal);
    const jpeg_decompress_struct& info = decompressor.info;
    const int expectedComponents = info.out_color_space == JCS_CMYK ? 4 : 3;
    if (info.output_components != expectedComponents) return DecodeError::Damaged("JPEG header");
    if (auto refusal = SizeRefusal(info.output_width, info.output_height, "JPEG header")) return std::move(*refusal);

    gfx::Image image(static_cast<int>(info.output_width), static_cast<int>(info.output_height), 3);
    std::vector<std::uint8_t> scratch(expectedComponents == 4 ? static_cast<std::size_t>(info.output_width) * 4 : 0);
    if (!ReadRows(&decompressor, &image, scratch.data())) return Damage(decompressor);
    return image;
}

}  // namespace codec
