#include "codec/png_prefix_encoder.h"

#include <cerrno>
#include <utility>

#include "base/result.h"
#include "codec/png_container.h"

namespace codec {

PngPrefix::PngPrefix(int width, int height, std::span<const std::uint8_t> sharedRows,
                     const publish::StopCheck& stopped)
    : rowBytes_(static_cast<std::size_t>(width) * 3), height_(height), deflater_(width, height) {
    if (sharedRows.size() % rowBytes_ != 0 || sharedRows.size() / rowBytes_ > static_cast<std::size_t>(height)) {
        error_ = EINVAL;
        return;
    }
    AppendPngHead(head_.emplace_back(), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    std::vector<std::uint8_t> chunks;
    for (std::size_t at = 0; at < sharedRows.size(); at += rowBytes_) {
        if (stopped && stopped()) {
            error_ = ECANCELED;
            return;
        }
        deflater_.AddRow(&sharedRows[at], chunks);
        if (!chunks.empty()) head_.push_back(std::exchange(chunks, {}));
    }
    error_ = deflater_.error();
}

std::error_code PngPrefix::Finish(std::span<const std::uint8_t> ownRows, publish::OutputFile& file) const {
    if (error_ != 0) return base::ErrnoCode(error_);
    if (ownRows.size() != rowBytes_ * static_cast<std::size_t>(height_ - rows())) return base::ErrnoCode(EINVAL);
    PngDeflater deflater = deflater_.Branch();
    for (const std::vector<std::uint8_t>& piece : head_)
        if (!file.Write(piece)) return file.error();
    std::vector<std::uint8_t> chunks;
    for (std::size_t at = 0; at < ownRows.size() && deflater.error() == 0; at += rowBytes_) {
        if (file.Abandoned()) return file.error();
        deflater.AddRow(&ownRows[at], chunks);
        if (!chunks.empty() && !file.Write(chunks)) return file.error();
        chunks.clear();
    }
    deflater.Finish(chunks);
    if (deflater.error() != 0) return base::ErrnoCode(deflater.error());
    AppendPngEnd(chunks);
    if (!file.Write(chunks)) return file.error();
    return {};
}

}  // namespace codec
