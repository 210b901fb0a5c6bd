#pragma once
// One zlib stream made of pieces of data compressed apart: each piece is compressed on
// its own (by libdeflate, or by zlib) into a deflate segment, its last block marked as
// not the last, and the segments are laid end to end behind a zlib header, each begun on
// a byte (an empty stored block between two fills the gap), then closed by an empty
// final block and the Adler-32 of all the data. A piece that
// stays the same from one picture to the next is so compressed once and used again, and
// pieces can be compressed on several threads.
//
// No match reaches back from one segment into the one before it: a segment costs its
// piece a little of the compression a whole stream would give it (well under 1 % for
// pieces of 100 kB or more).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace codec {

// A piece of data compressed to a sequence of non-final deflate blocks.
struct DeflateSegment {
    std::vector<std::uint8_t> bytes;  // the blocks, least significant bit first; bits past `bits` are 0
    std::uint64_t bits = 0;           // of the blocks in `bytes`
    std::uint32_t adler = 1;          // Adler-32 of the piece
    std::uint64_t dataBytes = 0;      // the piece's length
};

// How a piece is compressed: libdeflate at a level of 1 … 12, or zlib at level 9 as the
// plain PNG writer compresses (which wins on some flat drawings).
struct SegmentCompression {
    enum class Library { Libdeflate, Zlib };
    Library library = Library::Libdeflate;
    int level = 6;
};

// The piece compressed as a segment; empty when the compressor could not get its memory.
std::optional<DeflateSegment> CompressSegment(std::span<const std::uint8_t> piece, SegmentCompression compression);

// The zlib stream of the pieces of `segments`, in order: their data, end to end.
std::vector<std::uint8_t> JoinSegments(std::span<const DeflateSegment* const> segments);

}  // namespace codec
