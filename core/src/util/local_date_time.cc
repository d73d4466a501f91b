/*
 * Validates and converts calendar date-times. from_fields checks each field's range, and the day
 * against its month, before narrowing into the small stored fields. parse matches the text against
 * a fixed pattern, reads each number at its fixed offset and hands them to from_fields for the
 * range checks. to_string writes the same pattern back with zero padding.
 */
#include "util/local_date_time.h"

#include <cstdio>

namespace vemra {
namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not, and year 0 is divisible by 400, so it
// is one too.
bool is_leap_year(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int days_in_month(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1 to 12, which from_fields checks before calling this, since kDays is indexed by
  // month - 1.
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

// The value of `width` ASCII digits at text[at], or -1 when any is not a digit.
int digits_at(std::string_view text, std::size_t at, std::size_t width) {
  int value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    const char c = text[i];
    // A non-digit gives -1, which lies outside every field's range, so from_fields refuses it; for
    // example, "1a" in the hour.
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<LocalDateTime> LocalDateTime::from_fields(int year, int month, int day, int hour,
                                                        int minute, int second) {
  if (year < 0 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > days_in_month(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  LocalDateTime t;
  t.year_ = static_cast<std::uint16_t>(year);
  t.month_ = static_cast<std::uint8_t>(month);
  t.day_ = static_cast<std::uint8_t>(day);
  t.hour_ = static_cast<std::uint8_t>(hour);
  t.minute_ = static_cast<std::uint8_t>(minute);
  t.second_ = static_cast<std::uint8_t>(second);
  return t;
}

std::optional<LocalDateTime> LocalDateTime::parse(std::string_view text) {
  // "YYYY-MM-DD HH:MM:SS": the separators at fixed places, digits elsewhere.
  constexpr std::string_view kShape = "0000-00-00 00:00:00";
  // The length check keeps every digits_at read inside text.
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    // A position holding '0' in kShape accepts any character here and is checked as a digit by
    // digits_at. Every other position must match exactly, so 'T' or '/' fails at this step.
    if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
  }
  return from_fields(digits_at(text, 0, 4), digits_at(text, 5, 2), digits_at(text, 8, 2),
                     digits_at(text, 11, 2), digits_at(text, 14, 2), digits_at(text, 17, 2));
}

std::string LocalDateTime::to_string() const {
  // 32 bytes hold the 19 characters plus the terminator. Every field is already in range, so no
  // padded width grows.
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year(), month(), day(), hour(),
                minute(), second());
  return text;
}

}  // namespace vemra
