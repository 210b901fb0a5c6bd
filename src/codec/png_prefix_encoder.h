#pragma once
// The start of the PNG files of width × height RGB pictures that share their first
// rows: the file's bytes as far as those rows settle them (signature, IHDR and the IDAT
// chunks they complete) and the compressor's state after them. Made once, it finishes
// any number of such files, each from its own branch of that state, so the shared rows
// are compressed once; every file is byte for byte the one a whole encode writes
// (png_writer.h). Besides the state after all the shared rows it can keep the state
// after fewer of them, so that pictures which share fewer rows are finished from there.
//
// Rows are handed over as whole rows of width × 3 bytes, top to bottom, without gaps.
// Finish may be called from several threads at once; each call holds one compressor
// state while it runs.
//
// Both the making and the finishing can be abandoned (a series being stopped): they ask
// their stop check between rows and end with ECANCELED once it answers true.

#include <cstdint>
#include <span>
#include <vector>

#include <system_error>

#include "codec/png_deflater.h"
#include "publish/output_file.h"

namespace codec {

class PngPrefix {
public:
    // Compresses `sharedRows`, the first rows of every picture this prefix finishes; there
    // may be none, and at most `height`. width and height must be ≥ 1. The state is kept
    // after all of them and after each count in `alsoFrom` that is fewer (the others are
    // left out). When `stopped` answers true before the rows are done, the prefix is in
    // error (ECANCELED).
    PngPrefix(int width, int height, std::span<const std::uint8_t> sharedRows,
              const publish::StopCheck& stopped = {}, std::span<const int> alsoFrom = {});

    // All the shared rows.
    int rows() const { return rows_; }
    // ENOMEM when the compressor could not be made, EINVAL for rows that do not fit,
    // ECANCELED when it was abandoned; then Finish writes nothing.
    int error() const { return error_; }

    // Writes into `file` the PNG of the picture that shares the first `from` rows, rows()
    // or a count of `alsoFrom`, and whose rows from there on, height − from of them, are
    // `ownRows`. Returns an empty error code or the reason (EINVAL when `from` is no kept
    // count or ownRows holds another number of rows, ECANCELED when the file's writing was
    // abandoned (publish::OutputFile::Abandoned, asked between rows)).
    [[nodiscard]] std::error_code Finish(int from, std::span<const std::uint8_t> ownRows,
                                         publish::OutputFile& file) const;
    // The same, for a picture that shares all the rows.
    [[nodiscard]] std::error_code Finish(std::span<const std::uint8_t> ownRows, publish::OutputFile& file) const {
        return Finish(rows(), ownRows, file);
    }

private:
    // The compressor's state after some of the shared rows.
    struct KeptState {
        int rows;
        std::size_t headBytes;  // the first bytes of head_ that precede it
        PngDeflater deflater;
    };

    std::size_t rowBytes_;
    int height_;
    int rows_ = 0;
    // The file's bytes the shared rows settle, in pieces: one whole buffer would have to
    // grow, and hold up to twice the room it needs.
    std::vector<std::vector<std::uint8_t>> head_;
    std::vector<KeptState> kept_;  // by rows, ascending; the last one after all of them
    int error_ = 0;
};

}  // namespace codec
