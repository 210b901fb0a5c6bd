/*
 * Checks IniReader and the free function ReadIniInteger. IniReader is fed a file in blocks through
 * Feed, closed with Finish and asked by key index through Value. Lookup builds one reader per
 * call, with a fixed text key at index 0 and the key under test at index 1. Each rule case is run
 * as one block and again byte by byte, and both must agree. Further tests feed lines millions of
 * bytes long to check that the held part stays bounded and that runs skipped in bulk read as
 * byte-by-byte input does. The last reader test checks that Feed returns false once nothing more
 * can change the answer.
 */
#include "io/ini_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace io {
namespace {

// Views the characters of text as bytes without copying, so the span is only valid while the
// viewed string lives; the callers' literals and case strings outlive each call.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The value of `key` in `file`, fed to the reader in blocks of `blockSize` bytes.
std::optional<IniValue> Lookup(std::string_view file, IniKey key, std::size_t blockSize,
                               std::size_t textByteLimit = 1000) {
    // Index 0 holds a text key that is never read back, so the key under test always sits at index
    // 1 among two keys, and Value(1) returns it.
    const IniKey keys[] = {{"Other", IniValueKind::Text}, key};
    IniReader reader(keys, textByteLimit);
    // Hands over substr pieces of blockSize bytes, the last one shorter when the size is not a
    // multiple; a blockSize of zero would never advance at.
    for (std::size_t at = 0; at < file.size(); at += blockSize) {
        // Feed returning false means the reader wants no more, so the rest of the file is never
        // handed over and the answer must already be settled.
        if (!reader.Feed(Bytes(file.substr(at, blockSize)))) break;
    }
    // Finish runs before Value even after an early stop, so a file that ends without a line end,
    // such as "alpha=100", still has its last line closed.
    reader.Finish();
    return reader.Value(1);
}

// The text of a Text-kind key, or nullopt when the reader found no such key.
std::optional<std::string> LookupText(std::string_view file, std::string_view key, std::size_t blockSize) {
    const auto value = Lookup(file, {key, IniValueKind::Text}, blockSize);
    return value ? std::optional<std::string>(value->text) : std::nullopt;
}

struct LookupCase {
    const char* label;
    std::string file;
    const char* key;
    std::optional<std::string> expected;
};

class IniLookup : public testing::TestWithParam<LookupCase> {};

// Whole, and one byte at a time: a block boundary anywhere changes nothing.
TEST_P(IniLookup, FindsTheValueTheReadingRulesGive) {
    // A block size one past the file's length hands the whole file over in one Feed, and it is
    // never zero, even for the empty file.
    EXPECT_EQ(LookupText(GetParam().file, GetParam().key, GetParam().file.size() + 1), GetParam().expected);
    EXPECT_EQ(LookupText(GetParam().file, GetParam().key, 1), GetParam().expected) << "fed byte by byte";
}

// Each case names the rule it shows, and that label becomes the test name, so labels must be
// unique and made only of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniLookup,
    testing::Values(
        LookupCase{"CrLf", "\xEF\xBB\xBF\r\nAlpha = 7\r\nHud = 1\r\n", "Hud", "1"},
        LookupCase{"LfOnly", "Alpha = 7\nHud = 1\n", "Hud", "1"},
        LookupCase{"CrOnly", "Alpha = 7\rHud = 1\r", "Hud", "1"},
        LookupCase{"BlankLinesAndRuns", "\r\n\n\r\r\nHud = 1\n\n", "Hud", "1"},
        LookupCase{"NoBlanksAroundEquals", "alpha=100", "Alpha", "100"},
        LookupCase{"KeyCaseIgnored", "ALPHA = 9", "alpha", "9"},
        LookupCase{"LeadingBlanksOfLineSkipped", " \t Hud = 1", "Hud", "1"},
        LookupCase{"TrailingBlanksOfKeyDropped", "Hud \t = 1", "Hud", "1"},
        LookupCase{"BlanksInsideKeyKept", "H ud = 1\nHud = 2", "Hud", "2"},
        LookupCase{"LongerKeyIsAnotherKey", "HudHud = 1\nHud = 2", "Hud", "2"},
        LookupCase{"ValueKeepsTrailingBlanksAndEquals", "PreText = \t a = b \t", "PreText", "a = b \t"},
        LookupCase{"EmptyValue", "PreText =\r\nOther = x", "PreText", ""},
        LookupCase{"FirstOccurrenceWins", "Alpha = 1\nAlpha = 2\n", "Alpha", "1"},
        LookupCase{"CommentIgnored", "; Alpha = 1\nAlpha = 2\n", "Alpha", "2"},
        LookupCase{"IndentedCommentIgnored", "  ;Alpha = 1\nAlpha = 2\n", "Alpha", "2"},
        LookupCase{"KeyWithoutEquals", "Hud\nAlpha = 2\n", "Hud", ""},
        LookupCase{"LineAfterKeyWithoutEqualsIsRead", "Unknown\nHud = 3\n", "Hud", "3"},
        LookupCase{"GroupLineFirstHidesAll", "[Main]\nAlpha = 2\n", "Alpha", std::nullopt},
        LookupCase{"KeysBelowGroupHidden", "Hud = 1\n[Main]\nAlpha = 2\n", "Alpha", std::nullopt},
        LookupCase{"KeysAboveGroupFound", "Hud = 1\n[Main]\nAlpha = 2\n", "Hud", "1"},
        LookupCase{"Latin1ByteBecomesUtf8", "LastText = Fin\xE9\r\n", "LastText", "Fin\xC3\xA9"},
        LookupCase{"BomMeansUtf8", "\xEF\xBB\xBFLastText = Fin\xC3\xA9\r\n", "LastText", "Fin\xC3\xA9"},
        LookupCase{"HalfAMarkIsLatin1", "X=\xEF\xBB", "X", "\xC3\xAF\xC2\xBB"},
        // Without a mark, text that is well-formed UTF-8 throughout is UTF-8; any byte that
        // breaks the form anywhere makes all of it ISO 8859-1.
        LookupCase{"Utf8WithoutMark", "LastText = \xC3\x89pisode \xE4\xB8\xAD \xF0\x9F\x98\x80\r\n", "LastText",
                   "\xC3\x89pisode \xE4\xB8\xAD \xF0\x9F\x98\x80"},
        LookupCase{"Utf8WithoutMarkFillsTheFirstLine", "\xC3\x89=1\nLastText = \xC3\xA9", "LastText", "\xC3\xA9"},
        LookupCase{"OverlongIsLatin1", "LastText = \xC0\xAF", "LastText", "\xC3\x80\xC2\xAF"},
        LookupCase{"OverlongThreeBytesIsLatin1", "LastText = \xE0\x9F\xBF", "LastText", "\xC3\xA0\xC2\x9F\xC2\xBF"},
        LookupCase{"SurrogateIsLatin1", "LastText = \xED\xA0\x80", "LastText", "\xC3\xAD\xC2\xA0\xC2\x80"},
        LookupCase{"BeyondTheLastCodePointIsLatin1", "LastText = \xF4\x90\x80\x80", "LastText",
                   "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
        LookupCase{"StrayContinuationIsLatin1", "LastText = a\x80", "LastText", "a\xC2\x80"},
        LookupCase{"SequenceCutAtTheEndIsLatin1", "LastText = \xC3\xA9\xC3", "LastText", "\xC3\x83\xC2\xA9\xC3\x83"},
        LookupCase{"Latin1AfterEveryKeyIsFound", "Other = x\nLastText = \xC3\xA9\n; caf\xE9\n", "LastText",
                   "\xC3\x83\xC2\xA9"},
        LookupCase{"MissingKey", "Alpha = 1", "Hud", std::nullopt},
        LookupCase{"EmptyFile", "", "Hud", std::nullopt}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.label); });

