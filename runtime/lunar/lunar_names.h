// How a wall calendar names the lunar dates, solar terms, festivals and years.
#pragma once

#include <chrono>
#include <string>

#include "runtime/lunar/lunar_calendar.h"

namespace vel::lunar {

std::string MonthName(int month, bool leap);  // 正月 .. 腊月, 闰 before a leap month
std::string DayName(int day);                 // 初一 .. 三十
std::string SolarTermName(int term);          // 小寒 .. 冬至
// 春节, 元宵, 端午, 七夕, 中秋, 重阳, 腊八, 除夕; empty on other days.
std::string FestivalName(const LunarDate& date);
std::string StemBranchName(int lunarYear);  // 丙午
std::string ZodiacName(int lunarYear);      // 马

// What a day's cell shows under the day number: the festival, else the
// solar term, else the month's name on its first day, else the lunar day.
std::string CellCaption(std::chrono::year_month_day date);

}  // namespace vel::lunar
