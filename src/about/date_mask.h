#pragma once
// Formats a time as a calendar date and clock time in UTC, whatever the local time zone.
//
// `seconds` counts from 1970-01-01 00:00:00 without leap seconds and may be any 64-bit
// value. The mask is copied with these fields replaced:
//   %dd day (01-31)   %mm month (01-12)   %yyyy year (at least 4 digits)   %yy year mod 100
//   %hh hour (00-23)  %nn minute          %ss second                       %% a "%"
// Anything else, a lone "%" included, is copied as it stands. Years before 1 are written
// with a "-" (astronomical numbering, so year 0 is 1 BC).

#include <cstdint>
#include <string>
#include <string_view>

namespace about {

std::string FormatTimeWithMask(std::int64_t seconds, std::string_view mask);

}  // namespace about
