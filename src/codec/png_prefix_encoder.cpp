/*
 * Builds the start of PNG files for pictures that share their first rows: the signature, IHDR and
 * the shared rows are compressed once into head_, and a deflater branch is kept at each requested
 * row count and at the end of the shared rows. Finish writes the head up to a kept state, branches
 * that state and compresses the picture's own remaining rows, then IEND. Finish leaves the object
 * unchanged, so it can serve several pictures.
 */
#include "codec/png_prefix_encoder.h"

#include <algorithm>
#include <cerrno>

#include "base/result.h"
#include "codec/png_container.h"

namespace codec {
namespace {

// The file's start is kept in pieces of about this size: large enough to go to the file
// without being copied into its buffer, small enough that no piece grows far past it.
constexpr std::size_t kHeadPieceBytes = 256 * 1024;

}  // namespace

PngPrefix::PngPrefix(int width, int height, std::span<const std::uint8_t> sharedRows,
                     const publish::StopCheck& stopped, std::span<const int> alsoFrom)
    : rowBytes_(static_cast<std::size_t>(width) * 3), height_(height) {
    // Shared rows must be whole rows and no more than the height: with width 10 a row is 30 bytes,
    // so 95 bytes fail.
    if (sharedRows.size() % rowBytes_ != 0 || sharedRows.size() / rowBytes_ > static_cast<std::size_t>(height)) {
        error_ = EINVAL;
        return;
    }
    rows_ = static_cast<int>(sharedRows.size() / rowBytes_);
    std::vector<int> keptRows;
    // Counts outside 0 … rows_ − 1 are dropped; rows_ itself is always kept last, and sorting with
    // unique lets one pass match them.
    for (const int rows : alsoFrom)
        if (rows >= 0 && rows < rows_) keptRows.push_back(rows);
    std::sort(keptRows.begin(), keptRows.end());
    keptRows.erase(std::unique(keptRows.begin(), keptRows.end()), keptRows.end());
    kept_.reserve(keptRows.size() + 1);

    PngDeflater deflater(width, height);
    std::size_t headBytes = 0;  // in the pieces before the last
    // headBytes counts the pieces before the current one, so headBytes plus its size is the offset
    // in the whole head.
    const auto newPiece = [&] {
        if (!head_.empty()) headBytes += head_.back().size();
        head_.emplace_back().reserve(kHeadPieceBytes + 2 * IdatChunkBytes);
    };
    newPiece();
    AppendPngHead(head_.back(), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    auto nextKept = keptRows.begin();
    for (int row = 0; row < rows_; ++row) {
        if (stopped && stopped()) {
            error_ = ECANCELED;
            return;
        }
        if (nextKept != keptRows.end() && *nextKept == row) {
            // The branch is taken before the row is added: a state kept at 2 holds rows 0 and 1
            // and the head bytes written so far.
            kept_.push_back({row, headBytes + head_.back().size(), deflater.Branch()});
            ++nextKept;
        }
        if (head_.back().size() >= kHeadPieceBytes) newPiece();
        deflater.AddRow(&sharedRows[rowBytes_ * static_cast<std::size_t>(row)], head_.back());
    }
    error_ = deflater.error();
    // The final state lets Finish start from all shared rows; it is kept even when the deflater
    // failed, whose error every Finish returns.
    kept_.push_back({rows_, headBytes + head_.back().size(), std::move(deflater)});
}

std::error_code PngPrefix::Finish(int from, std::span<const std::uint8_t> ownRows, publish::OutputFile& file) const {
    if (error_ != 0) return base::ErrnoCode(error_);
    const auto state = std::find_if(kept_.begin(), kept_.end(), [from](const KeptState& kept) { return kept.rows == from; });
    // ownRows must cover rows from … height − 1: height 100, from 40 and width 10 need 60 × 30 =
    // 1800 bytes.
    if (state == kept_.end() || ownRows.size() != rowBytes_ * static_cast<std::size_t>(height_ - from))
        return base::ErrnoCode(EINVAL);
    // A new branch leaves the kept state as it was for later calls.
    PngDeflater deflater = state->deflater.Branch();
    std::size_t headLeft = state->headBytes;
    // The head may end mid-piece; bytes after headBytes came from shared rows this picture
    // replaces.
    for (auto piece = head_.begin(); piece != head_.end() && headLeft > 0; ++piece) {
        const std::size_t bytes = std::min(headLeft, piece->size());
        if (!file.Write({piece->data(), bytes})) return file.error();
        headLeft -= bytes;
    }
    std::vector<std::uint8_t> chunks;
    // A deflater error ends the loop; Finish then does nothing and the error is returned below.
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
