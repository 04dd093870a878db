/*
 * Shows one Gregorian month as a calendar grid with lunar captions. The widget has a header row
 * with navigation buttons and a title, a weekday row, and a fixed grid of labels that is created
 * once and reused for every month. ShowMonth is the single way to change the month. It refuses
 * months outside lunar::kFirstYear..kLastYear, stores month_, rewrites the title and every cell,
 * and disables whichever arrow would leave that range. The constructor must build all three rows
 * before its first ShowMonth, because ShowMonth touches previous_, next_, title_ and cells_.
 */
#include "runtime/qt/widgets/lunar_month_view.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "runtime/lunar/lunar_names.h"

namespace vel::qt {
namespace {

using namespace std::chrono;

// Indexed by weekday::c_encoding, so Sunday is entry 0; the header row, Description and the
// Sunday-first cells_ all depend on this order.
constexpr const char* kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
// Six rows fit any month: a 31-day month whose first day is a Saturday (offset 6) ends at cell 36
// of the 42.
constexpr int kWeeks = 6;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Read afresh on each call, so the today highlight only moves when ShowDays runs again.
year_month_day Today() {
  const QDate today = QDate::currentDate();
  return year{today.year()} / month{static_cast<unsigned>(today.month())} /
         day{static_cast<unsigned>(today.day())};
}

// Gates every month the view will show, including the start month and the arrows' enabled state;
// an invalid year_month fails ok() before the year is compared.
bool Shown(year_month month) {
  return month.ok() && static_cast<int>(month.year()) >= lunar::kFirstYear &&
         static_cast<int>(month.year()) <= lunar::kLastYear;
}

// 2026年2月17日 星期二 农历正月初一 春节
QString Description(year_month_day date, const lunar::LunarDate& lunarDate, bool today) {
  const weekday dayOfWeek{sys_days{date}};
  QString text = QString("%1年%2月%3日 星期%4 农历%5%6")
                     .arg(static_cast<int>(date.year()))
                     .arg(static_cast<unsigned>(date.month()))
                     .arg(static_cast<unsigned>(date.day()))
                     .arg(QString::fromUtf8(kWeekdays[dayOfWeek.c_encoding()]))
                     .arg(Q(lunar::MonthName(lunarDate.month, lunarDate.leap)))
                     .arg(Q(lunar::DayName(lunarDate.day)));
  // A festival and a solar term are appended independently, so one day may carry both.
  if (const std::string festival = lunar::FestivalName(lunarDate); !festival.empty())
    text += " " + Q(festival);
  // A negative result means no solar term falls on this date.
  if (const int term = lunar::SolarTermOn(date); term >= 0) text += " " + Q(lunar::SolarTermName(term));
  if (today) text += " 今天";
  return text;
}

}  // namespace

// Rows stack in call order: header, weekday names, grid. If today lies outside the supported
// years, the view opens on December of kLastYear instead.
LunarMonthView::LunarMonthView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);
  BuildHeader();
  BuildWeekdayRow();
  BuildGrid();
  const year_month_day today = Today();
  ShowMonth(Shown(today.year() / today.month()) ? today.year() / today.month()
                                                : year{lunar::kLastYear} / December);
}

void LunarMonthView::BuildHeader() {
  auto* row = new QHBoxLayout();
  previous_ = new QPushButton(QStringLiteral("上月"), this);
  previous_->setObjectName(QStringLiteral("previousMonth"));
  next_ = new QPushButton(QStringLiteral("下月"), this);
  next_->setObjectName(QStringLiteral("nextMonth"));
  today_ = new QPushButton(QStringLiteral("今天"), this);
  today_->setObjectName(QStringLiteral("today"));
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("title"));
  title_->setAlignment(Qt::AlignCenter);
  for (QPushButton* button : {previous_, next_, today_}) button->setFixedWidth(44);
  row->addWidget(previous_);
  row->addWidget(title_, 1);
  row->addWidget(next_);
  row->addWidget(today_);
  // The constructor installed a QVBoxLayout as this widget's layout, so the cast holds; the same
  // holds in the other Build methods.
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  connect(previous_, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(next_, &QPushButton::clicked, this, [this] { Step(1); });
  // The range is not checked here; if today is outside it, ShowMonth refuses and the view stays
  // where it is.
  connect(today_, &QPushButton::clicked, this, [this] {
    const year_month_day today = Today();
    ShowMonth(today.year() / today.month());
  });
}

