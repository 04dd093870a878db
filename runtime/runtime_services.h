// The whole face of the vel runtime as program code sees it.
//
// Program code (browser/, plugins/, updater/, friends/, handoff/, tools/)
// includes this header and the standard library, nothing else. The runtime
// library corert.fnr implements it on Qt; tests/support implements it in
// memory. Text is UTF-8 everywhere here; GBK exists only where bytes leave or
// enter the program, and the runtime converts there.
//
// Paths handed to the runtime are the program's own: the program directory
// (no trailing separator) plus a literal, "\" and "/" both separate, and a
// drive letter "X:" stands for the directory of that drive.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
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

// ---------------------------------------------------------------------------
// Form definitions: every window is data.

// Events a control can raise. A form binds the ones its control has; the
// rest stay empty. Handlers that need to know which control raised the
// event ask Runtime::EventSource().
struct ControlEvents {
  std::function<void()> click;                          // button, label (mouse press)
  std::function<void(int key, int modifiers)> keyDown;  // edit box
  std::function<void(int index)> buttonClick;           // toolbar: the button's index
  std::function<void()> currentChanged;                 // tab strip
  std::function<void(int index)> closeRequest;          // tab strip: close button or middle click
  std::function<void(const std::string&)> statusText;   // web browser: hovered link or page status
  std::function<void()> documentComplete;               // web browser: a page finished loading
  std::function<void(const std::string&)> titleChange;  // web browser
  std::function<void()> newWindow;                      // web browser: the page asks for a window
  std::function<void()> tick;                           // timer
  std::function<void()> rightClick;                     // report list: right button released
  std::function<void(const std::string& bytes)> dataArrival;  // TCP client
  std::function<void()> connectionClosed;               // TCP client: the peer closed
  std::function<void()> positionChanged;                // slider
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

struct FormDef {
  std::string name;  // MainWindow, UpdaterWindow, ...
  std::string caption;
  Rect rect;
  std::vector<ControlDef> controls;
  std::vector<MenuDef> menus;
  WindowEvents events;
};

// ---------------------------------------------------------------------------
// Controls, one abstract class per kind.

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

// ---------------------------------------------------------------------------
// Windows.

[[noreturn]] inline void MissingControl(const std::string& window, const std::string& name) {
  std::fprintf(stderr, "vel: window %s has no control %s of the asked kind\n", window.c_str(),
               name.c_str());
  std::abort();
}

class Window {
 public:
  virtual ~Window() = default;
  virtual std::string Name() const = 0;
  virtual int Id() const = 0;
  virtual std::string Title() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual void Maximize() = 0;
  // Sets the window's outer size.
  virtual void Resize(int width, int height) = 0;
  virtual void Close() = 0;
  // The window system's handle of the window (an X window id on X11).
  virtual std::uint64_t NativeHandle() const = 0;
  virtual Control* Find(const std::string& name) = 0;
  virtual Control* Find(ControlRef ref) = 0;
  // A copy of a control of the form: same kind, geometry and event bindings,
  // a fresh identifier. Copies stack below the form's own controls.
  virtual ControlRef Clone(const std::string& templateName) = 0;
  virtual void Destroy(ControlRef ref) = 0;
  // Pops up a menu of the form (one with inMenuBar false) at the mouse.
  virtual void PopupMenu(const std::string& menuName) = 0;

  template <class T>
  T& Get(const std::string& name) {
    Control* control = Find(name);
    if (control == nullptr || control->Kind() != T::kKind) MissingControl(Name(), name);
    return static_cast<T&>(*control);
  }
  template <class T>
  T* Get(ControlRef ref) {
    Control* control = Find(ref);
    if (control == nullptr || control->Kind() != T::kKind) return nullptr;
    return static_cast<T*>(control);
  }
  Control& Any(const std::string& name) {
    Control* control = Find(name);
    if (control == nullptr) MissingControl(Name(), name);
    return *control;
  }
};

// ---------------------------------------------------------------------------
// The runtime's services.

enum class MessageIcon { None = 0, Error = 0x10, Warning = 0x30, Information = 0x40 };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok = 0, Cancel = 1 };

