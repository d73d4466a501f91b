#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vemra {

// A calendar date and a time of day to the second, without an offset. Kept
// as its fields rather than as a count from an epoch, so that every year from
// 0000 to 9999 is held exactly. Compares chronologically.
class LocalDateTime {
 public:
  // Nothing unless the fields name a real moment: year 0 to 9999, month 1 to
  // 12, a day the month has (Gregorian leap years, year 0 one of them),
  // hour 0 to 23, minute and second 0 to 59.
  static std::optional<LocalDateTime> from_fields(int year, int month, int day, int hour,
                                                  int minute, int second);

  // Exactly "YYYY-MM-DD HH:MM:SS": every field its full width with leading
  // zeros, one blank between date and time, nothing before or after.
  static std::optional<LocalDateTime> parse(std::string_view text);

  int year() const { return year_; }
  int month() const { return month_; }
  int day() const { return day_; }
  int hour() const { return hour_; }
  int minute() const { return minute_; }
  int second() const { return second_; }

  // The form that `parse` reads.
  std::string to_string() const;

  friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;

 private:
  LocalDateTime() = default;

  // In this order, so that the defaulted comparison is chronological.
  std::uint16_t year_ = 0;
  std::uint8_t month_ = 1;
  std::uint8_t day_ = 1;
  std::uint8_t hour_ = 0;
  std::uint8_t minute_ = 0;
  std::uint8_t second_ = 0;
};

}  // namespace vemra
