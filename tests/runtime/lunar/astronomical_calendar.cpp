/*
 * Builds the reference calendar in three steps, and the order matters: solar terms, then new
 * moons, then month numbering, which needs both. Both lists run one Gregorian year past each end
 * of the requested range, so every day in range has a closed month and a solstice on either side.
 * Each event is turned into a civil day plus minutes before it is stored. Lookups find a day's
 * month by binary search over the new moons, and its term by indexing the 24 terms of its
 * Gregorian year.
 */
#include "tests/runtime/lunar/astronomical_calendar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tests/runtime/lunar/astronomy.h"

namespace vel::lunartest {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Julian day of 1970-01-01 at 0h, the epoch of sys_days, so subtracting it gives days since that
// epoch.
constexpr double kUnixEpochJulianDay = 2440587.5;

// Shifts a Julian day in UT by the zone offset and splits it into a civil day and minutes past
// midnight; for example local = 0.75 gives 1970-01-01 and 1080 minutes.
LocalMoment AtOffset(double universalTime, double offsetDays) {
  const double local = universalTime + offsetDays - kUnixEpochJulianDay;
  const double day = std::floor(local);
  return {sys_days{days{static_cast<int>(day)}}, (local - day) * 1440.0};
}

// The year is judged from the UTC+8 day first; only events whose UTC+8 day falls in 1913..1928 are
// redone at the Beijing meridian offset.
LocalMoment CalendarTime(double julianEphemerisDay) {
  const double universalTime = UniversalTime(julianEphemerisDay);
  const LocalMoment standard = AtOffset(universalTime, 8.0 / 24.0);
  const int year = static_cast<int>(std::chrono::year_month_day{standard.day}.year());
  if (year < 1913 || year > 1928) return standard;
  return AtOffset(universalTime, (7.0 + 45.0 / 60.0 + 40.0 / 3600.0) / 24.0);
}

double JulianDayOf(sys_days day) {
  return day.time_since_epoch().count() + kUnixEpochJulianDay;
}

sys_days FirstOf(int year, unsigned month) {
  return sys_days{std::chrono::year{year} / std::chrono::month{month} / 1};
}

}  // namespace

AstronomicalCalendar::AstronomicalCalendar(int firstYear, int lastYear) : firstYear_(firstYear) {
  // One year of padding on each side, because NumberMonths needs the solstice before the first
  // year and after the last.
  ComputeSolarTerms(firstYear - 1, lastYear + 1);
  ComputeNewMoons(firstYear - 1, lastYear + 1);
  NumberMonths();
}

void AstronomicalCalendar::ComputeSolarTerms(int firstYear, int lastYear) {
  for (int year = firstYear; year <= lastYear; ++year) {
    for (int term = 0; term < 24; ++term) {
      // Term 0 sits at longitude 285 and each term adds 15 degrees, wrapping past 360.
      const double longitude = std::fmod(285.0 + 15.0 * term, 360.0);
      // The starting guess is about five days into January plus roughly 15.2 days per term, and
      // the root search refines it.
      const double estimate = JulianDayOf(FirstOf(year, 1)) + 5.0 + 15.2184 * term;
      terms_.push_back(CalendarTime(SolarLongitudeMoment(longitude, estimate)));
    }
  }
}

void AstronomicalCalendar::ComputeNewMoons(int firstYear, int lastYear) {
  // Turns years since 2000 into lunation numbers, with two extra lunations of margin at each end
  // so that no new moon near a boundary is missed.
  const int first = static_cast<int>(std::floor((firstYear - 2000.0) * 12.3685)) - 2;
  const int last = static_cast<int>(std::ceil((lastYear + 1 - 2000.0) * 12.3685)) + 2;
  for (int lunation = first; lunation <= last; ++lunation) {
    months_.push_back({CalendarTime(NewMoonMoment(lunation)), 0, false});
  }
}

// Each year from one winter solstice to the next is numbered on its own.
void AstronomicalCalendar::NumberMonths() {
  std::vector<std::size_t> elevenths;
  // Index 23 of each year's block is 冬至, and the month that holds it is an eleventh month.
  for (std::size_t t = 23; t < terms_.size(); t += 24) {
    elevenths.push_back(MonthIndexOf(terms_[t].day));
  }
  for (std::size_t i = 0; i + 1 < elevenths.size(); ++i) {
    NumberYearOfMonths(elevenths[i], elevenths[i + 1]);
  }
}

void AstronomicalCalendar::NumberYearOfMonths(std::size_t eleventh, std::size_t nextEleventh) {
  // Thirteen new moons from one eleventh month to the next means the year has a leap month.
  const bool hasLeap = nextEleventh - eleventh == 13;
  bool leapFound = false;
  // Starts at 10 so that the first increment names the solstice month 11; after 12 the count wraps
  // to 1.
  int number = 10;
  for (std::size_t m = eleventh; m < nextEleventh; ++m) {
    // The eleventh month itself is never the leap month, and only the first month without a
    // principal term counts. The leap month keeps the number of the month before it and does not
    // advance the count.
    if (hasLeap && !leapFound && m != eleventh && !HasPrincipalTerm(m)) {
      leapFound = true;
      months_[m].number = number;
      months_[m].leap = true;
      continue;
    }
    number = number % 12 + 1;
    months_[m].number = number;
  }
}

// Principal terms are the odd ones: 大寒, 雨水, ..., 冬至.
bool AstronomicalCalendar::HasPrincipalTerm(std::size_t month) const {
  // Needs month + 1 to exist, so the last new moon is only an end bound, never a month that is
  // tested.
  const sys_days start = months_[month].newMoon.day;
  const sys_days end = months_[month + 1].newMoon.day;
  for (std::size_t t = 1; t < terms_.size(); t += 2) {
    if (terms_[t].day >= start && terms_[t].day < end) return true;
  }
  return false;
}

std::size_t AstronomicalCalendar::MonthIndexOf(sys_days day) const {
  auto after = std::upper_bound(months_.begin(), months_.end(), day,
                                [](sys_days d, const AstronomicalMonth& m) { return d < m.newMoon.day; });
  // Throws for days before the first new moon or on or after the last one, where no closed month
  // exists.
  if (after == months_.begin() || after == months_.end()) throw std::out_of_range("day outside");
  return static_cast<std::size_t>(after - months_.begin()) - 1;
}

const AstronomicalMonth& AstronomicalCalendar::MonthOf(sys_days day) const {
  return months_[MonthIndexOf(day)];
}

const LocalMoment& AstronomicalCalendar::SolarTerm(int year, int term) const {
  // The term list begins at firstYear_ - 1, hence the +1 year.
  return terms_.at(static_cast<std::size_t>((year - firstYear_ + 1) * 24 + term));
}

AstronomicalDay AstronomicalCalendar::At(sys_days day) const {
  const AstronomicalMonth& month = MonthOf(day);
  AstronomicalDay result{month.number, month.leap, static_cast<int>((day - month.newMoon.day).count()) + 1, -1};
  const std::chrono::year_month_day date{day};
  const int year = static_cast<int>(date.year());
  const int monthIndex = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  // Only the two terms whose indices belong to this Gregorian month are checked; for March (index
  // 2) those are terms 4 and 5.
  for (int term = monthIndex * 2; term < monthIndex * 2 + 2; ++term) {
    if (SolarTerm(year, term).day == day) result.solarTerm = term;
  }
  return result;
}

}  // namespace vel::lunartest
