#include "codec/deflate_segments.h"

#include <libdeflate.h>
#include <zlib.h>

#include <memory>

namespace codec {
namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// A raw deflate stream (final block last); empty when no memory.
std::vector<std::uint8_t> RawDeflate(std::span<const std::uint8_t> piece, SegmentCompression compression) {
    if (compression.library == SegmentCompression::Library::Libdeflate) {
        const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
            libdeflate_alloc_compressor(compression.level));
        if (!compressor) return {};
        std::vector<std::uint8_t> stream(libdeflate_deflate_compress_bound(compressor.get(), piece.size()));
        stream.resize(
            libdeflate_deflate_compress(compressor.get(), piece.data(), piece.size(), stream.data(), stream.size()));
        return stream;
    }
    z_stream zlib{};
    // The plain PNG writer's settings: window 2^15, memory level 8, the default strategy.
    if (deflateInit2(&zlib, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::vector<std::uint8_t> stream(deflateBound(&zlib, piece.size()));
    zlib.next_in = const_cast<Bytef*>(piece.data());  // zlib's API is not const-correct
    zlib.avail_in = static_cast<uInt>(piece.size());
    zlib.next_out = stream.data();
    zlib.avail_out = static_cast<uInt>(stream.size());
    const int result = deflate(&zlib, Z_FINISH);
    stream.resize(result == Z_STREAM_END ? zlib.total_out : 0);
    deflateEnd(&zlib);
    return stream;
}

struct FinalBlock {
    std::uint64_t start = 0;  // bit offset of its header
    std::uint64_t end = 0;    // bit offset just past its end-of-block code
};

// Walks the blocks of a raw deflate stream with zlib, which stops at each block's end
// when asked to (Z_BLOCK) and then tells how many bits of the last byte it took are
// still unused; empty when the stream is not whole.
std::optional<FinalBlock> FindFinalBlock(std::span<const std::uint8_t> stream) {
    z_stream zlib{};
    if (inflateInit2(&zlib, -15) != Z_OK) return std::nullopt;
    zlib.next_in = const_cast<Bytef*>(stream.data());
    zlib.avail_in = static_cast<uInt>(stream.size());
    std::vector<std::uint8_t> scratch(std::size_t{1} << 16);
    std::optional<FinalBlock> found;
    std::uint64_t blockStart = 0;
    for (;;) {
        zlib.next_out = scratch.data();
        zlib.avail_out = static_cast<uInt>(scratch.size());
        // Z_STREAM_END is never reached, as the final block's end stops first; Z_BUF_ERROR
        // means the stream ends early.
        if (inflate(&zlib, Z_BLOCK) != Z_OK) break;
        constexpr int AtBlockEnd = 128, InFinalBlock = 64, UnusedBits = 63;
        if ((zlib.data_type & AtBlockEnd) != 0) {
            const std::uint64_t at = std::uint64_t{zlib.total_in} * 8 - static_cast<std::uint64_t>(zlib.data_type & UnusedBits);
            if ((zlib.data_type & InFinalBlock) != 0) {
                found = FinalBlock{blockStart, at};
                break;
            }
            blockStart = at;
        }
    }
    inflateEnd(&zlib);
    return found;
}

// Bits laid end to end, least significant first, as deflate lays them.
class BitLine {
public:
    explicit BitLine(std::size_t reserveBytes) { bytes_.reserve(reserveBytes); }

    void AppendBits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (bits_ % 8 == 0) bytes_.push_back(0);
            bytes_.back() |= static_cast<std::uint8_t>(((value >> i) & 1u) << (bits_ % 8));
            ++bits_;
        }
    }

    // Starts the next block on a byte: a stored block's data lies on whole bytes of the
    // stream, so a segment holding one is only valid where it begins on a byte, as it was
    // compressed. An empty stored block ("not last", type 0, then its length 0 and that
    // length's complement on the next byte) gets there as zlib's sync flush does.
    void AlignWithEmptyStoredBlock() {
        if (bits_ % 8 == 0) return;
        AppendBits(0, 3);
        const std::uint8_t emptyLength[] = {0x00, 0x00, 0xFF, 0xFF};
        AppendBytes(emptyLength);
    }

    // `source` holds `bits` bits, the rest of its last byte 0; they begin on a byte.
    void AppendAligned(const std::vector<std::uint8_t>& source, std::uint64_t bits) {
        AlignWithEmptyStoredBlock();
        bytes_.insert(bytes_.end(), source.begin(), source.begin() + static_cast<std::ptrdiff_t>((bits + 7) / 8));
        bits_ += bits;
    }

    // Whole bytes, begun on the next byte.
    void AppendBytes(std::span<const std::uint8_t> whole) {
        bits_ = (bits_ + 7) / 8 * 8;
        bytes_.insert(bytes_.end(), whole.begin(), whole.end());
        bits_ += 8 * whole.size();
    }

    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t bits_ = 0;
};

}  // namespace

std::optional<DeflateSegment> CompressSegment(std::span<const std::uint8_t> piece, SegmentCompression compression) {
    std::vector<std::uint8_t> stream = RawDeflate(piece, compression);
    if (stream.empty()) return std::nullopt;
    const std::optional<FinalBlock> final = FindFinalBlock(stream);
    if (!final) return std::nullopt;
    // Clear the final block's "last block" bit, the first of its header, and what lies past its end.
    stream[final->start / 8] &= static_cast<std::uint8_t>(~(1u << (final->start % 8)));
    stream.resize(static_cast<std::size_t>((final->end + 7) / 8));
    if (final->end % 8 != 0) stream.back() &= static_cast<std::uint8_t>((1u << (final->end % 8)) - 1);

    DeflateSegment segment;
    segment.bytes = std::move(stream);
    segment.bits = final->end;
    segment.adler = static_cast<std::uint32_t>(adler32_z(1, piece.data(), piece.size()));
    segment.dataBytes = piece.size();
    return segment;
}

std::vector<std::uint8_t> JoinSegments(std::span<const DeflateSegment* const> segments) {
    std::size_t bytes = 16;
    for (const DeflateSegment* segment : segments) bytes += segment->bytes.size();
    BitLine line(bytes);
    // A 32 kB window and the strongest level, as a check that 31 divides.
    const std::uint8_t header[] = {0x78, 0xDA};
    line.AppendBytes(header);
    uLong adler = 1;
    for (const DeflateSegment* segment : segments) {
        line.AppendAligned(segment->bytes, segment->bits);
        adler = adler32_combine64(adler, segment->adler, static_cast<z_off64_t>(segment->dataBytes));
    }
    // An empty final block with the fixed codes: "last", type 1, then the 7-bit end code 0.
    line.AppendBits(0b011, 3);
    line.AppendBits(0, 7);
    const auto checksum = static_cast<std::uint32_t>(adler);
    const std::uint8_t trailer[] = {static_cast<std::uint8_t>(checksum >> 24), static_cast<std::uint8_t>(checksum >> 16),
                                    static_cast<std::uint8_t>(checksum >> 8), static_cast<std::uint8_t>(checksum)};
    line.AppendBytes(trailer);
    return line.Take();
}

}  // namespace codec