// What is held of a line is bounded, whatever its length: the key by the longest key
// asked for, a text by the limit, an integer by nothing at all.
TEST(IniReader, HoldsOnlyWhatItNeedsOfLongLines) {
    // Three million bytes each, so every run spans more than 700 blocks of 4096 bytes.
    const std::string blanks(3'000'000, ' ');
    const std::string zeros(3'000'000, '0');
    const std::string letters(3'000'000, 'x');
    // Blanks between the key and '=' are dropped however many there are, so the key still matches
    // Alpha and the value is 5.
    EXPECT_EQ(Lookup("Alpha" + blanks + "= 5", {"Alpha", IniValueKind::Integer}, 4096)->integer, 5);
    // Leading zeros add nothing, and the digits stop at the 'x', giving 42.
    EXPECT_EQ(Lookup("Alpha = " + zeros + "42x", {"Alpha", IniValueKind::Integer}, 4096)->integer, 42);
    // One 9 followed by three million zeros is far past the range, so the negative value saturates
    // at the smallest int64.
    EXPECT_EQ(Lookup("Alpha = -" + zeros + "9" + zeros, {"Alpha", IniValueKind::Integer}, 4096)->integer,
              std::numeric_limits<std::int64_t>::min());
    // With a limit of 10 the text keeps its first 10 bytes, and the second PreText line is ignored
    // because the first occurrence wins even when it was cut.
    EXPECT_EQ(Lookup("PreText = " + letters + "\nPreText = 2", {"PreText", IniValueKind::Text}, 4096, 10)->text,
              "xxxxxxxxxx");
    // A key longer than any asked for matches none, and the line after it is still read.
    EXPECT_EQ(Lookup(letters + " = 1\nAlpha = 3", {"Alpha", IniValueKind::Integer}, 4096)->integer, 3);
    // A comment three million bytes long is passed over to its line end, and the next line gives
    // 4.
    EXPECT_EQ(Lookup(";" + letters + "\nAlpha = 4", {"Alpha", IniValueKind::Integer}, 4096)->integer, 4);
}