void LunarMonthView::BuildWeekdayRow() {
  auto* row = new QHBoxLayout();
  row->setSpacing(1);
  for (const char* name : kWeekdays) {
    auto* label = new QLabel(QString::fromUtf8(name), this);
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleName(QStringLiteral("星期") + QString::fromUtf8(name));
    row->addWidget(label, 1);
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void LunarMonthView::BuildGrid() {
  auto* grid = new QGridLayout();
  grid->setSpacing(1);
  // Cell i goes to row i / 7, column i % 7; for example, i = 9 lands in row 1, column 2, the
  // second week's Tuesday.
  for (int i = 0; i < kWeeks * 7; ++i) {
    auto* cell = new QLabel(this);
    cell->setAlignment(Qt::AlignCenter);
    // Rich text is needed because ShowDay writes bold and span markup into each cell.
    cell->setTextFormat(Qt::RichText);
    grid->addWidget(cell, i / 7, i % 7);
    cells_.push_back(cell);
  }
  // Equal stretch keeps all seven columns the same width whatever their captions hold.
  for (int column = 0; column < 7; ++column) grid->setColumnStretch(column, 1);
  static_cast<QVBoxLayout*>(layout())->addLayout(grid, 1);
}

void LunarMonthView::ShowMonth(year_month month) {
  // A refused month leaves month_, the title, the cells and the arrows exactly as they were.
  if (!Shown(month)) return;
  month_ = month;
  ShowTitle();
  ShowDays();
  // At January of kFirstYear, month_ - 1 falls outside Shown, so the previous button is disabled;
  // December of kLastYear disables next in the same way.
  previous_->setEnabled(Shown(month_ - months{1}));
  next_->setEnabled(Shown(month_ + months{1}));
}

// year_month arithmetic rolls over years, so December plus one gives January of the next year;
// ShowMonth rejects anything out of range.
void LunarMonthView::Step(int count) { ShowMonth(month_ + months{count}); }

// The lunar year in force at the end of the month: a month that holds the
// new year is named after the new year, as wall calendars do.
void LunarMonthView::ShowTitle() {
  const year_month_day last{month_.year() / month_.month() / std::chrono::last};
  const int lunarYear = lunar::ToLunar(last)->year;
  const QString text = QString("%1年%2月  %3年【%4年】")
                           .arg(static_cast<int>(month_.year()))
                           .arg(static_cast<unsigned>(month_.month()))
                           .arg(Q(lunar::StemBranchName(lunarYear)))
                           .arg(Q(lunar::ZodiacName(lunarYear)));
  title_->setText(text);
  title_->setAccessibleName(text);
}

void LunarMonthView::ShowDays() {
  const sys_days first{month_.year() / month_.month() / 1};
  // The weekday of the 1st, with Sunday as 0, is also the index of the first filled cell.
  const int offset = static_cast<int>(weekday{first}.c_encoding());
  const unsigned length = static_cast<unsigned>((month_.year() / month_.month() / std::chrono::last).day());
  const year_month_day today = Today();
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
    QLabel* cell = cells_[static_cast<std::size_t>(i)];
    // For example, a 30-day month starting on Wednesday has offset 3: cells 0–2 are blank, cell 3
    // is day 1, cell 32 is day 30, and cells 33–41 are blank.
    const int dayNumber = i - offset + 1;
    if (dayNumber < 1 || dayNumber > static_cast<int>(length)) {
      // Blank cells also drop their name, accessible name and style, so a previous month's day or
      // today highlight does not linger.
      cell->clear();
      cell->setObjectName(QString());
      cell->setAccessibleName(QString());
      cell->setStyleSheet(QString());
      continue;
    }
    const year_month_day date = month_.year() / month_.month() / day{static_cast<unsigned>(dayNumber)};
    ShowDay(cell, date, date == today);
  }
}

void LunarMonthView::ShowDay(QLabel* cell, year_month_day date, bool today) {
  const lunar::LunarDate lunarDate = *lunar::ToLunar(date);
  const std::string caption = lunar::CellCaption(date);
  // When CellCaption returns something other than the plain lunar day name, such as a festival or
  // a solar term, the caption is drawn in red.
  const bool special = caption != lunar::DayName(lunarDate.day);
  const weekday dayOfWeek{sys_days{date}};
  // Saturday and Sunday numbers are drawn in red.
  const bool weekend = dayOfWeek == Sunday || dayOfWeek == Saturday;
  cell->setText(QString("<b style='font-size:13px;%1'>%2</b><br><span style='font-size:10px;%3'>%4</span>")
                    .arg(weekend ? "color:#c00000" : "")
                    .arg(static_cast<unsigned>(date.day()))
                    .arg(special ? "color:#c00000" : "color:#505050")
                    .arg(Q(caption)));
  // Names such as day17 let a cell be found by its day of the month.
  cell->setObjectName(QString("day%1").arg(static_cast<unsigned>(date.day())));
  cell->setAccessibleName(Description(date, lunarDate, today));
  // Other days get an empty style sheet, which removes a highlight left from an earlier day.
  cell->setStyleSheet(today ? QStringLiteral("QLabel { background: #ffe9a8; border: 1px solid #d08000; }")
                            : QString());
}

}  // namespace vel::qt
