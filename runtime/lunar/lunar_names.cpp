/*
 * Turns lunar dates, term numbers and lunar years into the Chinese words a wall calendar prints.
 * CellCaption converts a day with ToLunar and picks one caption by priority. Each name function
 * returns an empty string for a value outside its range.
 */
#include "runtime/lunar/lunar_names.h"

namespace vel::lunar {
namespace {

constexpr const char* kMonths[] = {"正月", "二月", "三月", "四月", "五月", "六月",
                                   "七月", "八月", "九月", "十月", "冬月", "腊月"};
constexpr const char* kDigits[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
constexpr const char* kTerms[] = {"小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨",
                                  "立夏", "小满", "芒种", "夏至", "小暑", "大暑", "立秋", "处暑",
                                  "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};
constexpr const char* kStems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr const char* kBranches[] = {"子", "丑", "寅", "卯", "辰", "巳",
                                     "午", "未", "申", "酉", "戌", "亥"};
constexpr const char* kAnimals[] = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                    "马", "羊", "猴", "鸡", "狗", "猪"};

struct Festival {
  int month;
  int day;
  const char* name;
};
// The lunar month and day of each fixed festival; 除夕 has no fixed day and is found in FestivalName
// instead.
constexpr Festival kFestivals[] = {{1, 1, "春节"}, {1, 15, "元宵"}, {5, 5, "端午"},
                                   {7, 7, "七夕"}, {8, 15, "中秋"}, {9, 9, "重阳"},
                                   {12, 8, "腊八"}};

// The cycle of sixty counts from 甲子, which 1984 was.
int CycleIndex(int lunarYear, int length) { return ((lunarYear - 1984) % length + length) % length; }

}  // namespace

std::string MonthName(int month, bool leap) {
  if (month < 1 || month > 12) return {};
  // Example: month 4 with leap set gives 闰四月.
  return std::string(leap ? "闰" : "") + kMonths[month - 1];
}

std::string DayName(int day) {
  if (day < 1 || day > 30) return {};
  // Multiples of ten get their own words, because day % 10 - 1 would be -1 for them.
  if (day == 10) return "初十";
  if (day == 20) return "二十";
  if (day == 30) return "三十";
  const char* tens[] = {"初", "十", "廿"};
  // Example: 3 gives 初三, 15 gives 十五 and 23 gives 廿三.
  return std::string(tens[day / 10]) + kDigits[day % 10 - 1];
}

std::string SolarTermName(int term) { return term >= 0 && term < 24 ? kTerms[term] : ""; }

std::string FestivalName(const LunarDate& date) {
  // Checked before the leap test, so the year's last day is 除夕 even when the last month is a leap
  // month, whether that month has 29 or 30 days.
  if (date.lastMonthOfYear && date.day == date.monthLength) return "除夕";
  // A leap month repeats a month's number but none of its festivals.
  if (date.leap) return {};
  for (const Festival& festival : kFestivals) {
    if (festival.month == date.month && festival.day == date.day) return festival.name;
  }
  return {};
}

std::string StemBranchName(int lunarYear) {
  // For 2026 the offset is 42, giving stem 42 % 10 = 2 (丙) and branch 42 % 12 = 6 (午); for 1983
  // the offset -1 wraps to stem 9 (癸).
  return std::string(kStems[CycleIndex(lunarYear, 10)]) + kBranches[CycleIndex(lunarYear, 12)];
}

std::string ZodiacName(int lunarYear) { return kAnimals[CycleIndex(lunarYear, 12)]; }

std::string CellCaption(std::chrono::year_month_day date) {
  const std::optional<LunarDate> lunar = ToLunar(date);
  if (!lunar) return {};
  if (std::string festival = FestivalName(*lunar); !festival.empty()) return festival;
  // Terms are looked up by the Gregorian date, not the lunar one.
  if (const int term = SolarTermOn(date); term >= 0) return SolarTermName(term);
  if (lunar->day == 1) return MonthName(lunar->month, lunar->leap);
  return DayName(lunar->day);
}

}  // namespace vel::lunar
