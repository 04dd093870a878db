// The Chinese lunar date and the solar term of a Gregorian day, 1901-2100.
#pragma once

#include <chrono>
#include <optional>

namespace vel::lunar {

inline constexpr int kFirstYear = 1901;  // Gregorian years covered
inline constexpr int kLastYear = 2100;

struct LunarDate {
  int year = 0;  // the Gregorian year in which this lunar year begins
  int month = 0;  // 1..12
  bool leap = false;
  int day = 0;  // 1..30
  int monthLength = 0;  // 29 or 30
  bool lastMonthOfYear = false;
  bool operator==(const LunarDate&) const = default;
};

bool Covered(std::chrono::year_month_day date);

// Nothing outside kFirstYear..kLastYear.
std::optional<LunarDate> ToLunar(std::chrono::year_month_day date);

// 0 (小寒) .. 23 (冬至) when a solar term falls on the day, else -1.
int SolarTermOn(std::chrono::year_month_day date);

}  // namespace vel::lunar
