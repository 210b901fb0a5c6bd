#include "io/ini_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace io {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

constexpr std::uint8_t kBom[] = {0xEF, 0xBB, 0xBF};

// Eight bytes at a time where a word allows, then one at a time: the length of the run at
// the start of `bytes` of which `word` accepts every 8-byte group and `byte` every byte.
template <typename Word, typename Byte>
std::size_t RunLength(std::span<const std::uint8_t> bytes, Word word, Byte byte) {
    std::size_t i = 0;
    for (std::uint64_t group; i + 8 <= bytes.size(); i += 8) {
        std::memcpy(&group, bytes.data() + i, 8);
        if (!word(group)) break;
    }
    while (i < bytes.size() && byte(bytes[i])) ++i;
    return i;
}

constexpr std::uint64_t EveryByte(std::uint8_t b) { return 0x0101010101010101u * b; }

std::size_t RunOfBlanks(std::span<const std::uint8_t> bytes) {
    return RunLength(bytes, [](std::uint64_t group) { return group == EveryByte(' '); },
                     [](std::uint8_t b) { return IsBlank(static_cast<char>(b)); });
}

std::size_t RunOfZeros(std::span<const std::uint8_t> bytes) {
    return RunLength(bytes, [](std::uint64_t group) { return group == EveryByte('0'); },
                     [](std::uint8_t b) { return b == '0'; });
}

std::size_t RunOfDigits(std::span<const std::uint8_t> bytes) {
    // Each byte's high nibble is 3 and its low one stays below 16 when 6 is added.
    const auto eightDigits = [](std::uint64_t group) {
        return ((group & EveryByte(0xF0)) | (((group + EveryByte(0x06)) & EveryByte(0xF0)) >> 4)) == EveryByte(0x33);
    };
    return RunLength(bytes, eightDigits, [](std::uint8_t b) { return b >= '0' && b <= '9'; });
}

// Where the first of `stops` (at most a few bytes) stands in `bytes`; their size when
// none does. Each search runs at memory speed and only up to the nearest stop found so far.
std::size_t FirstOf(std::span<const std::uint8_t> bytes, std::string_view stops) {
    std::size_t first = bytes.size();
    for (const char stop : stops) {
        const void* found = std::memchr(bytes.data(), static_cast<unsigned char>(stop), first);
        if (found) first = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes.data());
    }
    return first;
}

}  // namespace

void IniIntegerParser::Feed(char c) {
    if (stage_ == Stage::Blanks) {
        if (IsBlank(c)) return;
        stage_ = Stage::Digits;
        if (c == '+' || c == '-') {
            negative_ = c == '-';
            return;
        }
    }
    if (stage_ != Stage::Digits) return;
    if (c < '0' || c > '9') {
        stage_ = Stage::Done;
        return;
    }
    // The magnitude is gathered up to 2^63, the largest one a signed result can take
    // (as INT64_MIN); anything more saturates.
    constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 63;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    magnitude_ = magnitude_ > (kMaxMagnitude - digit) / 10 ? kMaxMagnitude : magnitude_ * 10 + digit;
}

bool IniIntegerParser::Done() const { return stage_ == Stage::Done; }

IniIntegerParser::Passable IniIntegerParser::Passes() const {
    constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 63;
    if (stage_ == Stage::Blanks) return Passable::Blanks;
    if (stage_ != Stage::Digits) return Passable::Nothing;  // done: its reader stops feeding
    if (magnitude_ == 0) return Passable::Zeros;
    return magnitude_ == kMaxMagnitude ? Passable::Digits : Passable::Nothing;
}

std::int64_t IniIntegerParser::Value() const {
    constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 63;
    if (negative_) {
        return magnitude_ == kMaxMagnitude ? std::numeric_limits<std::int64_t>::min()
                                           : -static_cast<std::int64_t>(magnitude_);
    }
    return magnitude_ >= kMaxMagnitude ? std::numeric_limits<std::int64_t>::max()
                                       : static_cast<std::int64_t>(magnitude_);
}

std::int64_t ReadIniInteger(std::string_view value) {
    IniIntegerParser parser;
    for (const char c : value) parser.Feed(c);
    return parser.Value();
}

IniReader::IniReader(std::span<const IniKey> keys, std::size_t textByteLimit)
    : keys_(keys.begin(), keys.end()), values_(keys.size()), keysLeft_(keys.size()), textByteLimit_(textByteLimit) {
    for (const IniKey& key : keys_) longestKey_ = std::max(longestKey_, key.name.size());
    if (keysLeft_ == 0) stage_ = Stage::Stopped;
}