// Runs that change nothing but a count are passed over in bulk; what follows them is read
// exactly as it is when the same text comes byte by byte.
TEST(IniReader, RunsPassedOverInBulkReadAsByteByByte) {
    // Runs of 100,000 bytes are longer than one 65,536-byte block, so each case also crosses a
    // block boundary inside its run.
    const std::string blanks(100'000, ' ');
    const std::string nines(100'000, '9');
    const std::string zeros(100'000, '0');
    const std::string letters(100'000, 'x');
    struct Case {
        const char* label;
        std::string file;
        std::int64_t expected;
    } const cases[] = {
        {"blank lines", blanks + "\r\n\n" + blanks + "Alpha = 7", 7},
        {"blanks before the value", "Alpha =" + blanks + "6", 6},
        {"blanks inside the key", "Al" + blanks + "pha = 1\nAlpha = 8", 8},
        {"leading zeros", "Alpha = -" + zeros + "12 3", -12},
        {"digits after saturation", "Alpha = " + nines + "0\nAlpha = 1", std::numeric_limits<std::int64_t>::max()},
        {"a key too long, then its value", letters + "=Alpha = 1\rAlpha = 9", 9},
        {"a key too long without a value", letters + "\rAlpha = 5", 5},
        {"a comment ending in CR", ";" + letters + "\rAlpha = 4", 4},
    };
    // "Al", then blanks, then "pha" is another key, so 8 comes from the second line. After
    // saturating at the largest int64, further digits change nothing and the later Alpha is
    // ignored. A long key followed by "=Alpha = 1" takes that text as its value, so only the line
    // after the CR gives 9.
    for (const Case& c : cases) {
        // Each case runs in 65,536-byte blocks and then one byte at a time, and both must give the
        // same integer.
        EXPECT_EQ(Lookup(c.file, {"Alpha", IniValueKind::Integer}, 65536)->integer, c.expected) << c.label;
        EXPECT_EQ(Lookup(c.file, {"Alpha", IniValueKind::Integer}, 1)->integer, c.expected) << c.label << ", byte by byte";
    }
}

// Integer values are read as the digits arrive: reading stops at the first non-digit, a key with
// no '=' reads as 0, and CR LF ends the value without entering it.
TEST(IniReader, IntegerKeysAreReadAsTheyStreamBy) {
    EXPECT_EQ(Lookup("Alpha = 12abc", {"Alpha", IniValueKind::Integer}, 1)->integer, 12);
    EXPECT_EQ(Lookup("Alpha", {"Alpha", IniValueKind::Integer}, 1)->integer, 0) << "a key line without a value";
    EXPECT_EQ(Lookup("Alpha = -7\r\n", {"Alpha", IniValueKind::Integer}, 1)->integer, -7);
}

// Feed returns true while an answer could still change, and false once every key's value has ended
// or a group line has begun.
TEST(IniReader, AsksForNoMoreOnceEveryKeyIsFoundOrAGroupBegins) {
    const IniKey keys[] = {{"Alpha", IniValueKind::Integer}, {"Hud", IniValueKind::Integer}};
    IniReader found(keys, 10);
    // Alpha's value "2" has no line end yet and more digits could follow, so Feed still returns
    // true; the newline in the next block ends it.
    EXPECT_TRUE(found.Feed(Bytes("Hud = 1\nAlpha = 2")));
    EXPECT_FALSE(found.Feed(Bytes("\nxText = 3"))) << "the value of Alpha ended with its line";
    IniReader grouped(keys, 10);
    // The group line stops the reader, and Alpha, not found above it, stays absent after Finish.
    EXPECT_FALSE(grouped.Feed(Bytes("Hud = 1\n[Main]\n")));
    grouped.Finish();
    EXPECT_EQ(grouped.Value(0), std::nullopt);
}

struct IntegerCase {
    const char* text;
    std::int64_t expected;
};

// Leading blanks and tabs are skipped, and one optional sign counts only when a digit follows
// right after it ("- 7" gives 0). Decimal digits are then read up to the first other byte. Values
// beyond int64 stick at its largest or smallest, and text with no digits gives 0.
TEST(ReadIniInteger, ReadsASignedDecimalPrefixAndSaturates) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    const IntegerCase cases[] = {
        {"100", 100},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-7", -7},
        {"+7", 7},
        {"-", 0},
        {"- 7", 0},
        {" \t 42 ", 42},
        {"0007", 7},
        {"1 2", 1},
        {"9223372036854775807", kMax},
        {"9223372036854775808", kMax},
        {"-9223372036854775808", kMin},
        {"-9223372036854775809", kMin},
        {"99999999999999999999999999999", kMax},
        {"-99999999999999999999999999999x", kMin},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(ReadIniInteger(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace io
