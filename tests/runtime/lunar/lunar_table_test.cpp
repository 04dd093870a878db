// Days whose lunar date or solar term the Hong Kong Observatory's conversion
// tables show, chosen where a calendar most easily goes wrong: leap months,
// months and terms that begin within minutes of midnight, the years reckoned
// for Beijing time, and both ends of the range.
#include <gtest/gtest.h>

#include <string>

#include "runtime/lunar/lunar_calendar.h"
#include "runtime/lunar/lunar_names.h"

namespace vel::lunar {
namespace {

using namespace std::chrono;

// Pins single days against the conversion tables. Each row gives the expected month and day names,
// the term name, and a note that shows up in the failure trace. The names come from the runtime's
// own naming functions, so a row checks the tables and the names together. Invalid dates and dates
// outside the range are checked to give no lunar date, no term and an empty caption.
struct KnownDay {
  year_month_day date;
  const char* lunarDate;  // month and day names
  const char* solarTerm;  // "" when none
  const char* why;
};

// An out-of-range or invalid date yields "(none)", which no row expects, so such a date would fail
// visibly.
std::string LunarDateName(year_month_day date) {
  const std::optional<LunarDate> lunar = ToLunar(date);
  return lunar ? MonthName(lunar->month, lunar->leap) + DayName(lunar->day) : "(none)";
}

TEST(LunarTableTest, KnownDaysAgreeWithTheConversionTables) {
  const KnownDay days[] = {
      {1901y / 1 / 1, "冬月十一", "", "first day of the range"},
      {1906y / 4 / 24, "四月初一", "", "new moon 6 min after midnight, Qing reckoning"},
      {1909y / 1 / 21, "腊月三十", "大寒", "term 11 min after midnight"},
      {1909y / 3 / 22, "闰二月初一", "", "leap month"},
      {1911y / 5 / 7, "四月初九", "立夏", "term within a minute after midnight"},
      {1912y / 1 / 7, "冬月十九", "小寒", "term 8 min after midnight"},
      {1914y / 11 / 17, "十月初一", "", "new moon before midnight in Beijing time"},
      {1916y / 2 / 3, "正月初一", "", "new year by Beijing time"},
      {1917y / 12 / 7, "十月廿三", "大雪", "term before midnight in Beijing time"},
      {1920y / 11 / 10, "十月初一", "", "new moon before midnight in Beijing time"},
      {1927y / 9 / 8, "八月十三", "白露", "term before midnight in Beijing time"},
      {1928y / 6 / 21, "五月初四", "夏至", "term before midnight in Beijing time"},
      {1979y / 1 / 20, "腊月廿二", "", "大寒 within a second of midnight"},
      {1979y / 1 / 21, "腊月廿三", "大寒", "大寒 as the tables place it"},
      {1979y / 7 / 24, "闰六月初一", "", "leap month"},
      {1984y / 11 / 23, "闰十月初一", "", "leap month"},
      {2021y / 12 / 21, "冬月十八", "冬至", "term a minute before midnight"},
      {2023y / 3 / 22, "闰二月初一", "", "leap month"},
      {2026y / 2 / 16, "腊月廿九", "", "除夕"},
      {2026y / 2 / 17, "正月初一", "", "春节"},
      {2033y / 12 / 22, "闰冬月初一", "", "the leap eleventh month of 2033"},
      {2051y / 3 / 20, "二月初八", "春分", "term a minute before midnight"},
      {2057y / 9 / 28, "九月初一", "", "new moon within seconds of midnight"},
      {2057y / 9 / 29, "九月初二", "", "the day after"},
      {2083y / 2 / 3, "腊月十七", "立春", "term two minutes before midnight"},
      {2089y / 9 / 4, "八月初一", "", "new moon two minutes before midnight"},
      {2097y / 8 / 7, "七月初一", "", "new moon seconds before midnight"},
      {2100y / 12 / 31, "腊月初一", "", "last day of the range"},
  };
  for (const KnownDay& day : days) {
    SCOPED_TRACE(day.why);
    // Traces the date as a single yyyymmdd number; for example 1909-03-22 becomes 19090322.
    SCOPED_TRACE(static_cast<int>(day.date.year()) * 10000 +
                 static_cast<int>(static_cast<unsigned>(day.date.month())) * 100 +
                 static_cast<int>(static_cast<unsigned>(day.date.day())));
    EXPECT_EQ(LunarDateName(day.date), day.lunarDate);
    // Rows with an empty term rely on SolarTermName of SolarTermOn's result being empty on days
    // with no term.
    EXPECT_EQ(SolarTermName(SolarTermOn(day.date)), day.solarTerm);
  }
}

TEST(LunarTableTest, DaysOutsideTheRangeHaveNoLunarDate) {
  EXPECT_FALSE(ToLunar(1900y / 12 / 31));
  EXPECT_FALSE(ToLunar(2101y / 1 / 1));
  // An impossible Gregorian date is rejected just like one outside the range.
  EXPECT_FALSE(ToLunar(2026y / 2 / 30));
  // A solstice date in 1900 lies outside the range, so it reports -1, not a term.
  EXPECT_EQ(SolarTermOn(1900y / 12 / 22), -1);
  EXPECT_EQ(CellCaption(2101y / 1 / 1), "");
}

}  // namespace
}  // namespace vel::lunar
