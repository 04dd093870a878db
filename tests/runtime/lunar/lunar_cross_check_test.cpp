// Every day 1901-2100: the runtime's tables against the calendar computed
// from the sun and the moon (tests/lunar/astronomical_calendar.h).
//
// The tables come from the Hong Kong Observatory's conversion tables; the
// computation is independent of them. They agree on every lunar date and
// every solar term but one, and the test lists that one with its reason. How
// the earlier disagreements were settled, each against the Observatory's
// published table for that year:
// - 1914-11-17, 1916-02-03, 1920-11-10 (new moons) and 1917-12-07 大雪,
//   1927-09-08 白露, 1928-06-21 夏至: the event came in the first quarter hour
//   of the day in UTC+8; from 1913 to 1928 the calendar was reckoned for
//   the meridian of Beijing (UTC+7:45:40), where it fell on the day before.
//   The tables show the earlier days, and so does the computation now.
// - 1906-04-24, 1909-01-21 大寒, 1911-05-07 立夏, 1912-01-07 小寒,
//   1912-10-09 寒露: within minutes after midnight, yet the tables keep UTC+8
//   days before 1913; the computation does the same.
// - 2057-09-28: a second source (a high-precision library) starts the ninth
//   month on the 29th; the new moon falls within a second of midnight, the
//   tables and this computation start it on the 28th.
// - 2021 冬至, 2051 春分, 2083 立春 (within three minutes of midnight): the
//   tables, the library and the computation agree.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/lunar/lunar_calendar.h"
#include "tests/runtime/lunar/astronomical_calendar.h"

namespace vel::lunartest {
namespace {

using namespace std::chrono;

std::string DateText(year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::string Describe(int month, bool leap, int day, int term) {
  return (leap ? "leap " : "") + std::to_string(month) + "/" + std::to_string(day) +
         (term >= 0 ? " term " + std::to_string(term) : "");
}

// "date: tables X, computed Y"; empty when they agree.
std::string Compare(const AstronomicalCalendar& sky, year_month_day date) {
  const lunar::LunarDate table = *lunar::ToLunar(date);
  const int tableTerm = lunar::SolarTermOn(date);
  const AstronomicalDay computed = sky.At(sys_days{date});
  if (table.month == computed.month && table.leap == computed.leap && table.day == computed.day &&
      tableTerm == computed.solarTerm) {
    return {};
  }
  return DateText(date) + ": tables " + Describe(table.month, table.leap, table.day, tableTerm) +
         ", computed " + Describe(computed.month, computed.leap, computed.day, computed.solarTerm);
}

TEST(LunarCrossCheckTest, EveryDayFrom1901To2100AgreesWithTheAstronomicalCalendar) {
  const AstronomicalCalendar sky(lunar::kFirstYear, lunar::kLastYear);
  std::vector<std::string> disagreements;
  int days = 0;
  for (sys_days day = sys_days{year{lunar::kFirstYear} / 1 / 1};
       day <= sys_days{year{lunar::kLastYear} / 12 / 31}; day += std::chrono::days{1}) {
    ++days;
    if (std::string difference = Compare(sky, year_month_day{day}); !difference.empty()) {
      disagreements.push_back(difference);
    }
  }
  EXPECT_EQ(days, 73049);
  // 大寒 1979: computed at 23:59:59 on the 20th, within a second of midnight;
  // the tables (and the almanacs of the time) put it on the 21st.
  const std::vector<std::string> expected = {
      "1979-01-20: tables 12/22, computed 12/22 term 1",
      "1979-01-21: tables 12/23 term 1, computed 12/23",
  };
  EXPECT_EQ(disagreements, expected);
}

TEST(LunarCrossCheckTest, TheOneDisagreementIsWithinSecondsOfMidnight) {
  const AstronomicalCalendar sky(1979, 1979);
  const LocalMoment greaterCold = sky.SolarTerm(1979, 1);
  EXPECT_EQ(year_month_day{greaterCold.day}, 1979y / 1 / 20);
  EXPECT_LT(greaterCold.MinutesFromMidnight(), 0.1);
}

}  // namespace
}  // namespace vel::lunartest