bool IniReader::Feed(std::span<const std::uint8_t> bytes) {
    if (!encodingKnown_) {
        const std::size_t taken = std::min(bytes.size(), sizeof kBom - head_.size());
        head_.insert(head_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
        bytes = bytes.subspan(taken);
        if (head_.size() < sizeof kBom) return true;
        encodingKnown_ = true;
        utf8_ = std::equal(head_.begin(), head_.end(), kBom);
        if (!utf8_) FeedEncoded(head_);
        head_.clear();
    }
    FeedEncoded(bytes);
    return stage_ != Stage::Stopped || encodingOpen();
}

bool IniReader::encodingOpen() const { return !utf8_ && unmarked_.validSoFar() && keptNonAscii_; }

void IniReader::Finish() {
    if (!encodingKnown_) {  // two bytes or fewer: never a byte-order mark
        encodingKnown_ = true;
        FeedEncoded(head_);
        head_.clear();
    }
    FeedUtf8('\n');
    if (utf8_ || unmarked_.complete()) return;
    for (std::optional<IniValue>& value : values_) {
        if (!value) continue;
        // ISO 8859-1 maps each byte to the code point of the same number.
        std::string utf8;
        for (const char c : value->text) {
            const auto b = static_cast<std::uint8_t>(c);
            if (utf8.size() + (b < 0x80 ? 1 : 2) > textByteLimit_) break;  // never half a character
            if (b < 0x80) {
                utf8.push_back(c);
            } else {
                utf8.push_back(static_cast<char>(0xC0 | (b >> 6)));
                utf8.push_back(static_cast<char>(0x80 | (b & 0x3F)));
            }
        }
        value->text = std::move(utf8);
    }
}

void IniReader::FeedEncoded(std::span<const std::uint8_t> bytes) {
    if (!utf8_) unmarked_.Feed(bytes);
    // Every line break, "=", ";" and "[" is one ASCII byte in either encoding, so the
    // lines are read from the bytes as they are; Finish turns the values kept.
    for (std::size_t i = 0; i < bytes.size() && stage_ != Stage::Stopped; ++i) {
        i += PassOver(bytes.subspan(i));
        if (i == bytes.size()) break;
        FeedUtf8(static_cast<char>(bytes[i]));
    }
}

std::size_t IniReader::PassOver(std::span<const std::uint8_t> bytes) {
    switch (stage_) {
        case Stage::SkipLine: return FirstOf(bytes, "\r\n");
        case Stage::LineStart:
            return RunLength(bytes, [](std::uint64_t group) { return group == EveryByte(' ') || group == EveryByte('\n'); },
                             [](std::uint8_t b) { return IsBlank(static_cast<char>(b)) || IsLineEnd(static_cast<char>(b)); });
        case Stage::Key:
            if (keyTooLong_) return FirstOf(bytes, "=\r\n");
            {
                const std::size_t blanks = RunOfBlanks(bytes);
                keyBlanks_ += blanks;
                return blanks;
            }
        case Stage::ValueStart: return RunOfBlanks(bytes);
        case Stage::Value:
            if (keys_[target_].kind != IniValueKind::Integer) return 0;
            switch (integer_.Passes()) {
                case IniIntegerParser::Passable::Blanks: return RunOfBlanks(bytes);
                case IniIntegerParser::Passable::Zeros: return RunOfZeros(bytes);
                case IniIntegerParser::Passable::Digits: return RunOfDigits(bytes);
                case IniIntegerParser::Passable::Nothing: return 0;
            }
            return 0;
        case Stage::Stopped: return bytes.size();
    }
    return 0;
}

void IniReader::FeedUtf8(char c) {
    switch (stage_) {
        case Stage::LineStart:
            if (IsLineEnd(c) || IsBlank(c)) return;
            if (c == ';') {
                stage_ = Stage::SkipLine;
            } else if (c == '[') {
                stage_ = Stage::Stopped;  // nothing below the first group is looked up
            } else {
                stage_ = Stage::Key;
                key_.clear();
                keyBlanks_ = 0;
                keyTooLong_ = false;
                KeyChar(c);
            }
            return;
        case Stage::Key:
            if (IsLineEnd(c)) {
                EndKey(false);
            } else if (c == '=') {
                EndKey(true);
            } else {
                KeyChar(c);
            }
            return;
        case Stage::ValueStart:
            if (IsBlank(c)) return;
            stage_ = Stage::Value;
            [[fallthrough]];
        case Stage::Value:
            if (IsLineEnd(c)) {
                EndValue(Stage::LineStart);
            } else {
                ValueChar(c);
            }
            return;
        case Stage::SkipLine:
            if (IsLineEnd(c)) stage_ = Stage::LineStart;
            return;
        case Stage::Stopped: return;
    }
}

void IniReader::KeyChar(char c) {
    // Blanks count only when more of the key follows them; a key longer than every
    // key asked for matches none, so no more of it is kept.
    if (IsBlank(c)) {
        ++keyBlanks_;
        return;
    }
    if (keyTooLong_ || key_.size() + keyBlanks_ >= longestKey_) {
        keyTooLong_ = true;
        return;
    }
    key_.append(keyBlanks_, ' ');  // a tab inside a key matches no key asked for either way
    key_.push_back(c);
    keyBlanks_ = 0;
}

void IniReader::EndKey(bool hasValue) {
    // A line that is not read further: its value, if any, is passed over.
    stage_ = hasValue ? Stage::SkipLine : Stage::LineStart;
    if (keyTooLong_) return;
    const auto match = std::find_if(keys_.begin(), keys_.end(),
                                    [this](const IniKey& key) { return EqualIgnoringAsciiCase(key.name, key_); });
    if (match == keys_.end()) return;
    target_ = static_cast<std::size_t>(match - keys_.begin());
    if (values_[target_]) return;  // the first occurrence counts
    value_ = IniValue{};
    integer_ = IniIntegerParser{};
    if (hasValue) {
        stage_ = Stage::ValueStart;
    } else {
        EndValue(Stage::LineStart);
    }
}

void IniReader::ValueChar(char c) {
    if (keys_[target_].kind == IniValueKind::Integer) {
        integer_.Feed(c);
        if (integer_.Done()) EndValue(Stage::SkipLine);
        return;
    }
    if (value_.text.size() < textByteLimit_) value_.text.push_back(c);
    if (value_.text.size() >= textByteLimit_) EndValue(Stage::SkipLine);
}

void IniReader::EndValue(Stage next) {
    if (keys_[target_].kind == IniValueKind::Integer) value_.integer = integer_.Value();
    keptNonAscii_ = keptNonAscii_ || std::any_of(value_.text.begin(), value_.text.end(),
                                                 [](char c) { return static_cast<std::uint8_t>(c) >= 0x80; });
    values_[target_] = std::move(value_);
    stage_ = --keysLeft_ == 0 ? Stage::Stopped : next;
}

}  // namespace io
