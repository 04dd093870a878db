/*
 * Converts a Gregorian day to its lunar date and solar term using the year tables. The lunar
 * new-year days are computed once and cached. A day is placed in the lunar year whose new year it
 * has reached, and its offset from that new year is walked through the year's month lengths. Solar
 * terms are read directly from the two-digit day strings of the Gregorian year. Both public
 * functions check Covered first.
 */
#include "runtime/lunar/lunar_calendar.h"

#include <array>
#include <cstring>

#include "runtime/lunar/lunar_tables.h"

namespace vel::lunar {
namespace {

using std::chrono::sys_days;

// 201 years; index 0 is needed because a day before its year's new year falls at gregorianIndex -
// 1, which is 0 for early January 1901.
constexpr int kYearCount = kLastLunarYear - kFirstLunarYear + 1;

int MonthCount(const LunarYearFacts& facts) {
  // 12 letters, or 13 when the year has a leap month.
  return static_cast<int>(std::strlen(facts.monthLengths));
}

int MonthLength(const LunarYearFacts& facts, int index) {
  return facts.monthLengths[index] == 'L' ? 30 : 29;
}

sys_days NewYearDay(int index) {
  const LunarYearFacts& facts = LunarYearFactsAt(index);
  return sys_days{std::chrono::year{kFirstLunarYear + index} /
                  std::chrono::month{facts.newYearMonth} / facts.newYearDay};
}

const std::array<sys_days, kYearCount>& NewYearDays() {
  // Built once on first use; C++ makes this static's initialization thread-safe.
  static const std::array<sys_days, kYearCount> days = [] {
    std::array<sys_days, kYearCount> result{};
    for (int i = 0; i < kYearCount; ++i) result[static_cast<std::size_t>(i)] = NewYearDay(i);
    return result;
  }();
  return days;
}

// The lunar year (as an index) that a day belongs to.
int YearIndexOf(sys_days day) {
  const auto& starts = NewYearDays();
  const int gregorianIndex = static_cast<int>(std::chrono::year_month_day{day}.year()) -
                             kFirstLunarYear;
  // Example: if the new year of 2024 falls in February, 15 January 2024 gives gregorianIndex 124
  // but comes before starts[124], so it belongs to 123, the lunar year that began in 2023.
  return day >= starts[static_cast<std::size_t>(gregorianIndex)] ? gregorianIndex
                                                                 : gregorianIndex - 1;
}

LunarDate DateInYear(int index, int dayOfYear) {
  const LunarYearFacts& facts = LunarYearFactsAt(index);
  const int months = MonthCount(facts);
  for (int m = 0; m < months; ++m) {
    const int length = MonthLength(facts, m);
    if (dayOfYear < length) {
      // Example: with leapAfter 4, slot 3 is month 4, slot 4 is the leap fourth month (number 4,
      // leap), and slot 5 is month 5.
      const bool leap = facts.leapAfter != 0 && m == facts.leapAfter;
      const int number = (facts.leapAfter != 0 && m >= facts.leapAfter) ? m : m + 1;
      return {kFirstLunarYear + index, number, leap, dayOfYear + 1, length, m == months - 1};
    }
    dayOfYear -= length;
  }
  // Reached only when dayOfYear runs past every month; the result then holds all zeros.
  return {};
}

}  // namespace

bool Covered(std::chrono::year_month_day date) {
  const int year = static_cast<int>(date.year());
  return date.ok() && year >= kFirstYear && year <= kLastYear;
}

std::optional<LunarDate> ToLunar(std::chrono::year_month_day date) {
  if (!Covered(date)) return std::nullopt;
  const sys_days day{date};
  const int index = YearIndexOf(day);
  const sys_days newYear = NewYearDays()[static_cast<std::size_t>(index)];
  // 0-based day count, 0 on 正月初一; DateInYear adds the 1.
  return DateInYear(index, static_cast<int>((day - newYear).count()));
}

int SolarTermOn(std::chrono::year_month_day date) {
  if (!Covered(date)) return -1;
  const char* days = SolarTermDaysAt(static_cast<int>(date.year()) - kFirstTermYear);
  const int month = static_cast<int>(static_cast<unsigned>(date.month()));
  const int dayOfMonth = static_cast<int>(static_cast<unsigned>(date.day()));
  // Month m holds terms 2(m-1) and 2(m-1)+1; March, for example, holds terms 4 and 5, read from
  // characters 8 to 11.
  for (int term = (month - 1) * 2; term < month * 2; ++term) {
    // Example: "06" reads as 6.
    const int termDay = (days[term * 2] - '0') * 10 + (days[term * 2 + 1] - '0');
    if (termDay == dayOfMonth) return term;
  }
  return -1;
}

}  // namespace vel::lunar
