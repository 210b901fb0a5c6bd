#include "codec/deflate_segments.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

using codec::DeflateSegment;
using codec::SegmentCompression;

// The data a zlib stream holds, read by zlib; empty when zlib refuses the stream.
std::optional<std::vector<std::uint8_t>> Inflated(const std::vector<std::uint8_t>& stream, std::size_t size) {
    std::vector<std::uint8_t> data(size + 1);
    uLongf length = static_cast<uLongf>(data.size());
    if (uncompress(data.data(), &length, stream.data(), static_cast<uLong>(stream.size())) != Z_OK) return std::nullopt;
    data.resize(length);
    return data;
}

// Pieces of several kinds: incompressible noise (stored blocks), text that repeats (long
// matches), runs of one byte, and the tiny and empty.
std::vector<std::vector<std::uint8_t>> Pieces() {
    std::mt19937 random(11);
    std::vector<std::vector<std::uint8_t>> pieces;
    std::vector<std::uint8_t> noise(100000);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
    pieces.push_back(noise);
    std::vector<std::uint8_t> text;
    while (text.size() < 200000) {
        const std::string line = "frame " + std::to_string(random() % 1000) + " of a numbered series\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    pieces.push_back(text);
    pieces.push_back(std::vector<std::uint8_t>(70000, 0x42));
    pieces.push_back({7});
    pieces.push_back({});
    return pieces;
}

struct Case {
    const char* name;
    SegmentCompression compression;
};

const Case kCompressions[] = {
    {"libdeflate_1", {SegmentCompression::Library::Libdeflate, 1}},
    {"libdeflate_6", {SegmentCompression::Library::Libdeflate, 6}},
    {"libdeflate_10", {SegmentCompression::Library::Libdeflate, 10}},
    {"libdeflate_12", {SegmentCompression::Library::Libdeflate, 12}},
    {"zlib_9", {SegmentCompression::Library::Zlib, 9}},
};

TEST(DeflateSegments, JoinedSegmentsHoldTheirPiecesEndToEnd) {
    const std::vector<std::vector<std::uint8_t>> pieces = Pieces();
    for (const Case& a : kCompressions) {
        for (const Case& b : kCompressions) {
            SCOPED_TRACE(std::string(a.name) + " then " + b.name);
            // Every piece twice, by turns in each compression, so segments start at many bit offsets.
            std::vector<DeflateSegment> segments;
            std::vector<std::uint8_t> expected;
            for (int round = 0; round < 2; ++round)
                for (const std::vector<std::uint8_t>& piece : pieces) {
                    const SegmentCompression compression = segments.size() % 2 == 0 ? a.compression : b.compression;
                    std::optional<DeflateSegment> segment = codec::CompressSegment(piece, compression);
                    ASSERT_TRUE(segment);
                    EXPECT_EQ(segment->dataBytes, piece.size());
                    segments.push_back(std::move(*segment));
                    expected.insert(expected.end(), piece.begin(), piece.end());
                }
            std::vector<const DeflateSegment*> order;
            for (const DeflateSegment& segment : segments) order.push_back(&segment);
            EXPECT_EQ(Inflated(codec::JoinSegments(order), expected.size()), expected);
        }
    }
}

TEST(DeflateSegments, SegmentsKeepNoBitPastTheirEnd) {
    for (const Case& c : kCompressions) {
        SCOPED_TRACE(c.name);
        for (const std::vector<std::uint8_t>& piece : Pieces()) {
            const std::optional<DeflateSegment> segment = codec::CompressSegment(piece, c.compression);
            ASSERT_TRUE(segment);
            EXPECT_EQ(segment->bytes.size(), (segment->bits + 7) / 8);
            if (segment->bits % 8 != 0) {
                EXPECT_EQ(segment->bytes.back() >> (segment->bits % 8), 0);
            }
        }
    }
}

TEST(DeflateSegments, NoSegmentsMakeAnEmptyStream) {
    EXPECT_EQ(Inflated(codec::JoinSegments({}), 0), std::vector<std::uint8_t>());
}

}  // namespace
