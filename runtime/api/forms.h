// Form definitions: every window is data, a FormDef with its controls,
// menus and the events that bind program routines.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vel {

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

// A control reference: the identifier of the window and of the control.
// Controls cloned at run time get fresh control identifiers.
struct ControlRef {
  int window = 0;
  int control = 0;
  bool operator==(const ControlRef&) const = default;
  bool IsNone() const { return control == 0; }
};

enum class ControlKind {
  Button,
  Label,
  EditBox,
  GroupBox,
  Toolbar,
  TabStrip,
  StatusBar,
  ReportList,
  WebBrowser,
  HtmlView,
  ProgressBar,
  Timer,
  ZipComponent,
  TcpClient,
  Slider,
  RadioButton,
  LunarCalendar,
};

// The key codes of keyDown, those of Windows' virtual keys: a letter or a
// digit is its upper-case ASCII code, other keys are named here.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyF4 = 115;
inline constexpr int kKeyF5 = 116;
inline constexpr int kKeyF6 = 117;
// Letters and digits: 'A' to 'Z', '0' to '9'; function keys F1 to F12 are
// kKeyF1 + 0 ... kKeyF1 + 11.
inline constexpr int kKeyF1 = 112;

// The modifiers of keyDown: the keys held down, one bit each.
inline constexpr int kModifierControl = 1;
inline constexpr int kModifierShift = 2;
inline constexpr int kModifierAlt = 4;

// Events a control can raise. A form binds the ones its control has; the
// rest stay empty. Handlers that need to know which control raised the
// event ask Runtime::EventSource().
struct ControlEvents {
  std::function<void()> click;                          // button, label (mouse press)
  std::function<void(int key, int modifiers)> keyDown;  // edit box: kKey..., kModifier...
  std::function<void(int index)> buttonClick;           // toolbar: the button's index
  std::function<void()> currentChanged;                 // tab strip
  std::function<void(int index)> closeRequest;          // tab strip: close button or middle click
  std::function<void(const std::string&)> statusText;   // web browser: hovered link or page status
  std::function<void()> documentComplete;               // web browser: a page finished loading
  std::function<void(const std::string&)> titleChange;  // web browser
  std::function<void()> newWindow;                      // web browser: the page asks for a window
  std::function<void()> tick;                           // timer
  // Report list: right button released. Tab strip: right button on a tab,
  // which becomes the current tab first.
  std::function<void()> rightClick;
  std::function<void(const std::string& bytes)> dataArrival;  // TCP client
  std::function<void()> connectionClosed;               // TCP client: the peer closed
  std::function<void()> positionChanged;                // slider
  std::function<void()> soundChanged;                   // web browser: started or stopped sounding
};

struct ToolButtonDef {
  std::string caption;
  std::string hint;
  std::string icon;  // a freedesktop icon name; the runtime falls back to its style's icons
};

struct ColumnDef {
  std::string caption;
  int width = 0;
};

struct ControlDef {
  std::string name;
  ControlKind kind = ControlKind::Label;
  Rect rect;
  std::string caption;  // caption of buttons and labels, text of edit boxes
  std::string parent;   // group box that the rectangle is relative to; empty: the window
  bool visible = true;
  std::string font;                        // font family; empty: the window system's default
  std::vector<ToolButtonDef> toolButtons;  // toolbar
  std::vector<std::string> items;          // tab strip: the designed tabs' captions
  std::vector<ColumnDef> columns;          // report list
  int interval = 0;                        // timer, in milliseconds
  int maxLength = 0;                       // edit box: most characters; 0 = no limit
  bool multiLine = false;                  // edit box
  int minimum = 0, maximum = 0, position = 0;  // slider
  bool vertical = false;                   // slider
  bool checked = false;                    // radio button; the radio buttons of one parent form a group
  ControlEvents events;
};

// The start of every control's definition; kind-specific fields follow.
inline ControlDef MakeControl(std::string name, ControlKind kind, Rect rect,
                              std::string caption = {}) {
  ControlDef def;
  def.name = std::move(name);
  def.kind = kind;
  def.rect = rect;
  def.caption = std::move(caption);
  return def;
}

struct MenuItemDef {
  std::string name;
  std::string caption;  // "-" is a separator line
  std::function<void()> click;
};

struct MenuDef {
  std::string name;
  std::string caption;
  bool inMenuBar = true;  // false: a pop-up menu only
  std::vector<MenuItemDef> items;
};

struct WindowEvents {
  std::function<void()> created;  // after the window and its controls exist
  std::function<void()> resized;  // the client area changed size
};

// A key, with exactly the modifiers held, pressed anywhere in the window
// (whichever of its controls has the focus) runs the action; the key does not
// reach the control.
struct ShortcutDef {
  int key = 0;        // kKey...
  int modifiers = 0;  // kModifier...
  std::function<void()> action;
};

struct FormDef {
  std::string name;  // MainWindow, UpdaterWindow, ...
  std::string caption;
  Rect rect;
  std::vector<ControlDef> controls;
  std::vector<MenuDef> menus;
  WindowEvents events;
  std::vector<ShortcutDef> shortcuts;
};

}  // namespace vel
