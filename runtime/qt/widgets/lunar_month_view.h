// One Gregorian month as a grid of weeks, each day with its Chinese lunar
// date, solar term or festival; buttons go to the previous and next month and
// back to today, and the header names the lunar year. Every part has an
// accessible name, so screen readers and tests read what the grid shows.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <chrono>
#include <vector>

namespace vel::qt {

class LunarMonthView : public QWidget {
 public:
  explicit LunarMonthView(QWidget* parent);

  // Shows a month of 1901..2100; other months are refused.
  void ShowMonth(std::chrono::year_month month);
  std::chrono::year_month Month() const { return month_; }

 private:
  void BuildHeader();
  void BuildWeekdayRow();
  void BuildGrid();
  void ShowTitle();
  void ShowDays();
  void ShowDay(QLabel* cell, std::chrono::year_month_day date, bool today);
  void Step(int months);

  std::chrono::year_month month_;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* today_ = nullptr;
  QLabel* title_ = nullptr;
  std::vector<QLabel*> cells_;  // 6 weeks of 7 days, Sunday first
};

}  // namespace vel::qt
