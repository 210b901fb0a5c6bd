/*
 * Checks IniText, which takes a whole file as one byte span and answers Find by key with an
 * optional value. The rule cases cover line endings, blanks around keys and values, comments,
 * group lines, first occurrence and the choice between UTF-8 and ISO 8859-1. A second test covers
 * the integer reading of ReadIniInteger.
 */
#include "io/ini_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace io {
namespace {

// Builds an IniText over the file's characters as bytes and copies a found value into a
// std::string, so the result no longer depends on ini; the result is nullopt when the key is
// absent.
std::optional<std::string> Lookup(std::string_view file, std::string_view key) {
    const IniText ini(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    const auto value = ini.Find(key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

struct LookupCase {
    const char* label;
    std::string file;
    const char* key;
    std::optional<std::string> expected;
};

class IniLookup : public testing::TestWithParam<LookupCase> {};

// One lookup per case, since IniText sees the whole file at once and there is no block size to
// vary.
TEST_P(IniLookup, FindsTheValueTheReadingRulesGive) {
    EXPECT_EQ(Lookup(GetParam().file, GetParam().key), GetParam().expected);
}

// ShortFileIsLatin1 holds only the first two bytes of the mark. Read as ISO 8859-1, they form a
// key line without '=', found by its converted bytes with an empty value, as KeyWithoutEquals
// shows for plain keys.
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
        LookupCase{"ValueKeepsTrailingBlanksAndEquals", "PreText = \t a = b \t", "PreText", "a = b \t"},
        LookupCase{"EmptyValue", "PreText =\r\n", "PreText", ""},
        LookupCase{"FirstOccurrenceWins", "Alpha = 1\nAlpha = 2\n", "Alpha", "1"},
        LookupCase{"CommentIgnored", "; Alpha = 1\nAlpha = 2\n", "Alpha", "2"},
        LookupCase{"IndentedCommentIgnored", "  ;Alpha = 1\nAlpha = 2\n", "Alpha", "2"},
        LookupCase{"KeyWithoutEquals", "Hud\nAlpha = 2\n", "Hud", ""},
        LookupCase{"GroupLineFirstHidesAll", "[Main]\nAlpha = 2\n", "Alpha", std::nullopt},
        LookupCase{"KeysBelowGroupHidden", "Hud = 1\n[Main]\nAlpha = 2\n", "Alpha", std::nullopt},
        LookupCase{"KeysAboveGroupFound", "Hud = 1\n[Main]\nAlpha = 2\n", "Hud", "1"},
        LookupCase{"Latin1ByteBecomesUtf8", "LastText = Fin\xE9\r\n", "LastText", "Fin\xC3\xA9"},
        LookupCase{"BomMeansUtf8", "\xEF\xBB\xBFLastText = Fin\xC3\xA9\r\n", "LastText", "Fin\xC3\xA9"},
        LookupCase{"ShortFileIsLatin1", "\xEF\xBB", "\xC3\xAF\xC2\xBB", ""},
        LookupCase{"MissingKey", "Alpha = 1", "Hud", std::nullopt},
        LookupCase{"EmptyFile", "", "Hud", std::nullopt}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.label); });

struct IntegerCase {
    const char* text;
    std::int64_t expected;
};

// Leading blanks and tabs are skipped, a sign is optional, digits stop at the first other byte,
// and out-of-range values stick at the int64 limits, so "1 2" gives 1 and "abc" gives 0.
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
