/*
 * Implements the slider, radio-button, multi-line edit and lunar calendar controls, each by
 * creating its Qt widget under the given parent and handing it to the base class with Attach. User
 * actions on the widgets become program events through signal connections. Changes made by the
 * program itself block those signals where the widget would otherwise report them. The edit box
 * converts between the program's "\r\n" lines and the editor's "\n".
 */
#include "runtime/qt/widgets/qt_tool_controls.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

#include "runtime/qt/widgets/lunar_month_view.h"

namespace vel::qt {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// "\r\n" (and a lone "\r") to the editor's "\n", and back.
QString ToEditorLines(const std::string& text) {
  QString lines = Q(text);
  // Pairs are replaced first; otherwise each "\r\n" would become two line breaks. For example,
  // "a\r\nb\rc" becomes "a\nb\nc".
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

std::string ToProgramLines(const QString& lines) {
  QString text = lines;
  // Every "\n" becomes "\r\n", so "a\nb" gives "a\r\nb".
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text.toStdString();
}

}  // namespace

SliderControl::SliderControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                             QWidget* parent)
    : WidgetControl<Slider>(def, ref, sink) {
  auto* slider = new QSlider(def.vertical ? Qt::Vertical : Qt::Horizontal, parent);
  // A Qt vertical slider has its minimum at the bottom; inverting both its look and its keys puts
  // the minimum at the top.
  slider->setInvertedAppearance(def.vertical);
  slider->setInvertedControls(def.vertical);
  // A maximum below the minimum is raised to it: minimum 10 and maximum 5 give the range 10 to 10.
  slider->setRange(def.minimum, std::max(def.minimum, def.maximum));
  slider->setValue(def.position);
  QObject::connect(slider, &QSlider::valueChanged, [this] { RaiseEvent(Events().positionChanged); });
  Attach(slider);
}

int SliderControl::Position() const { return static_cast<QSlider*>(Widget())->value(); }

void SliderControl::SetPosition(int position) {
  auto* slider = static_cast<QSlider*>(Widget());
  // valueChanged fires for program changes too, so it is blocked here to keep positionChanged for
  // the user's moves.
  const QSignalBlocker quiet(slider);
  slider->setValue(position);
}

RadioButtonControl::RadioButtonControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                                       QWidget* parent)
    : WidgetControl<RadioButton>(def, ref, sink) {
  auto* radio = new QRadioButton(parent);
  radio->setChecked(def.checked);
  // clicked comes only from the user, not from setChecked.
  QObject::connect(radio, &QRadioButton::clicked, [this] { RaiseEvent(Events().click); });
  Attach(radio);
  SetText(def.caption);
}

bool RadioButtonControl::Checked() const { return static_cast<QRadioButton*>(Widget())->isChecked(); }

void RadioButtonControl::SetChecked(bool checked) {
  static_cast<QRadioButton*>(Widget())->setChecked(checked);
}

void RadioButtonControl::ShowText() { static_cast<QRadioButton*>(Widget())->setText(Q(text_)); }

MultiLineEditControl::MultiLineEditControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                                           QWidget* parent)
    : WidgetControl<EditBox>(def, ref, sink) {
  edit_ = new QPlainTextEdit(parent);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QPalette colours = edit_->palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  edit_->setPalette(colours);
  if (!def.font.empty()) {
    QFont font = edit_->font();
    // The definition's font comes first, and the editor's current family is the fallback when it
    // is missing.
    font.setFamilies({Q(def.font), font.family()});
    edit_->setFont(font);
  }
  QObject::connect(edit_, &QPlainTextEdit::textChanged,
                   [this] { text_ = ToProgramLines(edit_->toPlainText()); });
  Attach(edit_);
  SetText(def.caption);
}

void MultiLineEditControl::SelectAllText() {
  edit_->setFocus(Qt::ShortcutFocusReason);
  edit_->selectAll();
}

void MultiLineEditControl::ShowText() {
  // Blocks textChanged so setting the text does not run the edit handler. text_ is then reread
  // from the editor, so a lone "\r" in it ends up as "\r\n".
  const QSignalBlocker quiet(edit_);
  edit_->setPlainText(ToEditorLines(text_));
  text_ = ToProgramLines(edit_->toPlainText());
}

void MultiLineEditControl::PlaceWidget() {
  WidgetControl<EditBox>::PlaceWidget();
  if (edit_ == nullptr) return;
  const int extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const Rect rect = Geometry();
  // Scroll bars need a box at least four bar widths on each side. With a 16-pixel bar extent, that
  // is 64 by 64.
  const bool roomForBars = rect.width >= 4 * extent && rect.height >= 4 * extent;
  const Qt::ScrollBarPolicy policy = roomForBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  edit_->setHorizontalScrollBarPolicy(policy);
  edit_->setVerticalScrollBarPolicy(policy);
}

LunarCalendarControl::LunarCalendarControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                                           QWidget* parent)
    : WidgetControl<LunarCalendar>(def, ref, sink) {
  Attach(new LunarMonthView(parent));
}

}  // namespace vel::qt
