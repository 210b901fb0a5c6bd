#pragma once
// Reading of INI-style text, as the settings file is read: a stream of blocks of any
// size, of which only the values of the keys asked for are kept, so a file of any length
// is read in bounded memory.
//
// Encoding: text that starts with the bytes EF BB BF is UTF-8 and those bytes are
// dropped. Text without that mark is UTF-8 too when all of it is well-formed UTF-8;
// else it is ISO 8859-1 (one byte, one character) and its values are turned into
// UTF-8. Which holds is known only at the end of the text, so unmarked text holding a
// byte of 0x80 or above in a value kept is read to its end. Lines end at any run of CR and LF. Spaces and tabs that start a line are
// skipped; empty lines and lines starting with ";" are ignored. The first line that
// starts with "[" (a group) ends the part that lookups see. Any other line is a key
// line: the key runs to the first "=" (trailing spaces and tabs dropped), the value
// starts after it (leading spaces and tabs dropped) and keeps everything else up to
// the line end, further "=" and trailing blanks included. A line without "=" is a key
// with an empty value. Keys match without regard to the case of ASCII letters; when a
// key stands on several lines, the first one counts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/utf8_check.h"

namespace io {

// Reads a signed decimal number one character at a time: blanks (spaces, tabs) skipped,
// an optional "+" or "-", then the digits up to the first non-digit; the rest is
// ignored. No digit gives 0. A number beyond the 64-bit range saturates to INT64_MIN or
// INT64_MAX. Any number of characters can be fed.
class IniIntegerParser {
public:
    void Feed(char c);
    // True once a character has ended the number: no later one changes the value.
    bool Done() const;
    // Which characters, fed now, would change nothing, so that a run of them can be
    // passed over: blanks before the sign, leading zeros, or any digit once the value
    // has saturated.
    enum class Passable { Nothing, Blanks, Zeros, Digits };
    Passable Passes() const;
    std::int64_t Value() const;

private:
    enum class Stage { Blanks, Digits, Done };
    Stage stage_ = Stage::Blanks;
    bool negative_ = false;
    std::uint64_t magnitude_ = 0;  // at most 2^63
};

// The whole of `value` read by IniIntegerParser.
std::int64_t ReadIniInteger(std::string_view value);

// How the value of a key is kept: as text, or as the integer IniIntegerParser reads.
enum class IniValueKind { Text, Integer };

struct IniKey {
    std::string_view name;  // ASCII; must outlive the reader
    IniValueKind kind = IniValueKind::Text;
};

struct IniValue {
    std::string text;          // Text keys: the value's first bytes (UTF-8), at most the reader's limit
    std::int64_t integer = 0;  // Integer keys
    bool operator==(const IniValue&) const = default;
};

class IniReader {
public:
    // `keys` is copied; their names differ. A text value keeps at most `textByteLimit` bytes of UTF-8; the
    // rest of its line is passed over without being held.
    IniReader(std::span<const IniKey> keys, std::size_t textByteLimit);

    // Takes the next bytes of the text, cut anywhere. False once no further byte can
    // change a result (a group line was reached, or every key was found): the caller
    // may stop feeding.
    bool Feed(std::span<const std::uint8_t> bytes);
    // The end of the text: ends its last line. Nothing may be fed after it.
    void Finish();

    // The value of keys[index], when its key stands above the first group line. Final
    // once Finish has been called.
    const std::optional<IniValue>& Value(std::size_t index) const { return values_[index]; }

private:
    enum class Stage { LineStart, Key, ValueStart, Value, SkipLine, Stopped };

    void FeedEncoded(std::span<const std::uint8_t> bytes);
    // How many of the bytes at the start would change nothing but a count in the current
    // stage (the rest of a line passed over, blanks, a key too long to match, leading
    // zeros): they are passed over at memory speed, so no line costs more than its reading.
    std::size_t PassOver(std::span<const std::uint8_t> bytes);
    void FeedUtf8(char c);
    void KeyChar(char c);
    void EndKey(bool hasValue);  // at "=", or at the end of a line without one
    void ValueChar(char c);
    void EndValue(Stage next);  // stores the value read; `next` unless every key is found

    std::vector<IniKey> keys_;
    std::vector<std::optional<IniValue>> values_;
    std::size_t keysLeft_;
    std::size_t textByteLimit_;
    std::size_t longestKey_ = 0;

    // Whether more text could still change a result: a value kept holds a byte of 0x80
    // or above, and unmarked text has been well-formed UTF-8 so far.
    bool encodingOpen() const;

    // Until three bytes (or the end) have come, the mark is not known.
    std::vector<std::uint8_t> head_;
    bool encodingKnown_ = false;
    bool utf8_ = false;  // marked
    Utf8Check unmarked_;  // unmarked text: values are kept as its bytes until Finish
    bool keptNonAscii_ = false;  // a value kept holds a byte of 0x80 or above

    Stage stage_ = Stage::LineStart;
    std::string key_;          // the key so far, its trailing blanks not yet taken
    std::size_t keyBlanks_ = 0;  // blanks seen after key_, kept only if more key follows
    bool keyTooLong_ = false;  // longer than every key asked for: matches none
    std::size_t target_ = 0;   // the index whose value is being read
    IniValue value_;
    IniIntegerParser integer_;
};

}  // namespace io
