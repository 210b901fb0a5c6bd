/*
 * Turns a signed count of seconds into UTC calendar and clock fields and writes them into a text
 * mask. ToCivil maps the whole days onto year, month and day. FormatTimeWithMask renders every
 * field once, then walks the mask and puts each field's text in place of its code.
 */
#include "about/date_mask.h"

#include <cstdio>

namespace about {
namespace {

struct CivilTime {
    std::int64_t year;
    int month, day, hour, minute, second;
};

// Rounds toward negative infinity where plain division truncates toward zero: FloorDiv(-1, 146097)
// is 0 − 1 = −1, where -1 / 146097 gives 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 to a proleptic Gregorian date, by counting 400-year eras
// (146097 days each) from 0000-03-01. Exact over the whole 64-bit range of seconds.
CivilTime ToCivil(std::int64_t seconds) {
    // Day and second of the day without multiplying back: the earliest day times 86400
    // would not fit.
    std::int64_t days = seconds / 86400;
    // The remainder takes the sign of seconds, so a negative one borrows a day: −1 gives day −1
    // and second 86399.
    std::int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        days -= 1;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;                                                // 0 … 146096
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // 0 … 399
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // from 1 March
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;                                   // 0 = March
    // Traced for seconds 0: z is 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and
    // shiftedMonth 10. That gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
    CivilTime t{};
    t.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    t.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    t.year = yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0);
    t.hour = static_cast<int>(secondOfDay / 3600);
    t.minute = static_cast<int>(secondOfDay / 60 % 60);
    t.second = static_cast<int>(secondOfDay % 60);
    return t;
}

std::string Padded(std::int64_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
    return text;
}

// At least four digits, with a "-" before years before 1.
std::string YearText(std::int64_t year) {
    // The sign stays outside the padding, so −5 becomes "-0005"; "%04lld" alone would count the
    // sign and give "-005".
    std::string text(year < 0 ? "-" : "");
    text += Padded(year < 0 ? -year : year, 4);
    return text;
}

}  // namespace

std::string FormatTimeWithMask(std::int64_t seconds, std::string_view mask) {
    const CivilTime t = ToCivil(seconds);
    // "%yyyy" stands before "%yy" so the longer code matches first. The added 100 keeps %yy within
    // 00 to 99 for negative years, so year −1 gives 99.
    const struct {
        std::string_view field;
        std::string text;
    } fields[] = {
        {"%yyyy", YearText(t.year)},
        {"%yy", Padded(((t.year % 100) + 100) % 100, 2)},
        {"%dd", Padded(t.day, 2)},
        {"%mm", Padded(t.month, 2)},
        {"%hh", Padded(t.hour, 2)},
        {"%nn", Padded(t.minute, 2)},
        {"%ss", Padded(t.second, 2)},
        {"%%", "%"},
    };
    std::string out;
    // At each position the first matching code is replaced and skipped; otherwise one character is
    // copied, so a "%" before anything else passes through.
    for (std::size_t i = 0; i < mask.size();) {
        bool replaced = false;
        for (const auto& f : fields) {
            if (mask.substr(i, f.field.size()) == f.field) {
                out += f.text;
                i += f.field.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out.push_back(mask[i++]);
    }
    return out;
}

}  // namespace about
