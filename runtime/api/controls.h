// The controls of a window as program code sees them, one abstract class
// per control kind, and pictures of controls as drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/api/forms.h"

namespace vel {

class Control {
 public:
  virtual ~Control() = default;
  virtual ControlKind Kind() const = 0;
  virtual std::string Name() const = 0;
  virtual ControlRef Ref() const = 0;
  // Rectangle in the coordinates of the form (relative to the parent group box
  // for controls inside one).
  virtual Rect Geometry() const = 0;
  virtual void SetGeometry(const Rect& rect) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // Caption of buttons, labels and group boxes; text of edit boxes.
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;

  int Left() const { return Geometry().left; }
  int Top() const { return Geometry().top; }
  int Width() const { return Geometry().width; }
  int Height() const { return Geometry().height; }
  void SetLeft(int v) { Rect r = Geometry(); r.left = v; SetGeometry(r); }
  void SetTop(int v) { Rect r = Geometry(); r.top = v; SetGeometry(r); }
  void SetWidth(int v) { Rect r = Geometry(); r.width = v; SetGeometry(r); }
  void SetHeight(int v) { Rect r = Geometry(); r.height = v; SetGeometry(r); }
};

// What a tab shows beside its caption: the colour of its second account,
// its sound, and that it reloads on a timer.
enum class TabSound { None, Playing, Muted };

struct TabMarks {
  bool account = false;
  std::uint32_t accountColour = 0;  // 0xRRGGBB, when account
  TabSound sound = TabSound::None;
  bool timedReload = false;
  bool operator==(const TabMarks&) const = default;
};

class Button : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::Button;
};

class Label : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::Label;
};

class EditBox : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::EditBox;
  // Gives the box the keyboard focus with its whole text selected (an empty
  // box: the caret).
  virtual void SelectAllText() = 0;
};

class GroupBox : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::GroupBox;
};

class Toolbar : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::Toolbar;
  virtual int ButtonCount() const = 0;
  virtual ToolButtonDef Button(int index) const = 0;
};

class TabStrip : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::TabStrip;
  virtual int Count() const = 0;
  virtual std::string Caption(int index) const = 0;
  virtual void SetCaption(int index, const std::string& caption) = 0;
  // The second text of a tab, shown as its hover hint.
  virtual std::string Hint(int index) const = 0;
  virtual void SetHint(int index, const std::string& hint) = 0;
  // Appends a tab at the end and gives its index.
  virtual int Append(const std::string& caption) = 0;
  virtual void Remove(int index) = 0;
  virtual int Current() const = 0;  // -1 when there is no tab
  virtual void SetCurrent(int index) = 0;
  // The marks a tab shows beside its caption (see TabMarks).
  virtual void SetMarks(int index, const TabMarks& marks) = 0;
  virtual TabMarks Marks(int index) const = 0;
};

class StatusBar : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::StatusBar;
  virtual std::string PartText(int part) const = 0;
  virtual void SetPartText(int part, const std::string& text) = 0;
};

class ReportList : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::ReportList;
  virtual void Clear() = 0;
  virtual int RowCount() const = 0;
  virtual int AppendRow() = 0;  // gives the new row's index
  virtual std::string Cell(int row, int column) const = 0;
  virtual void SetCell(int row, int column, const std::string& text) = 0;
  virtual int SelectedRow() const = 0;  // -1: none
};

class WebBrowser : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::WebBrowser;
  virtual void Navigate(const std::string& address) = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Stop() = 0;
  virtual void Reload() = 0;
  virtual std::string Location() const = 0;
  // The second account whose cookies, storage and cache the browser's pages
  // use; empty: the main one. Takes effect only before the first navigation;
  // a name the runtime refuses (see Runtime::CreateWebAccount) leaves the
  // main account.
  virtual void SetAccount(const std::string& account) = 0;
  virtual std::string Account() const = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual bool Muted() const = 0;
  // Whether the page plays sound now (muted or not).
  virtual bool Audible() const = 0;
  // Reloads the page every so many seconds; 0 stops it.
  virtual void SetReloadInterval(int seconds) = 0;
  virtual int ReloadInterval() const = 0;
};

class HtmlView : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::HtmlView;
  // Writing an address hands a link to the system; nothing is shown.
  virtual void SetAddress(const std::string& address) = 0;
};

class ProgressBar : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::ProgressBar;
  virtual int Position() const = 0;
  virtual void SetPosition(int position) = 0;
};

class Timer : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::Timer;
  virtual int Interval() const = 0;
  virtual void SetInterval(int milliseconds) = 0;  // 0 stops the timer
};

class ZipComponent : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::ZipComponent;
  // Unpacks every entry below targetDirectory; false when the archive was
  // refused or could not be unpacked.
  virtual bool Extract(const std::string& archive, const std::string& targetDirectory) = 0;
};

// A TCP connection owned by a form. Received bytes arrive as dataArrival
// events on the user-interface thread.
class TcpClient : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::TcpClient;
  // Blocks until connected or failed (the runtime's connect time-out).
  virtual bool Connect(const std::string& host, int port) = 0;
  virtual bool Send(const std::string& bytes) = 0;
  virtual void Disconnect() = 0;
  virtual bool Connected() const = 0;
};

class Slider : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::Slider;
  virtual int Position() const = 0;
  virtual void SetPosition(int position) = 0;
};

class RadioButton : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::RadioButton;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
};

// A month of Gregorian dates with the Chinese lunar date of each day.
class LunarCalendar : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::LunarCalendar;
};

// A picture of a control as drawn: colours packed as 0xRRGGBB, pixels
// numbered from 0, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFF;
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

}  // namespace vel
