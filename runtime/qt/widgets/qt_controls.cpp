/*
 * Builds the runtime's form controls on Qt widgets. Each constructor creates its widget under the
 * form's parent and connects Qt signals to RaiseEvent with the handler from the control's
 * definition. It then calls Attach, which names, places and shows the widget; captioned controls
 * call SetText afterwards, because ShowText reaches the widget through Widget(). The tab strip and
 * status bar wrap an inner widget in a frame and position it themselves. Tab marks are stored as
 * tab data so they travel with their tab, and the timer and zip controls attach no widget.
 */
#include "runtime/qt/widgets/qt_controls.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <algorithm>

#include "runtime/core/path_mapping.h"
#include "runtime/qt/widgets/see_through_group_box.h"
#include "runtime/qt/widgets/tab_marks.h"
#include "runtime/text/gbk_text.h"
#include "runtime/zip/zip_extract.h"

namespace vel::qt {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// A label that reports a mouse press.
class PressLabel : public QLabel {
 public:
  PressLabel(QWidget* parent, std::function<void()> onPress)
      : QLabel(parent), onPress_(std::move(onPress)) {}

 protected:
  // The label's own handling runs first; the callback then fires for any mouse button.
  void mousePressEvent(QMouseEvent* event) override {
    QLabel::mousePressEvent(event);
    if (onPress_) onPress_();
  }

 private:
  std::function<void()> onPress_;
};

// Windows virtual-key codes for the keys that program code looks at.
int VirtualKey(int qtKey) {
  if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return kKeyEnter;
  if (qtKey == Qt::Key_Escape) return kKeyEscape;
  if (qtKey == Qt::Key_Tab) return kKeyTab;
  if (qtKey == Qt::Key_Backspace) return kKeyBackspace;
  if (qtKey == Qt::Key_Space) return kKeySpace;
  // The Qt codes for digits and letters already equal the virtual-key codes (0x30–0x39 and
  // 0x41–0x5A), so they pass through unchanged; every other key maps to 0.
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return qtKey;
  return 0;
}

// Only Control, Shift and Alt are mapped, each as its own bit, so combinations add up.
int ModifierState(Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (modifiers & Qt::ControlModifier) state |= kModifierControl;
  if (modifiers & Qt::ShiftModifier) state |= kModifierShift;
  if (modifiers & Qt::AltModifier) state |= kModifierAlt;
  return state;
}

// An edit box that reports key presses before handling them.
class KeyLineEdit : public QLineEdit {
 public:
  KeyLineEdit(QWidget* parent, std::function<void(int, int)> onKey)
      : QLineEdit(parent), onKey_(std::move(onKey)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int key = VirtualKey(event->key());
    // Keys that map to 0 are not reported but still reach the edit box.
    if (onKey_ && key != 0) onKey_(key, ModifierState(event->modifiers()));
    if (key == kKeyEnter) return;  // Enter belongs to the program, not to the box
    QLineEdit::keyPressEvent(event);
  }

 private:
  std::function<void(int, int)> onKey_;
};

QIcon ToolIcon(const std::string& name) {
  static const std::pair<const char*, QStyle::StandardPixmap> fallbacks[] = {
      {"go-previous", QStyle::SP_ArrowBack},
      {"go-next", QStyle::SP_ArrowForward},
      {"process-stop", QStyle::SP_BrowserStop},
      {"view-refresh", QStyle::SP_BrowserReload},
      {"x-office-calendar", QStyle::SP_FileDialogDetailedView},
      {"format-text-bold", QStyle::SP_FileDialogContentsView},
      {"preferences-system", QStyle::SP_ComputerIcon},
      {"go-home", QStyle::SP_DirHomeIcon},
      {"system-search", QStyle::SP_FileDialogInfoView},
  };
  QStyle::StandardPixmap fallback = QStyle::SP_FileIcon;
  for (const auto& [iconName, pixmap] : fallbacks) {
    if (name == iconName) fallback = pixmap;
  }
  return QIcon::fromTheme(Q(name), QApplication::style()->standardIcon(fallback));
}

}  // namespace

ButtonControl::ButtonControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                             QWidget* parent)
    : WidgetControl<Button>(def, ref, sink) {
  auto* button = new QPushButton(parent);
  // RaiseEvent skips an empty handler, so a button with no click handler does nothing.
  QObject::connect(button, &QPushButton::clicked, [this] { RaiseEvent(Events().click); });
  Attach(button);
  SetText(def.caption);
}

