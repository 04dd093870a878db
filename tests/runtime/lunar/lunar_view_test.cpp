// CalendarWindow on the Qt runtime: the month calendar opens on the current
// month, its buttons move between months, and every day cell says what it
// shows through its accessible name. February 2026 is saved as a screenshot.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>

#include "runtime/qt/qt_runtime.h"
#include "tools/tool_windows.h"

namespace vel::qt {
namespace {

// Empty when Qt gives no accessible interface for the widget, so the string checks then fail
// instead of reading a name.
QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

class CalendarWindowTest : public ::testing::Test {
 protected:
  CalendarWindowTest() {
    // LoadStartWindow returns the base Window; the cast to QtWindow relies on this runtime being
    // the Qt one.
    window_ = static_cast<QtWindow*>(&rt_.LoadStartWindow(CalendarWindowForm(rt_)));
    // The calendar is looked up by its object name and stays null if absent; the first test
    // asserts it was found.
    calendar_ = window_->Widget()->findChild<QWidget*>(QStringLiteral("农历月历1"));
  }

  QPushButton* Button(const char* name) {
    return calendar_->findChild<QPushButton*>(QString::fromUtf8(name));
  }
  // Day cells are named "day1" up to the last day of the shown month, so Day(29) is null in a
  // 28-day February.
  QLabel* Day(int day) { return calendar_->findChild<QLabel*>(QString("day%1").arg(day)); }
  QString Title() { return calendar_->findChild<QLabel*>(QStringLiteral("title"))->text(); }

  // The month shown, from the title "2026年2月  ...", as year * 12 + month.
  int ShownMonth() {
    // Worked example: for "2026年2月", yearEnd is 4 and monthEnd 6, so left(4) is "2026" and mid(5,
    // 1) is "2", giving 2026 * 12 + 2 = 24314; "2026年12月" gives mid(5, 2) = "12".
    const QString title = Title();
    const int yearEnd = title.indexOf(QStringLiteral("年"));
    const int monthEnd = title.indexOf(QStringLiteral("月"));
    return title.left(yearEnd).toInt() * 12 + title.mid(yearEnd + 1, monthEnd - yearEnd - 1).toInt();
  }

  // Presses 上月 or 下月 as often as it takes.
  void GoTo(int year, int month) {
    // Both months use the year * 12 + month scale, so from February 2026 (24314) to March 2023
    // (24279) steps is -35: 35 presses of previousMonth.
    const int steps = (year * 12 + month) - ShownMonth();
    for (int i = 0; i < std::abs(steps); ++i) Button(steps > 0 ? "nextMonth" : "previousMonth")->click();
    // An ASSERT here ends only GoTo; the calling test then goes on with its own checks.
    ASSERT_EQ(ShownMonth(), year * 12 + month);
  }

  QtRuntime rt_{"vel"};
  QtWindow* window_ = nullptr;
  QWidget* calendar_ = nullptr;
};

TEST_F(CalendarWindowTest, OpensOnTheCurrentMonthWithTodayMarked) {
  ASSERT_NE(calendar_, nullptr);
  EXPECT_EQ(calendar_->size(), QSize(365, 262));
  const QDate today = QDate::currentDate();
  EXPECT_TRUE(Title().startsWith(QString("%1年%2月").arg(today.year()).arg(today.month())));
  // Today's cell carries the mark 今天 at the end of its accessible name.
  EXPECT_TRUE(AccessibleName(Day(today.day())).endsWith(QStringLiteral("今天")));
  EXPECT_EQ(AccessibleName(Button("previousMonth")), QStringLiteral("上月"));
  EXPECT_EQ(AccessibleName(Button("nextMonth")), QStringLiteral("下月"));
  EXPECT_EQ(AccessibleName(Button("today")), QStringLiteral("今天"));
}

TEST_F(CalendarWindowTest, February2026ShowsTheSpringFestivalOnThe17th) {
  GoTo(2026, 2);
  EXPECT_TRUE(Title().startsWith(QStringLiteral("2026年2月")));
  EXPECT_TRUE(Title().contains(QStringLiteral("丙午年【马年】")));
  const QString festival = AccessibleName(Day(17));
  // The streamed name shows the whole accessible text when the prefix differs.
  EXPECT_TRUE(festival.startsWith(QStringLiteral("2026年2月17日 星期二 农历正月初一 春节"))) << festival.toStdString();
  EXPECT_TRUE(Day(17)->text().contains(QStringLiteral("春节")));
  const QString eve = AccessibleName(Day(16));
  EXPECT_TRUE(eve.startsWith(QStringLiteral("2026年2月16日 星期一 农历腊月廿九 除夕"))) << eve.toStdString();
  EXPECT_TRUE(Day(16)->text().contains(QStringLiteral("除夕")));
  EXPECT_TRUE(AccessibleName(Day(4)).contains(QStringLiteral("立春")));
  EXPECT_TRUE(Day(18)->text().contains(QStringLiteral("雨水")));
  EXPECT_EQ(Day(29), nullptr) << "February 2026 has 28 days";

  window_->Widget()->show();
  // LUNAR_SCREENSHOT_DIR is a string-literal macro, joined to the file name at compile time.
  const QString path = QStringLiteral(LUNAR_SCREENSHOT_DIR "/calendar-2026-02.png");
  ASSERT_TRUE(window_->Widget()->grab().save(path));
  EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(CalendarWindowTest, MonthsStartWithTheirNamesAndTodayComesBack) {
  GoTo(2023, 3);
  // The test expects 22 March 2023 to open the leap second lunar month, both in the accessible
  // name and in the cell's text.
  EXPECT_TRUE(AccessibleName(Day(22)).contains(QStringLiteral("农历闰二月初一")));
  EXPECT_TRUE(Day(22)->text().contains(QStringLiteral("闰二月")));
  Button("today")->click();
  const QDate today = QDate::currentDate();
  EXPECT_TRUE(Title().startsWith(QString("%1年%2月").arg(today.year()).arg(today.month())));
}

TEST_F(CalendarWindowTest, ThePreviousMonthButtonStopsAtJanuary1901) {
  GoTo(1901, 1);
  // January 1901 is the earliest month, so previousMonth is disabled there, as nextMonth is in
  // December 2100.
  EXPECT_FALSE(Button("previousMonth")->isEnabled());
  EXPECT_TRUE(AccessibleName(Day(1)).contains(QStringLiteral("农历冬月十一")));
}

TEST_F(CalendarWindowTest, TheNextMonthButtonStopsAtDecember2100) {
  GoTo(2100, 12);
  EXPECT_FALSE(Button("nextMonth")->isEnabled());
  EXPECT_TRUE(AccessibleName(Day(31)).contains(QStringLiteral("农历腊月初一")));
}

}  // namespace
}  // namespace vel::qt
