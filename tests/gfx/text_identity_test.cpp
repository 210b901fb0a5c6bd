// Labels in one script and one direction whose characters are all in the chosen face draw
// the same bytes as they always have. The digests were taken from the drawing code as it was before
// labels were laid out by direction and script and before faces could stand in for one
// another; a changed digest means such a label now looks different on every picture made
// with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "gfx/text.h"
#include "support/noise_image.h"

namespace gfx {
namespace {

// FNV-1a over the pixel bytes, with the size first.
std::uint64_t Digest(const Image& image) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const int v : {image.width(), image.height(), image.channels()})
        for (int shift = 0; shift < 32; shift += 8) mix(static_cast<std::uint8_t>(v >> shift));
    for (std::size_t i = 0; i < image.stride() * static_cast<std::size_t>(image.height()); ++i) mix(image.data()[i]);
    return hash;
}

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

struct IdentityCase {
    const char* label;
    const char* face;
    int pixels;
    const char* text;
    const char* transparent;   // digest of the text drawn over noise
    const char* allChannels;   // digest of the text drawn in all-channels mode
};

class CoveredLabels : public testing::TestWithParam<IdentityCase> {
protected:
    FontEngine engine;
};

TEST_P(CoveredLabels, DrawTheBytesTheyAlwaysDrew) {
    const IdentityCase& c = GetParam();
    auto font = engine.makeFont(c.face, c.pixels);
    ASSERT_TRUE(font);
    const TextSize size = font->measure(c.text);
    // Room around the line box for glyphs that overhang it; the label also sticks out of the
    // picture at the right, so clipping is covered too.
    const int width = static_cast<int>(size.width) + 9;
    const int height = static_cast<int>(size.height) + 12;

    Image over = testing_support::Noise(width, height, 3, 17);
    DrawTextTransparent(over, *font, c.text, 14, 6, Rgba{250, 40, 90, 255});
    Image glyphs(width, height, 4);
    DrawTextAllChannels(glyphs, *font, c.text, 14, 6, Rgba{10, 200, 30, 180}, Rgba{1, 2, 3, 4});

    EXPECT_EQ(Hex(Digest(over)), c.transparent) << "size " << size.width << " x " << size.height;
    EXPECT_EQ(Hex(Digest(glyphs)), c.allChannels);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoveredLabels,
    testing::Values(
        IdentityCase{"arial_number", "Arial", 40, "Ep 1", "00b684c62f2e741e", "6d24881c7418359c"},
        IdentityCase{"arial_zeros", "Arial", 40, "#00007", "f518322a5a17b00c", "c3a5237463dfdd08"},
        IdentityCase{"arial_kerning_and_ligatures", "Arial", 40, "AVATAR To Wij ffi", "322f8d52a623cfb6", "32e5cf63731035a5"},
        IdentityCase{"arial_accents_and_dash", "Arial", 40, "\xC3\x89pisode 12 \xE2\x80\x93 fin", "0e22abe3cbb1a8e7", "9daa15912c2d0b30"},
        IdentityCase{"arial_blanks_at_both_ends", "Arial", 40, "  End  ", "bb66c6dce2501dbc", "2d96cb8a9f5ca189"},
        IdentityCase{"arial_large", "Arial", 267, "888", "e32afe64a31a070b", "9fb3918f5988e762"},
        IdentityCase{"serif_brackets", "Liberation Serif", 31, "Part 12 (final) [b]", "02865f8eac1271cb", "d7d0be0e75db479f"},
        IdentityCase{"mono_slash", "Liberation Mono", 24, "Ep 001/200", "e2bc347792759908", "59bd329bf51075da"},
        IdentityCase{"dejavu_number", "DejaVu Sans", 53, "Folge 12", "950a80db91983469", "2cee9e8a252fbdd9"},
        IdentityCase{"dejavu_cyrillic", "DejaVu Sans", 53, "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x8F 12", "70b31819d4d54d06", "9400c84214bef7ee"},
        IdentityCase{"dejavu_greek", "DejaVu Serif", 29, "\xCE\x95\xCF\x80\xCE\xB5\xCE\xAF\xCF\x83\xCE\xBF\xCE\xB4\xCE\xB9\xCE\xBF 7", "2524c182ebdf2241", "231c61335deff1af"},
        IdentityCase{"dejavu_latin_then_cyrillic", "DejaVu Sans", 41, "Ep 12 \xD0\xA1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x8F", "73a30387ceb326b1", "2397b48b4092d66e"},
        IdentityCase{"second_family_name_condensed", "DejaVu Sans Condensed", 37, "Folge 12", "4d39d6c582cf82c1", "d075b78dd17b690b"},
        IdentityCase{"second_family_name_light", "DejaVu Sans Light", 37, "Folge 12", "5a16cde795d50c78", "543e516834f0e2de"},
        IdentityCase{"family_name_in_other_case", "dejavu serif", 37, "Folge 12", "8b59a20da6c5cf8a", "5b9cdc730258eb9d"},
        IdentityCase{"arabic_word_without_digits", "DejaVu Sans", 45, "\xD8\xA7\xD9\x84\xD8\xAD\xD9\x84\xD9\x82\xD8\xA9", "0a870d933e89c4a9", "e34ba054ea6d5562"},
        IdentityCase{"hebrew_words_without_digits", "Noto Sans Hebrew", 38, "\xD7\xA4\xD7\xA8\xD7\xA7 \xD7\x90\xD7\x97\xD7\xA8\xD7\x95\xD7\x9F", "b35f4c742af4272e", "440d7a8286e21a2c"},
        IdentityCase{"unknown_name_draws_the_fallback_family", "Comic Nonexistent", 30, "End", "5c5b2be63abc6f65", "ce1e0822d370704f"}),
    [](const testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace gfx
