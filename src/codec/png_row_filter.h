#pragma once
// PNG row filters (None, Sub, Up, Average, Paeth) and the choice among them that most
// often gives the smallest file: the filter whose output bytes, read as signed, have the
// least sum of magnitudes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace codec {

// Filters rows of rowBytes bytes, `step` bytes a pixel (at least 1), each with the best
// filter, or with None when `adapt` is false. Holds its scratch room; not thread-safe.
class PngRowFilter {
public:
    PngRowFilter(std::size_t rowBytes, int step, bool adapt);

    // Writes the filter byte and the filtered row to `out` (rowBytes + 1 bytes). `prior`
    // is the row above, unfiltered, or null for the first row.
    void Filter(const std::uint8_t* row, const std::uint8_t* prior, std::uint8_t* out);

private:
    std::size_t rowBytes_;
    std::size_t step_;
    bool adapt_;
    std::vector<std::uint8_t> zeros_;
    std::vector<std::uint8_t> trial_;
};

}  // namespace codec
