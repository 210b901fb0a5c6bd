#pragma once
// Names of the files a series writes beside its picture:
//   OutputBase + FileNumber(n) + extension     for each number n
//   OutputBase + LastText + extension          for the final frame
// /clips/ep.jpg gives /clips/ep.00001.png (the dot stays); /clips/ep gives /clips/ep00001.png.

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Numbers whose FileNumber is their own five digits; only these get a file, so no two
// numbers of one series share a name.
inline constexpr std::int64_t MinFileNumber = 0;
inline constexpr std::int64_t MaxFileNumber = 99999;

// The picture path less the text PathExtension returns; a path without one, whole.
std::string OutputBase(std::string_view picturePath);

// The rightmost five characters of "0000000" followed by n in signed decimal:
// 7 → 00007, 99999 → 99999, 123456 → 23456, −5 → 000-5.
std::string FileNumber(std::int64_t n);

// Whether text can be put into a file name without leaving the picture's folder or
// naming another file: no "/" and no NUL byte.
bool CanStandInFileName(std::string_view text);

// Whether `text` put where a FileNumber goes names the file of one of the numbers
// first … last: five digits whose number lies in that range.
bool NamesNumberedFile(std::string_view text, std::int64_t first, std::int64_t last);

}  // namespace core
