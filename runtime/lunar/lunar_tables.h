// The facts the lunar calendar is read from: the months of every Chinese year
// 1900-2100 and the days of the 24 solar terms of every Gregorian year
// 1901-2100, as the Hong Kong Observatory's conversion tables give them.
#pragma once

namespace vel::lunar {

inline constexpr int kFirstLunarYear = 1900;
inline constexpr int kLastLunarYear = 2100;
inline constexpr int kFirstTermYear = 1901;
inline constexpr int kLastTermYear = 2100;

struct LunarYearFacts {
  unsigned char newYearMonth;  // Gregorian date of the first day (正月初一)
  unsigned char newYearDay;
  unsigned char leapAfter;  // the leap month follows this month; 0: no leap month
  // One letter per month in order, the leap month in its place: 'L' 30 days, 'S' 29.
  const char* monthLengths;
};

// The year kFirstLunarYear + index.
const LunarYearFacts& LunarYearFactsAt(int index);

// The days of the month of the 24 terms of a Gregorian year (kFirstTermYear + index),
// two digits each, 小寒 first: the terms fall two in each month, January first.
const char* SolarTermDaysAt(int index);

}  // namespace vel::lunar
