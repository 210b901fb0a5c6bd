// Labels in every script: numbers keep their order inside right-to-left text, and a character
// the chosen face lacks is drawn from an installed face that has it, at the same size on the
// same baseline, inside the chosen face's line box. The test machine installs the Noto core
// fonts, the DejaVu fonts and Droid Sans Fallback; Noto Sans Hebrew and Droid Sans Fallback
// have no digits.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/text.h"

namespace gfx {
namespace {

// True when some installed face has the character.
bool InstalledFaceHas(char32_t character) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
}

// The character whose UTF-8 starts at `offset` (well-formed text only).
char32_t CharacterAt(const std::string& text, std::size_t offset) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(offset);
    if (lead < 0x80) return lead;
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = (c << 6) | (byte(offset + k) & 0x3F);
    return c;
}

const PlacedGlyph* GlyphFor(const std::vector<PlacedGlyph>& glyphs, std::size_t cluster) {
    const auto found = std::find_if(glyphs.begin(), glyphs.end(), [&](const PlacedGlyph& g) { return g.cluster == cluster; });
    return found == glyphs.end() ? nullptr : &*found;
}

struct ScriptCase {
    const char* label;
    const char* face;
    const char* text;
    const char* number;  // the two digits in the text, in reading order
    bool digitsStandIn;  // the face has no digits of its own
};

class ScriptLabels : public testing::TestWithParam<ScriptCase> {
protected:
    static constexpr int Pixels = 40;
    FontEngine engine;
};

TEST_P(ScriptLabels, ReadInOrderWithoutMissingGlyphs) {
    const ScriptCase& c = GetParam();
    auto font = engine.makeFont(c.face, Pixels);
    ASSERT_TRUE(font);
    const std::string text = c.text;
    const std::string number = c.number;
    const std::size_t first = text.find(number);
    ASSERT_NE(first, std::string::npos);
    const std::size_t second = first + (number.size() / 2);

    const std::vector<PlacedGlyph> glyphs = font->placedGlyphs(text);
    const PlacedGlyph* one = GlyphFor(glyphs, first);
    const PlacedGlyph* two = GlyphFor(glyphs, second);
    ASSERT_TRUE(one && two);
    EXPECT_LT(one->x, two->x) << "the number reads backwards";
    for (const PlacedGlyph* digit : {one, two}) {
        EXPECT_EQ(digit->standIn, c.digitsStandIn);
        EXPECT_EQ(digit->y, font->ascender()) << "a digit off the label's baseline";
    }

    for (const PlacedGlyph& glyph : glyphs) {
        const char32_t character = CharacterAt(text, glyph.cluster);
        if (InstalledFaceHas(character)) {
            EXPECT_NE(glyph.glyph, 0u) << "missing-glyph box for U+" << std::hex << static_cast<unsigned>(character);
        }
    }

    // The line box is the chosen face's; the width covers every glyph drawn.
    const TextSize size = font->measure(text);
    EXPECT_EQ(size.height, font->ascender() + font->descender());
    const auto rightmost = std::max_element(glyphs.begin(), glyphs.end(),
                                            [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.x < b.x; });
    EXPECT_GT(size.width, rightmost->x);

    // The first digit is drawn at the label's size: a digit stands about 0.7 em tall.
    Image ink(static_cast<int>(size.width) + 20, static_cast<int>(size.height) + 20, 4);
    DrawTextAllChannels(ink, *font, text, 10, 10, Rgba{255, 255, 255, 255}, Rgba{0, 0, 0, 0});
    int top = ink.height();
    int bottom = -1;
    for (int y = 0; y < ink.height(); ++y)
        for (std::int64_t x = one->x + 10; x < two->x + 10; ++x)
            if (ink.pixel(static_cast<int>(x), y)[3] != 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int height = bottom - top + 1;
    EXPECT_GE(height, Pixels / 2);
    EXPECT_LE(height, Pixels * 9 / 10);
    // Western digits stand on the baseline (Devanagari one has a tail below it).
    if (static_cast<unsigned char>(number[0]) < 0x80) {
        EXPECT_LE(bottom, 10 + font->ascender() + 1) << "the digit does not sit on the baseline";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptLabels,
    testing::Values(
        // الحلقة 12
        ScriptCase{"arabic", "Noto Sans Arabic", "\xD8\xA7\xD9\x84\xD8\xAD\xD9\x84\xD9\x82\xD8\xA9 12", "12", false},
        ScriptCase{"arabic_in_a_latin_face", "Liberation Sans",
                   "\xD8\xA7\xD9\x84\xD8\xAD\xD9\x84\xD9\x82\xD8\xA9 12", "12", false},
        // פרק 12
        ScriptCase{"hebrew_face_without_digits", "Noto Sans Hebrew", "\xD7\xA4\xD7\xA8\xD7\xA7 12", "12", true},
        ScriptCase{"hebrew_number_first", "Noto Sans Hebrew", "12 \xD7\xA4\xD7\xA8\xD7\xA7", "12", true},
        // एपिसोड 12, and with Devanagari digits १२
        ScriptCase{"devanagari", "Noto Sans Devanagari",
                   "\xE0\xA4\x8F\xE0\xA4\xAA\xE0\xA4\xBF\xE0\xA4\xB8\xE0\xA5\x8B\xE0\xA4\xA1 12", "12", false},
        ScriptCase{"devanagari_digits", "Noto Sans Devanagari",
                   "\xE0\xA4\x8F\xE0\xA4\xAA\xE0\xA4\xBF\xE0\xA4\xB8\xE0\xA5\x8B\xE0\xA4\xA1 "
                   "\xE0\xA5\xA7\xE0\xA5\xA8",
                   "\xE0\xA5\xA7\xE0\xA5\xA8", false},
        // 第12話
        ScriptCase{"japanese_face_without_digits", "Droid Sans Fallback", "\xE7\xAC\xAC" "12" "\xE8\xA9\xB1", "12",
                   true},
        ScriptCase{"japanese_in_a_latin_face", "Liberation Sans", "\xE7\xAC\xAC" "12" "\xE8\xA9\xB1", "12", false}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.label); });

class StandIns : public testing::Test {
protected:
    FontEngine engine;
};

TEST_F(StandIns, AWordInAnotherScriptIsShapedInItsOwn) {
    // Latin after Greek is kerned as Latin, as it is alone.
    auto font = engine.makeFont("Liberation Sans", 33);
    ASSERT_TRUE(font);
    const std::vector<PlacedGlyph> alone = font->placedGlyphs("AVA");
    const std::vector<PlacedGlyph> after = font->placedGlyphs("\xCE\x91\xCE\xB2 AVA");  // Αβ AVA
    ASSERT_EQ(alone.size(), 3u);
    ASSERT_GE(after.size(), 3u);
    const std::size_t start = after.size() - 3;
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(after[start + k].glyph, alone[k].glyph);
        EXPECT_EQ(after[start + k].x - after[start].x, alone[k].x - alone[0].x) << k;
    }
}

