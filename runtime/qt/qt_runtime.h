// The runtime services on Qt: what program code reaches through Runtime&.
#pragma once

#include <QNetworkAccessManager>
#include <map>
#include <memory>
#include <vector>

#include "runtime/qt/global_key.h"
#include "runtime/qt/message_boxes.h"
#include "runtime/qt/qt_window.h"
#include "runtime/qt/window_hiding.h"
#include "runtime/qt/save_dialogs.h"
#include "runtime/shared/event_source.h"

namespace vel::qt {

// Implements Runtime and also lends itself to every window as the event sink and the source of
// control ids. Handlers raised from controls therefore pass through eventSource_ here. The program
// ends through RunMessageLoop or ExitProgram, and the exit routines run only once between them.
class QtRuntime : public Runtime, public EventSink, public IdSource {
 public:
  // How long a fetch made while the start window is being created may wait
  // before the window is shown anyway.
  static constexpr int kShowWhileFetchingMs = 250;

  explicit QtRuntime(std::string programName);
  ~QtRuntime() override;

  // User interface.
  Window& LoadStartWindow(const FormDef& form) override;
  // Runs the exit routines, then returns the event loop's exit code, or 0 when no start window is
  // open.
  int RunMessageLoop() override;
  // Blocks in a nested event loop until the window closes.
  void ShowModal(const FormDef& form) override;
  Window* FindWindow(const std::string& name) override;
  ControlRef EventSource() const override;
  MessageAnswer MessageBox(const std::string& text, const std::string& title, MessageIcon icon,
                           MessageButtons buttons) override;
  void Pause(int milliseconds) override;
  void ApplySkin(const std::string& path) override;

  // Text.
  std::string ToGbk(const std::string& utf8) const override;
  std::string FromGbk(const std::string& gbk) const override;

  // Files and INI profiles.
  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFile(const std::string& path, const std::string& bytes) override;
  bool DeleteFile(const std::string& path) override;
  bool MoveFile(const std::string& from, const std::string& to) override;
  bool FileExists(const std::string& path) override;
  bool MakeDirectory(const std::string& path) override;
  bool ExchangeFiles(const std::string& first, const std::string& second) override;
  bool MakeExecutable(const std::string& path) override;
  std::string ReadIni(const std::string& path, const std::string& section,
                      const std::string& key) override;
  bool WriteIni(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value) override;

  // Process.
  std::string ProgramDirectory() const override;
  std::string ProgramFileName() const override;
  std::vector<std::string> CommandLineArguments() const override;
  bool StartProgram(const std::string& path) override;
  void AddExitRoutine(std::function<void()> routine) override;
  // Runs the exit routines, tears down the windows and web profiles, then ends the process without
  // returning.
  [[noreturn]] void ExitProgram(int code) override;

  HttpResponse HttpGet(const std::string& url) override;
  std::string SiteAddress() const override;
  std::string RegistrationAddress() const override;

  std::unique_ptr<Downloader> CreateDownloader() override;
  std::string SpecialFolder(int selector) override;
  std::unique_ptr<RecordTable> OpenRecordTable(const std::string& path,
                                               const std::string& password) override;
  Picture CapturePicture(Control& control) override;
  bool WriteRegistryString(const std::string& root, const std::string& key,
                           const std::string& valueName, const std::string& value) override;
  void SetDesktopDefaultBrowser(bool restore) override;
  std::uint32_t RegisterWindowMessage(const std::string& name) override;
  bool SubclassWindow(Window& window, WindowProcedure procedure) override;
  std::unique_ptr<ProcessMemory> OpenProcess(std::int64_t processId) override;
  bool HasLinkHandler(const std::string& scheme) override;
  std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                     const std::string& initial) override;
  std::vector<std::string> WebAccounts() override;
  bool CreateWebAccount(const std::string& name) override;
  bool DeleteWebAccount(const std::string& name) override;
  bool SavePicturePng(const Picture& picture, const std::string& path) override;
  void CopyPictureToClipboard(const Picture& picture) override;
  bool SetGlobalKey(int key, int modifiers, std::function<void()> action) override;
  void SetWindowsHidden(bool hidden) override;
  bool SubclassWindowReceiving(Window& window, ReceivingProcedure receive,
                               DeliveringProcedure deliver) override;

  // EventSink, IdSource.
  void Raise(ControlRef source, const std::function<void()>& handler) override;
  // Each call returns the current counter value and moves it up by one.
  int NextControlId() override;

 private:
  // Guarded by exitRoutinesRan_, so each routine runs at most once.
  void RunExitRoutines();
  QWidget* ActiveWindowWidget() const;

  std::string programName_;
  std::string programFile_;
  std::vector<std::string> arguments_;
  // Null until LoadStartWindow is called; a second call replaces the first window.
  std::unique_ptr<QtWindow> startWindow_;
  // Does not own its windows. Each entry points at a window on a ShowModal stack frame, with the
  // innermost last.
  std::vector<QtWindow*> modalWindows_;
  // Tracks the control whose event is running, which EventSource() reports.
  shared::EventSource eventSource_;
  std::vector<std::function<void()>> exitRoutines_;
  bool exitRoutinesRan_ = false;
  // Set by ExitProgram and checked before the start window is shown.
  bool exiting_ = false;
  bool creatingStartWindow_ = false;  // its creation event is running
  // Each new window takes the current value, which then goes up by one; nextControlId_ works the
  // same way for controls.
  int nextWindowId_ = 0x52010001;
  int nextControlId_ = 0x16010001;
  // Shared by MessageBox, the page message boxes and AskText.
  MessageBoxes messageBoxes_;
  SaveDialogs saveDialogs_;
  // Used by HttpGet for every blocking fetch.
  QNetworkAccessManager network_;
  // Made on the first SetGlobalKey call and reset first in the destructor.
  std::unique_ptr<GlobalKey> globalKey_;
  WindowHiding windowHiding_;
};

}  // namespace vel::qt
