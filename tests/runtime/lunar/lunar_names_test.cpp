// Names as a wall calendar shows them: lunar days and months, festivals in
// place of the lunar day, years of the sixty-year cycle and their animals.
#include <gtest/gtest.h>

#include "runtime/lunar/lunar_names.h"

namespace vel::lunar {
namespace {

using namespace std::chrono;

TEST(LunarNamesTest, DaysAndMonths) {
  const std::pair<int, const char*> days[] = {{1, "初一"},  {9, "初九"},  {10, "初十"},
                                              {11, "十一"}, {19, "十九"}, {20, "二十"},
                                              {21, "廿一"}, {29, "廿九"}, {30, "三十"}};
  for (const auto& [day, name] : days) EXPECT_EQ(DayName(day), name) << day;
  EXPECT_EQ(DayName(0), "");
  EXPECT_EQ(DayName(31), "");
  EXPECT_EQ(MonthName(1, false), "正月");
  EXPECT_EQ(MonthName(11, false), "冬月");
  EXPECT_EQ(MonthName(12, false), "腊月");
  EXPECT_EQ(MonthName(6, true), "闰六月");
  EXPECT_EQ(MonthName(13, false), "");
}

TEST(LunarNamesTest, YearsOfTheCycle) {
  const struct {
    int year;
    const char* stemBranch;
    const char* animal;
  } years[] = {{1900, "庚子", "鼠"}, {1984, "甲子", "鼠"}, {2025, "乙巳", "蛇"},
               {2026, "丙午", "马"}, {2100, "庚申", "猴"}};
  for (const auto& y : years) {
    EXPECT_EQ(StemBranchName(y.year), y.stemBranch) << y.year;
    EXPECT_EQ(ZodiacName(y.year), y.animal) << y.year;
  }
}

// What the cells of 2026 (and the 腊八 of its last month) show: festivals before terms before month names.
TEST(LunarNamesTest, CellCaptionsOf2026) {
  const std::pair<year_month_day, const char*> cells[] = {
      {2026y / 2 / 16, "除夕"},  {2026y / 2 / 17, "春节"}, {2026y / 2 / 18, "雨水"},
      {2026y / 2 / 19, "初三"},  {2026y / 3 / 3, "元宵"},  {2026y / 3 / 19, "二月"},
      {2026y / 6 / 19, "端午"},  {2026y / 8 / 19, "七夕"}, {2026y / 9 / 25, "中秋"},
      {2026y / 10 / 18, "重阳"}, {2027y / 1 / 15, "腊八"}, {2026y / 12 / 22, "冬至"}};
  for (const auto& [date, caption] : cells) {
    EXPECT_EQ(CellCaption(date), caption) << static_cast<unsigned>(date.month()) << "/"
                                          << static_cast<unsigned>(date.day());
  }
}

// A leap month repeats its number but not its festivals; 除夕 is the last day
// of the year whatever the length of the twelfth month.
TEST(LunarNamesTest, FestivalsAreNotRepeatedInLeapMonths) {
  const LunarDate leapSeventhSeventh{2025, 6, true, 7, 29, false};
  EXPECT_EQ(FestivalName(leapSeventhSeventh), "");
  EXPECT_EQ(FestivalName({2025, 7, false, 7, 30, false}), "七夕");
  EXPECT_EQ(FestivalName({2025, 12, false, 29, 29, true}), "除夕");
  EXPECT_EQ(FestivalName({2025, 12, false, 29, 30, true}), "");
  EXPECT_EQ(CellCaption(2025y / 8 / 29), "七夕");
}

}  // namespace
}  // namespace vel::lunar
