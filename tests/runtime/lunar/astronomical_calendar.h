// The Chinese calendar computed from the sun and the moon, the second source
// that the runtime's tables are checked against: months begin on the day of
// the new moon, the month holding the winter solstice is the eleventh, and in
// a year of thirteen months from one eleventh month to the next the first
// month without a principal term is the leap month. Days are those of China
// Standard Time (UTC+8), except from 1913 to 1928, when the calendar was
// reckoned for the meridian of Beijing (UTC+7:45:40).
#pragma once

#include <chrono>
#include <vector>

namespace vel::lunartest {

// An instant as a civil day of the calendar's time and the minutes past its midnight.
struct LocalMoment {
  std::chrono::sys_days day;
  double minutes = 0;
  // The distance to the nearer midnight, in minutes.
  double MinutesFromMidnight() const { return minutes < 720 ? minutes : 1440 - minutes; }
};

struct AstronomicalMonth {
  LocalMoment newMoon;
  int number = 0;  // 1..12
  bool leap = false;
};

struct AstronomicalDay {
  int month = 0;
  bool leap = false;
  int day = 0;
  int solarTerm = -1;  // 0 (小寒) .. 23 (冬至) on the day a term begins
};

class AstronomicalCalendar {
 public:
  // Covers every day of the Gregorian years firstYear..lastYear.
  AstronomicalCalendar(int firstYear, int lastYear);

  AstronomicalDay At(std::chrono::sys_days day) const;
  // The month that a day belongs to.
  const AstronomicalMonth& MonthOf(std::chrono::sys_days day) const;
  // Term 0..23 of a Gregorian year.
  const LocalMoment& SolarTerm(int year, int term) const;

 private:
  void ComputeNewMoons(int firstYear, int lastYear);
  void ComputeSolarTerms(int firstYear, int lastYear);
  void NumberMonths();
  void NumberYearOfMonths(std::size_t eleventh, std::size_t nextEleventh);
  bool HasPrincipalTerm(std::size_t month) const;
  std::size_t MonthIndexOf(std::chrono::sys_days day) const;

  int firstYear_;
  std::vector<AstronomicalMonth> months_;
  std::vector<LocalMoment> terms_;  // 24 per year from firstYear_ - 1
};

}  // namespace vel::lunartest