// The download service. The request is the service's record of twenty
// members; the program sets some before each download and leaves the others
// at their starting values.
using DownloadCallback =
    std::function<int(int code, std::int64_t, std::int64_t value, std::int64_t, std::int64_t)>;

enum DownloadEventCode { kDownloadTotalKnown = 3, kDownloadComplete = 4, kDownloadFailed = 10 };

struct DownloadRequest {
  int tuning1 = 1;
  std::string source;
  std::string target;
  std::string login = "anonymous";
  std::string password = "vel-user@vel.site";
  int tuning6 = 1;
  int tuning7 = 0;
  int tuning8 = 20000;
  int tuning9 = 20000;
  int tuning10 = 20000;
  int tuning11 = 1000;
  int tuning12 = 20480;
  int tuning13 = 1024;
  int tuning14 = 0;
  DownloadCallback callback;
  std::string option16;
  int option17 = 1;
  std::string fileTypes = ".exe|.rar|.zip|.gif|.jpg|.mp3|.rm";
  std::string option19;
  std::string option20;
};

// Event 3 carries the expected size as soon as it is known; event 4 comes
// only when the target file is complete. Events arrive on the user-interface
// thread. A failed download (no connection, an error status, a body cut
// short, no data for the stall time-out, or one that could not begin) sends
// event 10 instead of 4 and leaves no partial target. Every started download
// ends with exactly one of 4 and 10, unless it is cancelled.
class Downloader {
 public:
  virtual ~Downloader() = default;
  virtual bool Start(const DownloadRequest& request) = 0;
  virtual std::int64_t ReceivedBytes() const = 0;
  // Stops a running download and removes its partial file; no later event.
  virtual void Cancel() = 0;
};

// A password-protected record table with named text fields; records are
// numbered from 1.
class RecordTable {
 public:
  virtual ~RecordTable() = default;
  virtual int RecordCount() const = 0;
  virtual bool GoTo(int record) = 0;
  virtual std::string Field(const std::string& name) const = 0;
};

// Another process's memory, for the hand-off transport.
class ProcessMemory {
 public:
  virtual ~ProcessMemory() = default;
  virtual std::optional<std::string> Read(std::uint64_t address, std::size_t size) = 0;
  virtual bool Write(std::uint64_t address, const std::string& bytes) = 0;
};

// Sees every message of a window before the window handles it.
using WindowProcedure =
    std::function<void(std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam)>;

struct HttpResponse {
  bool ok = false;  // an answer with a 2xx status arrived in time
  int status = 0;   // 0 when no answer arrived
  std::string body;
};

class Runtime {
 public:
  virtual ~Runtime() = default;

  // User interface.
  // Creates and shows the start window; its created event runs before this returns.
  virtual Window& LoadStartWindow(const FormDef& form) = 0;
  // Runs until the program ends (its start window closed), then runs the exit
  // routines; gives the exit code.
  virtual int RunMessageLoop() = 0;
  // Opens a window modally; returns when it has closed.
  virtual void ShowModal(const FormDef& form) = 0;
  // A window that is open now, by its form name.
  virtual Window* FindWindow(const std::string& name) = 0;
  // The control that raised the event being handled.
  virtual ControlRef EventSource() const = 0;
  // An empty title gives the runtime's default title.
  virtual MessageAnswer MessageBox(const std::string& text, const std::string& title,
                                   MessageIcon icon, MessageButtons buttons) = 0;
  // Waits, keeping the windows painted.
  virtual void Pause(int milliseconds) = 0;
  // Applies a skin file when it exists; a missing file leaves the standard look.
  virtual void ApplySkin(const std::string& path) = 0;

  // Text.
  virtual std::string ToGbk(const std::string& utf8) const = 0;
  // Ends at the first zero byte; invalid bytes become replacement characters.
  virtual std::string FromGbk(const std::string& gbk) const = 0;

