// Labels in one script and one direction whose characters are all in the chosen face draw
// what the reference pictures in tests/fixtures/text_references show. The references were
// drawn by the code whose output had not changed since before labels were laid out by
// direction and script and before faces could stand in for one another; a difference
// means such a label now looks different on every picture made with it — or that the
// font, FreeType or HarfBuzz packages changed, which the pictures written beside the
// failure let one judge. scripts/update-references draws them anew.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "gfx/text.h"
#include "support/reference_picture.h"

namespace gfx {
namespace {

// Seeded random colours in 4 × 4 blocks: every blend meets varied backgrounds, and the
// reference pictures stay small.
Image BlockNoise(int width, int height, unsigned seed) {
    Image image(width, height, 3);
    std::mt19937 random(seed);
    std::vector<std::uint8_t> blocks(static_cast<std::size_t>((width + 3) / 4) * ((height + 3) / 4) * 3);
    for (std::uint8_t& value : blocks) value = static_cast<std::uint8_t>(random());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.data()[static_cast<std::size_t>(y) * image.stride() + 3 * x + c] =
                    blocks[(static_cast<std::size_t>(y / 4) * ((width + 3) / 4) + x / 4) * 3 + c];
    return image;
}

void ExpectReference(const Image& drawn, const std::string& name) {
    const testing_support::ReferenceComparison comparison = testing_support::CompareWithReference(
        drawn, std::string(STAMPELLO_TEXT_REFERENCES) + "/" + name + ".png", STAMPELLO_REFERENCE_FAILURES);
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

struct IdentityCase {
    const char* label;
    const char* face;
    int pixels;
    const char* text;
};

class CoveredLabels : public testing::TestWithParam<IdentityCase> {
protected:
    FontEngine engine;
};

TEST_P(CoveredLabels, DrawWhatTheReferencesShow) {
    const IdentityCase& c = GetParam();
    auto font = engine.makeFont(c.face, c.pixels);
    ASSERT_TRUE(font);
    const TextSize size = font->measure(c.text);
    // Room around the line box for glyphs that overhang it; the label also sticks out of the
    // picture at the right, so clipping is covered too.
    const int width = static_cast<int>(size.width) + 9;
    const int height = static_cast<int>(size.height) + 12;

    Image over = BlockNoise(width, height, 17);
    DrawTextTransparent(over, *font, c.text, 14, 6, Rgba{250, 40, 90, 255});
    Image glyphs(width, height, 4);
    DrawTextAllChannels(glyphs, *font, c.text, 14, 6, Rgba{10, 200, 30, 180}, Rgba{1, 2, 3, 4});

    ExpectReference(over, std::string(c.label) + ".over");
    ExpectReference(glyphs, std::string(c.label) + ".glyphs");
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoveredLabels,
    testing::Values(
        IdentityCase{"arial_number", "Arial", 40, "Ep 1"},
        IdentityCase{"arial_zeros", "Arial", 40, "#00007"},
        IdentityCase{"arial_kerning_and_ligatures", "Arial", 40, "AVATAR To Wij ffi"},
        IdentityCase{"arial_accents_and_dash", "Arial", 40, "\xC3\x89pisode 12 \xE2\x80\x93 fin"},
        IdentityCase{"arial_blanks_at_both_ends", "Arial", 40, "  End  "},
        IdentityCase{"arial_large", "Arial", 267, "888"},
        IdentityCase{"serif_brackets", "Liberation Serif", 31, "Part 12 (final) [b]"},
        IdentityCase{"mono_slash", "Liberation Mono", 24, "Ep 001/200"},
        IdentityCase{"dejavu_number", "DejaVu Sans", 53, "Folge 12"},
        IdentityCase{"dejavu_cyrillic", "DejaVu Sans", 53, "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x8F 12"},
        IdentityCase{"dejavu_greek", "DejaVu Serif", 29, "\xCE\x95\xCF\x80\xCE\xB5\xCE\xAF\xCF\x83\xCE\xBF\xCE\xB4\xCE\xB9\xCE\xBF 7"},
        IdentityCase{"dejavu_latin_then_cyrillic", "DejaVu Sans", 41, "Ep 12 \xD0\xA1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x8F"},
        IdentityCase{"second_family_name_condensed", "DejaVu Sans Condensed", 37, "Folge 12"},
        IdentityCase{"second_family_name_light", "DejaVu Sans Light", 37, "Folge 12"},
        IdentityCase{"family_name_in_other_case", "dejavu serif", 37, "Folge 12"},
        IdentityCase{"arabic_word_without_digits", "DejaVu Sans", 45, "\xD8\xA7\xD9\x84\xD8\xAD\xD9\x84\xD9\x82\xD8\xA9"},
        IdentityCase{"hebrew_words_without_digits", "Noto Sans Hebrew", 38, "\xD7\xA4\xD7\xA8\xD7\xA7 \xD7\x90\xD7\x97\xD7\xA8\xD7\x95\xD7\x9F"},
        IdentityCase{"unknown_name_draws_the_fallback_family", "Comic Nonexistent", 30, "End"}),
    [](const testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace gfx