TEST_F(StandIns, ACharacterNoFaceHasDrawsTheFacesOwnBox) {
    // U+0378 is unassigned: no face has it, so the chosen face's missing-glyph box stands there.
    auto font = engine.makeFont("Liberation Sans", 30);
    ASSERT_TRUE(font);
    ASSERT_FALSE(InstalledFaceHas(0x378));
    const std::vector<PlacedGlyph> glyphs = font->placedGlyphs("A\xCD\xB8" "B");
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[1].glyph, 0u);
    EXPECT_FALSE(glyphs[1].standIn);
    EXPECT_GT(font->measure("A\xCD\xB8" "B").width, font->measure("AB").width);
}

TEST_F(StandIns, TheLineBoxStaysTheChosenFacesForTallerStandIns) {
    auto font = engine.makeFont("Liberation Sans", 40);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->measure("\xE7\xAC\xAC" "12" "\xE8\xA9\xB1").height, font->measure("12").height);
}

TEST_F(StandIns, OutlineAndTextDrawTheSameGlyphs) {
    // The all-channels drawing (the outline's source) and the text itself come from one layout.
    auto font = engine.makeFont("Noto Sans Hebrew", 36);
    ASSERT_TRUE(font);
    const char* label = "\xD7\xA4\xD7\xA8\xD7\xA7 12";
    const TextSize size = font->measure(label);
    Image glyphs(static_cast<int>(size.width) + 8, static_cast<int>(size.height) + 8, 4);
    DrawTextAllChannels(glyphs, *font, label, 4, 4, Rgba{255, 255, 255, 255}, Rgba{0, 0, 0, 0});
    Image text(glyphs.width(), glyphs.height(), 3);
    DrawTextTransparent(text, *font, label, 4, 4, Rgba{255, 255, 255, 255});
    for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < glyphs.width(); ++x)
            ASSERT_EQ(glyphs.pixel(x, y)[3] != 0, text.pixel(x, y)[0] != 0) << x << ',' << y;
}

TEST_F(StandIns, AnyMixOfScriptsControlsMarksAndBrokenBytesIsSafe) {
    // Pieces a hand-edited label may string together in any order: strong letters of both
    // directions, digits of several scripts, explicit embeddings and isolates left open, marks
    // with no base, joiners, variation selectors, a character no face has, and broken UTF-8.
    const char* pieces[] = {"A",  "\xD7\x90",     "\xD8\xB9",     "1",           "\xD9\xA3",     "\xE0\xA5\xA8",
                            " ",  "\xE2\x80\xAB", "\xE2\x80\xAE", "\xE2\x81\xA7", "\xE2\x80\xAC", "\xE2\x81\xA9",
                            "(",  "]",            "\xCC\x81",     "\xE0\xA4\xBF", "\xE2\x80\x8D", "\xEF\xB8\x8F",
                            "\xE7\xAC\xAC", "\xCD\xB8", "\xFF",         "\xE0\xA4",     "\xF0\x9F\x98\x80", "\t"};
    std::uint32_t seed = 12345;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (const char* face : {"Liberation Sans", "Noto Sans Hebrew", "Droid Sans Fallback"}) {
        auto font = engine.makeFont(face, 24);
        ASSERT_TRUE(font);
        Image canvas(120, 40, 3);
        Image glyphs(120, 40, 4);
        for (int round = 0; round < 200; ++round) {
            std::string label;
            for (std::uint32_t k = next() % 12 + 1; k > 0; --k) label += pieces[next() % std::size(pieces)];
            const TextSize size = font->measure(label);
            ASSERT_EQ(size.height, font->ascender() + font->descender()) << label;
            ASSERT_GE(size.width, 0);
            for (const PlacedGlyph& glyph : font->placedGlyphs(label)) ASSERT_LT(glyph.cluster, label.size());
            DrawTextTransparent(canvas, *font, label, 3, 2, Rgba{255, 255, 255, 255});
            DrawTextAllChannels(glyphs, *font, label, -5, 1, Rgba{255, 255, 255, 255}, Rgba{0, 0, 0, 0});
        }
    }
}

}  // namespace
}  // namespace gfx