void ButtonControl::ShowText() { static_cast<QPushButton*>(Widget())->setText(Q(text_)); }

LabelControl::LabelControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                           QWidget* parent)
    : WidgetControl<Label>(def, ref, sink) {
  // The cursor only signals clickability when a click handler exists, although a press raises the
  // (possibly empty) event in either case.
  auto* label = new PressLabel(parent, [this] { RaiseEvent(Events().click); });
  if (def.events.click) label->setCursor(Qt::PointingHandCursor);
  Attach(label);
  SetText(def.caption);
}

void LabelControl::ShowText() { static_cast<QLabel*>(Widget())->setText(Q(text_)); }

EditBoxControl::EditBoxControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                               QWidget* parent)
    : WidgetControl<EditBox>(def, ref, sink) {
  auto* edit = new KeyLineEdit(parent, [this](int key, int modifiers) {
    // key and modifiers are captured by value because the sink may run the handler after this key
    // event has ended.
    if (Events().keyDown) RaiseEvent([this, key, modifiers] { Events().keyDown(key, modifiers); });
  });
  // Whatever changes the box besides the program (typing, pasting, the
  // accessibility bus) becomes its text; the program's own text stays exact.
  QObject::connect(edit, &QLineEdit::textChanged, [this](const QString& text) {
    // While ShowText sets the text, settingText_ is true, so the program's string is not replaced
    // by its round trip through QString.
    if (!settingText_) text_ = S(text);
  });
  if (def.maxLength > 0) edit->setMaxLength(def.maxLength);  // in characters
  Attach(edit);
  SetText(def.caption);
}

void EditBoxControl::ShowText() {
  auto* edit = static_cast<QLineEdit*>(Widget());
  settingText_ = true;
  edit->setText(Q(text_));
  // The cursor is moved to position 0 so that long text shows its start.
  edit->setCursorPosition(0);
  settingText_ = false;
}

void EditBoxControl::SelectAllText() {
  auto* edit = static_cast<QLineEdit*>(Widget());
  // Focus comes first so that the selection is visible.
  edit->setFocus(Qt::ShortcutFocusReason);
  edit->selectAll();
}

GroupBoxControl::GroupBoxControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                                 QWidget* parent)
    : WidgetControl<GroupBox>(def, ref, sink) {
  Attach(new SeeThroughGroupBox(parent));
  SetText(def.caption);
}

void GroupBoxControl::ShowText() { static_cast<QGroupBox*>(Widget())->setTitle(Q(text_)); }

ToolbarControl::ToolbarControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                               QWidget* parent)
    : WidgetControl<Toolbar>(def, ref, sink) {
  auto* toolbar = new QToolBar(parent);
  toolbar->setIconSize(QSize(24, 24));
  toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toolbar->setMovable(false);
  // Caption beside a 24-pixel image, low enough to clear the address row.
  toolbar->setStyleSheet(QStringLiteral(
      "QToolBar { spacing: 2px; padding: 0px; border: none; }"
      "QToolButton { padding: 0px 2px; margin: 0px; font-size: 12px; }"));
  // The index is captured per action, so buttonClick receives the button's position in
  // def.toolButtons.
  for (int index = 0; index < static_cast<int>(def.toolButtons.size()); ++index) {
    const ToolButtonDef& button = def.toolButtons[index];
    QAction* action = toolbar->addAction(ToolIcon(button.icon), Q(button.caption));
    // An empty hint falls back to the caption as the tooltip.
    action->setToolTip(Q(button.hint.empty() ? button.caption : button.hint));
    action->setObjectName(Q(button.caption));
    // Queued, so that a press through the accessibility bus returns before a
    // modal window that the button opens has closed.
    QObject::connect(
        action, &QAction::triggered, toolbar,
        [this, index] {
          if (Events().buttonClick) RaiseEvent([this, index] { Events().buttonClick(index); });
        },
        Qt::QueuedConnection);
  }
  Attach(toolbar);
}

int ToolbarControl::ButtonCount() const { return static_cast<int>(Def().toolButtons.size()); }

ToolButtonDef ToolbarControl::Button(int index) const {
  if (index < 0 || index >= ButtonCount()) return {};
  return Def().toolButtons[index];
}

