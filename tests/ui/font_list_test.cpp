// The font list: names gathered once each, cut to length, sorted ignoring ASCII case; and the
// font box filled from it and set from a stored name without raising a signal.
#include <QComboBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gfx/font_families.h"
#include "ui/font_combo.h"

namespace {

using Names = std::vector<std::string>;

TEST(FontList, EachNameOnceInTheOrderOfSorting) {
    // Found order as fontconfig might report it: one entry per face, case twins apart.
    const Names found = {"Beta", "alpha", "Alpha Black", "Beta", "DejaVu Sans", "ALPHA",
                         "alpha", "_Under", "Zeta", "Alpha"};
    EXPECT_EQ(gfx::BuildFontList(found),
              (Names{"_Under", "alpha", "ALPHA", "Alpha", "Alpha Black", "Beta", "DejaVu Sans",
                     "Zeta"}));
}

struct OrderCase {
    const char* label;
    const char* before;
    const char* after;
};

class FontNameOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(FontNameOrder, SortsBefore) {
    const OrderCase& c = GetParam();
    EXPECT_TRUE(gfx::FontNameLess(c.before, c.after));
    EXPECT_FALSE(gfx::FontNameLess(c.after, c.before));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FontNameOrder,
    testing::Values(
        OrderCase{"case_ignored", "alpha", "Beta"},
        OrderCase{"prefix_first", "alpha", "Alpha Black"},
        OrderCase{"blank_before_letters", "Noto Sans", "NotoSans"},
        // '_' lies between 'Z' and 'a': folded upper case sorts after it, as lower case does.
        OrderCase{"underscore_before_folded_letter", "_x", "A"},
        OrderCase{"bracket_before_folded_letter", "[x", "A"},
        OrderCase{"ascii_before_latin1", "Zeta", "\xC3\x89tude"},  // Étude, U+00C9
        // Only A–Z fold: É (U+00C9) and é (U+00E9) stay apart by code unit.
        OrderCase{"accented_not_folded", "\xC3\x89tude", "\xC3\xA9tude"},
        // By UTF-16 code unit a surrogate (U+D835 for U+1D400) sorts below U+FF21, though its
        // UTF-8 bytes (F0 …) sort above EF BC A1.
        OrderCase{"utf16_not_utf8_order", "\xF0\x9D\x90\x80", "\xEF\xBC\xA1"}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.label); });

TEST(FontList, CaseTwinsKeepTheirFoundOrder) {
    EXPECT_EQ(gfx::BuildFontList({"b", "ARIAL", "a", "Arial", "arial"}),
              (Names{"a", "ARIAL", "Arial", "arial", "b"}));
    EXPECT_EQ(gfx::BuildFontList({"arial", "Arial", "ARIAL"}),
              (Names{"arial", "Arial", "ARIAL"}));
}

TEST(FontList, LongNamesAreCutTo63Units) {
    const std::string long64(64, 'x');
    EXPECT_EQ(gfx::TruncateFontName(long64), std::string(63, 'x'));
    EXPECT_EQ(gfx::TruncateFontName(std::string(63, 'y')), std::string(63, 'y'));
    // "é" is one unit but two bytes: the cut counts units.
    std::string accented;
    for (int k = 0; k < 70; ++k) accented += "\xC3\xA9";
    EXPECT_EQ(gfx::TruncateFontName(accented), accented.substr(0, 126));
    // A pair of surrogates is not split: 62 units, then a character needing two.
    const std::string astral = std::string(62, 'z') + "\xF0\x9D\x90\x80";
    EXPECT_EQ(gfx::TruncateFontName(astral), std::string(62, 'z'));
    // Two names equal in their first 63 units become one entry.
    EXPECT_EQ(gfx::BuildFontList({long64 + "a", long64 + "b"}), Names{std::string(63, 'x')});
}

TEST(FontList, DamagedUtf8IsKeptWithoutOverrun) {
    // A lone lead byte at the very end, a stray continuation byte, an overlong form.
    const Names found = {"ab\xE2", "\x80x", "\xC0\xAF"};
    const Names list = gfx::BuildFontList(found);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(gfx::TruncateFontName(std::string(70, '\xFF')), std::string(63, '\xFF'));
}

TEST(FontList, InstalledFamiliesAndFacesAreListed) {
    // The build installs the Liberation and DejaVu fonts. fontconfig gives the condensed and the
    // light DejaVu faces a second family name; every face that is not its family's regular one
    // is listed as "Family Style".
    const Names list = gfx::InstalledFontList();
    const auto listed = [&](const char* name) { return std::find(list.begin(), list.end(), name) != list.end(); };
    for (const char* name : {"Liberation Sans", "DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Sans Light",
                             "DejaVu Serif Condensed", "DejaVu Sans Bold", "DejaVu Sans Condensed Bold Oblique",
                             "DejaVu Sans ExtraLight", "Liberation Sans Bold", "Liberation Serif Bold Italic"})
        EXPECT_TRUE(listed(name)) << name;
    // A family's regular face is its family name.
    for (const char* name : {"DejaVu Sans Book", "Liberation Sans Regular", "DejaVu Sans Condensed Book"})
        EXPECT_FALSE(listed(name)) << name;

    // The order rule holds over the whole list: sorted ignoring ASCII case, each name once, a
    // family right before its faces.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), gfx::FontNameLess));
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size());
    const auto at = [&](const char* name) { return std::find(list.begin(), list.end(), name) - list.begin(); };
    EXPECT_EQ(at("DejaVu Sans") + 1, at("DejaVu Sans Bold"));
    EXPECT_LT(at("DejaVu Sans Bold Oblique"), at("DejaVu Sans Condensed"));
    EXPECT_LT(at("DejaVu Sans Condensed"), at("DejaVu Sans Condensed Bold"));
    EXPECT_LT(at("DejaVu Sans Light"), at("DejaVu Sans Mono"));
}