  // Files. Whole-file read and write; a write replaces the file atomically.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  virtual bool WriteFile(const std::string& path, const std::string& bytes) = 0;
  virtual bool DeleteFile(const std::string& path) = 0;
  virtual bool MoveFile(const std::string& from, const std::string& to) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool MakeDirectory(const std::string& path) = 0;
  // Two existing files trade names in one step: at every moment each name
  // holds one of the two, whole. False, both left as they were, when either
  // is missing or the file system cannot.
  virtual bool ExchangeFiles(const std::string& first, const std::string& second) = 0;
  // Lets the file be started as a program (its run bits, where files have them).
  virtual bool MakeExecutable(const std::string& path) = 0;

  // INI profile, with the rules of the Windows profile functions; the file is GBK.
  virtual std::string ReadIni(const std::string& path, const std::string& section,
                              const std::string& key) = 0;
  virtual bool WriteIni(const std::string& path, const std::string& section,
                        const std::string& key, const std::string& value) = 0;

  // Process.
  virtual std::string ProgramDirectory() const = 0;  // no trailing separator
  virtual std::string ProgramFileName() const = 0;
  virtual std::vector<std::string> CommandLineArguments() const = 0;  // without the program
  // Starts a program without waiting; true when it started.
  virtual bool StartProgram(const std::string& path) = 0;
  virtual void AddExitRoutine(std::function<void()> routine) = 0;
  // Runs the exit routines and ends the process.
  [[noreturn]] virtual void ExitProgram(int code) = 0;

  // Network: a blocking HTTP GET; user input is held off while it runs.
  virtual HttpResponse HttpGet(const std::string& url) = 0;

  // Settings (see the README): the maker's site, scheme and host, no path.
  virtual std::string SiteAddress() const = 0;
  // The registration server as "host:port".
  virtual std::string RegistrationAddress() const = 0;

  // Downloads and special folders (selector 11: a per-user scratch folder).
  virtual std::unique_ptr<Downloader> CreateDownloader() = 0;
  virtual std::string SpecialFolder(int selector) = 0;

  // Record tables: a table that cannot be opened has zero records.
  virtual std::unique_ptr<RecordTable> OpenRecordTable(const std::string& path,
                                                       const std::string& password) = 0;

  // Pictures of controls as drawn.
  virtual Picture CapturePicture(Control& control) = 0;

  // Registry: a string value (empty name: the key's default value) under a
  // root such as "HKEY_CLASSES_ROOT"; missing keys are created.
  virtual bool WriteRegistryString(const std::string& root, const std::string& key,
                                   const std::string& valueName, const std::string& value) = 0;
  // Makes the program the desktop's web browser, or stops it being that, on
  // platforms where the registry alone does not.
  virtual void SetDesktopDefaultBrowser(bool restore) = 0;

  // Hand-off transport.
  virtual std::uint32_t RegisterWindowMessage(const std::string& name) = 0;
  virtual bool SubclassWindow(Window& window, WindowProcedure procedure) = 0;
  virtual std::unique_ptr<ProcessMemory> OpenProcess(std::int64_t processId) = 0;

  // Whether the desktop has a program for links of this URL scheme (such as
  // "tencent"), so that a link handed to it reaches that program rather than
  // whatever the desktop falls back on.
  virtual bool HasLinkHandler(const std::string& scheme) = 0;
};

}  // namespace vel

// The program image that a launcher hands to the runtime.
namespace vel {

inline constexpr unsigned char kImageMagic[4] = {'W', 'J', 0, 0};

struct ProgramImage {
  unsigned char magic[4];
  const char* name;                       // "vel" or "FTP"
  void (*entry)(Runtime& runtime);        // the program's start routine
};

// GetStartEntry(1000) gives this routine; it returns 0 when the program ran,
// non-zero when it refused the image.
using StartRoutine = int (*)(const ProgramImage* image);

}  // namespace vel

extern "C" {
using GetStartEntryFunction = vel::StartRoutine (*)(int code);
}