TabStripControl::TabStripControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                                 QWidget* parent)
    : WidgetControl<TabStrip>(def, ref, sink) {
  // The frame is the attached widget; bar_ is its child, and PlaceWidget positions it inside the
  // frame.
  auto* frame = new QWidget(parent);
  bar_ = new QTabBar(frame);
  bar_->setObjectName(Q(def.name + ".tabs"));
  bar_->setTabsClosable(true);
  bar_->setExpanding(false);
  bar_->setUsesScrollButtons(true);
  bar_->setElideMode(Qt::ElideNone);
  if (!def.font.empty()) {
    QFont font = bar_->font();
    // The designed font is tried first, with the bar's current family as a fallback.
    font.setFamilies({Q(def.font), font.family()});
    bar_->setFont(font);
  }
  for (const std::string& caption : def.items) bar_->addTab(Q(caption));
  QObject::connect(bar_, &QTabBar::currentChanged, [this](int) {
    RaiseEvent(Events().currentChanged);
  });
  QObject::connect(bar_, &QTabBar::tabCloseRequested, [this](int index) {
    if (Events().closeRequest) RaiseEvent([this, index] { Events().closeRequest(index); });
  });
  struct MiddleClick : QObject {
    explicit MiddleClick(TabStripControl* strip, QObject* parent) : QObject(parent), strip(strip) {}
    // A middle-button release over a tab raises closeRequest with that tab's index; a middle
    // release anywhere on the bar is consumed, even off a tab, and other events pass on.
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton) {
          const int index = strip->bar_->tabAt(mouse->position().toPoint());
          if (index >= 0 && strip->Events().closeRequest) {
            strip->RaiseEvent([s = strip, index] { s->Events().closeRequest(index); });
          }
          return true;
        }
      }
      return QObject::eventFilter(watched, event);
    }
    TabStripControl* strip;
  };
  // The filter is parented to bar_, so it is deleted along with the bar.
  bar_->installEventFilter(new MiddleClick(this, bar_));
  // The right button on a tab: that tab becomes current, then the event.
  bar_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(bar_, &QWidget::customContextMenuRequested, [this](const QPoint& at) {
    const int index = bar_->tabAt(at);
    if (index < 0 || !Events().rightClick) return;
    bar_->setCurrentIndex(index);
    RaiseEvent(Events().rightClick);
  });
  Attach(frame);
}

// For example, with left = -30 and width = 500, the frame sits at -30 and bar_ at x = 30 inside
// it, 470 wide, so the first tab starts at the window's x = 0.
void TabStripControl::PlaceWidget() {
  WidgetControl<TabStrip>::PlaceWidget();
  if (bar_ == nullptr) return;
  const Rect rect = Geometry();
  const int inner = rect.left < 0 ? -rect.left : 0;
  bar_->setGeometry(inner, 0, std::max(0, rect.width - inner), rect.height);
}

int TabStripControl::Count() const { return bar_->count(); }

std::string TabStripControl::Caption(int index) const { return S(bar_->tabText(index)); }

void TabStripControl::SetCaption(int index, const std::string& caption) {
  bar_->setTabText(index, Q(caption));
  // The spoken name combines the new caption with the marks kept in tab data, so renaming a tab
  // keeps its marks audible.
  bar_->setAccessibleTabName(index, TabSpokenName(Q(caption), Marks(index)));
}

std::string TabStripControl::Hint(int index) const { return S(bar_->tabToolTip(index)); }

void TabStripControl::SetHint(int index, const std::string& hint) {
  bar_->setTabToolTip(index, Q(hint));
}

int TabStripControl::Append(const std::string& caption) { return bar_->addTab(Q(caption)); }

void TabStripControl::Remove(int index) {
  // Out-of-range indexes are ignored here and in SetCurrent.
  if (index >= 0 && index < bar_->count()) bar_->removeTab(index);
}

int TabStripControl::Current() const { return bar_->currentIndex(); }

void TabStripControl::SetCurrent(int index) {
  if (index >= 0 && index < bar_->count()) bar_->setCurrentIndex(index);
}

// A tab's marks live with the tab as its data, so they move when tabs go.
void TabStripControl::SetMarks(int index, const TabMarks& marks) {
  if (index < 0 || index >= bar_->count()) return;
  // A four-element list in a fixed order; Marks reads it back by position.
  bar_->setTabData(index, QVariantList{marks.account, marks.accountColour,
                                       static_cast<int>(marks.sound), marks.timedReload});
  bar_->setAccessibleTabName(index, TabSpokenName(bar_->tabText(index), marks));
  const QIcon icon = TabMarksIcon(marks);
  bar_->setTabIcon(index, icon);
  // A null icon clears the tab icon and needs no sizing.
  if (icon.isNull()) return;
  const QSize size = icon.availableSizes().value(0);
  const QSize shown = bar_->iconSize();
  // The bar's icon size grows to fit the first available size: a shown size of 16×16 with a 40×16
  // icon becomes 40×16. Width never shrinks here, but height follows the icon.
  if (size.width() > shown.width() || size.height() != shown.height()) bar_->setIconSize(size);
}