class FontComboTest : public testing::Test {
protected:
    FontComboTest() { ui::FillFontCombo(combo, {"Alpha", "Arial", "Arial Black", "Beta"}); }
    QComboBox combo;
    QSignalSpy indexSpy{&combo, &QComboBox::currentIndexChanged};
    QSignalSpy textSpy{&combo, &QComboBox::currentTextChanged};
};

TEST_F(FontComboTest, FilledInListOrderWithNoSelection) {
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), "Alpha");
    EXPECT_EQ(combo.itemText(3), "Beta");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(indexSpy.count(), 0);
}

struct SelectCase {
    const char* label;
    int before;
    const char* name;
    int after;
    bool unlisted;  // the box names the font and what draws it instead of an entry
};

class FontComboSelect : public FontComboTest, public testing::WithParamInterface<SelectCase> {};

TEST_P(FontComboSelect, FromAStoredName) {
    const SelectCase& c = GetParam();
    {
        const QSignalBlocker quiet(combo);
        combo.setCurrentIndex(c.before);
    }
    ui::SelectFontByName(combo, c.name);
    EXPECT_EQ(combo.currentIndex(), c.after);
    EXPECT_EQ(indexSpy.count(), 0);
    EXPECT_EQ(textSpy.count(), 0);
    const QString shown = c.unlisted ? ui::UnlistedFontText(c.name, gfx::MatchedFontFamily(c.name)) : QString();
    EXPECT_EQ(combo.placeholderText(), shown);
    if (c.unlisted) {
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.name)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FontComboSelect,
    testing::Values(SelectCase{"upper_case_matches", -1, "ARIAL", 1, false},
                    SelectCase{"exact_match", 0, "Arial Black", 2, false},
                    SelectCase{"missing_is_named_instead_of_the_old_entry", 3, "Comic Nonexistent", -1, true},
                    SelectCase{"missing_with_no_selection", -1, "Comic Nonexistent", -1, true},
                    SelectCase{"prefix_is_no_match", 3, "Ari", -1, true},
                    SelectCase{"empty_clears", 2, "", -1, false}),
    [](const testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.label); });

TEST_F(FontComboTest, AMatchAfterAnUnlistedNameDropsItsText) {
    ui::SelectFontByName(combo, "Comic Nonexistent");
    EXPECT_FALSE(combo.placeholderText().isEmpty());
    ui::SelectFontByName(combo, "beta");
    EXPECT_EQ(combo.currentText(), "Beta");
    EXPECT_TRUE(combo.placeholderText().isEmpty());
}

TEST(FontMatch, NamesTheFamilyDrawn) {
    // The build installs the Liberation fonts: "Arial" is drawn with their metric twin, an
    // installed family with itself.
    EXPECT_EQ(gfx::MatchedFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(gfx::MatchedFontFamily("Liberation Serif"), "Liberation Serif");
    EXPECT_FALSE(gfx::MatchedFontFamily("Comic Nonexistent").empty()) << "some face always draws";
    // A second family name and a face are named as they are drawn, in their own spelling.
    EXPECT_EQ(gfx::MatchedFontFamily("dejavu sans condensed"), "DejaVu Sans Condensed");
    EXPECT_EQ(gfx::MatchedFontFamily("liberation sans bold"), "Liberation Sans Bold");
    // A style no face has is no face: the family's fallback draws, as for any unknown name.
    EXPECT_EQ(gfx::MatchedFontFamily("Liberation Sans Heavy"), gfx::MatchedFontFamily("Comic Nonexistent"));
}

TEST(FontMatch, TheBoxSelectsAFaceFromAStoredName) {
    QComboBox combo;
    ui::FillFontCombo(combo, gfx::InstalledFontList());
    ui::SelectFontByName(combo, "dejavu sans condensed bold");
    EXPECT_EQ(combo.currentText(), "DejaVu Sans Condensed Bold");
    ui::SelectFontByName(combo, "Liberation Sans Regular");  // drawn, though not listed
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.placeholderText(), "Liberation Sans Regular");
}

TEST(FontMatch, UnlistedTextShowsTheSubstituteOnlyWhenThereIsOne) {
    EXPECT_EQ(ui::UnlistedFontText("Arial", "Liberation Sans"), QString::fromUtf8("Arial \u2192 Liberation Sans"));
    EXPECT_EQ(ui::UnlistedFontText("Liberation Sans", "Liberation Sans"), "Liberation Sans");
    EXPECT_EQ(ui::UnlistedFontText("Arial", ""), "Arial");
}

}  // namespace
