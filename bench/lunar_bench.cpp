// Times of the lunar month calendar: computing the lunar data of a whole
// Gregorian year (lunar date, solar term, festival and cell caption of every
// day), and showing and drawing one month in the month calendar control.
// Prints the median and the slowest of each; bench/lunar.py runs it.
#include <QApplication>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/qt/widgets/lunar_month_view.h"
#include "runtime/lunar/lunar_names.h"

namespace {

using namespace std::chrono;
using Clock = steady_clock;

double Milliseconds(Clock::duration duration) {
  return duration_cast<nanoseconds>(duration).count() / 1e6;
}

void Report(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%-38s median %8.3f ms   slowest %8.3f ms   (%zu runs)\n", what,
              times[times.size() / 2], times.back(), times.size());
}

std::size_t YearData(int yearNumber) {
  std::size_t characters = 0;
  for (sys_days day = sys_days{year{yearNumber} / 1 / 1}; day <= sys_days{year{yearNumber} / 12 / 31};
       day += days{1}) {
    const year_month_day date{day};
    const vel::lunar::LunarDate lunar = *vel::lunar::ToLunar(date);
    characters += vel::lunar::FestivalName(lunar).size() +
                  vel::lunar::SolarTermName(vel::lunar::SolarTermOn(date)).size() +
                  vel::lunar::CellCaption(date).size();
  }
  return characters;
}

void TimeYears() {
  std::vector<double> times;
  std::size_t total = 0;
  for (int y = vel::lunar::kFirstYear; y <= vel::lunar::kLastYear; ++y) {
    const auto began = Clock::now();
    total += YearData(y);
    times.push_back(Milliseconds(Clock::now() - began));
  }
  Report("lunar data of one year (365 days)", times);
  std::fprintf(stderr, "(%zu bytes of names)\n", total);
}

void TimeMonths(vel::qt::LunarMonthView& view) {
  std::vector<double> show, draw;
  for (int y = 2001; y <= 2020; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      auto began = Clock::now();
      view.ShowMonth(year{y} / month{m});
      show.push_back(Milliseconds(Clock::now() - began));
      began = Clock::now();
      const QPixmap picture = view.grab();
      draw.push_back(Milliseconds(Clock::now() - began));
    }
  }
  Report("show a month (fill the 42 cells)", show);
  Report("draw a month (render 365x262)", draw);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TimeYears();
  vel::qt::LunarMonthView view(nullptr);
  view.resize(365, 262);
  view.show();
  QApplication::processEvents();
  TimeMonths(view);
  return 0;
}