TabMarks TabStripControl::Marks(int index) const {
  const QVariantList data = bar_->tabData(index).toList();
  // A tab that was never marked has no four-element list and yields default marks.
  if (data.size() != 4) return {};
  TabMarks marks;
  marks.account = data[0].toBool();
  marks.accountColour = data[1].toUInt();
  marks.sound = static_cast<TabSound>(data[2].toInt());
  marks.timedReload = data[3].toBool();
  return marks;
}

StatusBarControl::StatusBarControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                                   QWidget* parent)
    : WidgetControl<StatusBar>(def, ref, sink) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::StyledPanel);
  part0_ = new QLabel(frame);
  part0_->setObjectName(Q(def.name + ".part0"));
  part0_->setContentsMargins(4, 0, 4, 0);
  zoom_ = new QLabel(frame);
  zoom_->setObjectName(Q(def.name + ".zoom"));
  zoom_->setContentsMargins(4, 0, 4, 0);
  zoom_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The zoom label stays hidden until ShowZoom receives a value other than 100.
  zoom_->hide();
  Attach(frame);
}

void StatusBarControl::ShowZoom(int percent) {
  zoom_->setText(QStringLiteral("缩放：%1%").arg(percent));
  zoom_->setVisible(percent != 100);
}

// Only part 0 exists; other parts read as empty and writes to them are ignored.
std::string StatusBarControl::PartText(int part) const { return part == 0 ? partText_ : ""; }

void StatusBarControl::SetPartText(int part, const std::string& text) {
  if (part != 0) return;
  partText_ = text;
  part0_->setText(Q(text));
}

// Keeps the designed height and moves to the bottom: a client of 800×600 with height 20 gives (0,
// 580, 800, 20), with the zoom label at x = 700, 100 wide.
void StatusBarControl::Dock(int clientWidth, int clientHeight) {
  const int height = Geometry().height;
  SetGeometry({0, clientHeight - height, clientWidth, height});
  part0_->setGeometry(0, 0, clientWidth, height);
  constexpr int kZoomWidth = 100;
  zoom_->setGeometry(std::max(0, clientWidth - kZoomWidth), 0, kZoomWidth, height);
}

HtmlViewControl::HtmlViewControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                                 QWidget* parent)
    : WidgetControl<HtmlView>(def, ref, sink) {
  Attach(new QWidget(parent));
}

void HtmlViewControl::SetAddress(const std::string& address) {
  // Nothing is kept or shown; the address goes to the system's default handler.
  QDesktopServices::openUrl(QUrl(Q(address)));
}

ProgressBarControl::ProgressBarControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                                       QWidget* parent)
    : WidgetControl<ProgressBar>(def, ref, sink) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  Attach(bar);
}

int ProgressBarControl::Position() const { return static_cast<QProgressBar*>(Widget())->value(); }

void ProgressBarControl::SetPosition(int position) {
  // Values outside 0..100 are clamped: 150 becomes 100, and -5 becomes 0.
  static_cast<QProgressBar*>(Widget())->setValue(std::clamp(position, 0, 100));
}

TimerControl::TimerControl(const ControlDef& def, ControlRef ref, EventSink& sink)
    : WidgetControl<Timer>(def, ref, sink), timer_(std::make_unique<QTimer>()) {
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { RaiseEvent(Events().tick); });
  SetInterval(def.interval);
}

// A stopped timer reports 0, so after SetInterval(0) Interval() also returns 0.
int TimerControl::Interval() const { return timer_->isActive() ? timer_->interval() : 0; }

void TimerControl::SetInterval(int milliseconds) {
  if (milliseconds <= 0) {
    timer_->stop();
    return;
  }
  // start() restarts a running timer with the new interval.
  timer_->start(milliseconds);
}

bool ZipControl::Extract(const std::string& archive, const std::string& targetDirectory) {
  // Both paths are converted to native form, GbkToUtf8 is passed to the extractor as its text
  // converter, and only the success flag is returned.
  return zip::ExtractArchive(paths::ToNative(archive), paths::ToNative(targetDirectory),
                           &text::GbkToUtf8)
      .ok;
}

}  // namespace vel::qt
