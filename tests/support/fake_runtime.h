// The runtime in memory, for tests of program code: files, INI profiles,
// message boxes, program starts, HTTP answers and windows are all plain data
// that a test sets up beforehand and looks at afterwards.
//
//   vel::FakeRuntime runtime;
//   runtime.PutText(runtime.programDirectory + "\\wg.ini", "[bb]\r\n版本号=2\r\n");
//   runtime.SetHttpBody(runtime.siteAddress + "/wg/wg.txt", runtime.ToGbk("..."));
//   runtime.messageAnswers.push_back(vel::MessageAnswer::Cancel);
//   vel::Program p(runtime);  // outlives the window: its handlers point at it
//   vel::InitGlobals(p);
//   runtime.LoadStartWindow(vel::MainWindowForm(p));
//   vel::FakeWindow& main = runtime.WindowNamed("MainWindow");
//   main.Click("按钮_跳转");
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/runtime_services.h"
#include "tests/support/fake_control.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_events.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/fake_services.h"
#include "tests/support/fake_tab_strip.h"
#include "tests/support/fake_web_browser.h"
#include "tests/support/fake_window.h"

namespace vel {

// What ExitProgram throws once the exit routines have run; program code has
// no handler for it, so it ends the test's call into the program.
struct FakeExit {
  int code = 0;
};

struct MessageBoxCall {
  std::string text;
  std::string title;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  bool operator==(const MessageBoxCall&) const = default;
};

class FakeRuntime : public Runtime {
 public:
  // --- Set up by the test; read by the test afterwards ----------------------

  FakeFileSystem files;

  // Each message box takes the next answer; with none left it answers Ok. A
  // box with only an OK button takes an answer too but always gives Ok.
  std::deque<MessageAnswer> messageAnswers;
  std::vector<MessageBoxCall> messageBoxes;
  std::function<void(const MessageBoxCall&)> onMessageBox;  // runs before the box answers

  // Which programs start: the predicate when set, else the paths listed here
  // (compared as file paths). By default nothing starts.
  std::set<std::string> startablePaths;
  std::function<bool(const std::string& path)> canStart;
  std::vector<std::string> startAttempts;    // every StartProgram path, as given
  std::vector<std::string> startedPrograms;  // those that started

  // Answers by exact URL; any other URL gets a failed fetch (ok false, status 0).
  std::map<std::string, HttpResponse> httpResponses;
  std::vector<std::string> httpRequests;

  std::string programDirectory = "C:\\vel";
  std::string programFileName = "Lumora浏览器.exe";
  std::vector<std::string> commandLineArguments;
  std::string siteAddress = "http://127.0.0.1:8829";

  std::vector<int> pauses;
  std::function<void(int milliseconds)> onPause;  // e.g. to raise a timer's tick
  std::vector<std::string> appliedSkins;

  // Runs inside each modal window after its created event, while it is open.
  std::function<void(FakeWindow&)> onModal;
  std::vector<std::string> modalForms;  // form names, in the order opened
  FakeWindow::Size maximizedSize{1024, 700};

  std::vector<std::function<void()>> exitRoutines;
  std::optional<int> exitCode;  // set by ExitProgram

  std::string registrationAddress = "127.0.0.1:2829";
  std::string scratchFolder = "C:\\cache";  // special folder 11
  // Every downloader made, in order; the program normally makes one.
  std::vector<FakeDownloader*> downloaders;
  // Record tables by path; the password must match, else zero records.
  struct TableFile {
    std::string password;
    std::vector<FakeRecordTable::Row> rows;
  };
  std::map<std::string, TableFile> recordTables;
  std::vector<std::string> openedTables;
  Picture picture;  // what CapturePicture gives
  struct RegistryWrite {
    std::string root, key, valueName, value;
    bool operator==(const RegistryWrite&) const = default;
  };
  std::vector<RegistryWrite> registryWrites;
  std::set<std::string> refusedRegistryKeys;  // writes to these fail
  std::vector<bool> desktopDefaultBrowserCalls;  // the restore argument of each call
  std::map<std::string, std::uint32_t> windowMessages;  // by folded name, as UTF-8
  WindowProcedure subclassProcedure;
  struct WindowMessage {
    std::uint32_t message = 0;
    std::uint64_t wParam = 0, lParam = 0;
    bool operator==(const WindowMessage&) const = default;
  };
  std::vector<WindowMessage> handedOnMessages;  // what reached the window's own handling
  std::map<std::int64_t, std::shared_ptr<FakeProcessMemory>> processes;
  std::vector<std::int64_t> openedProcesses;
  std::set<std::string> linkHandlers;          // URL schemes the desktop has a program for
  std::vector<std::string> linkHandlerQueries;  // every scheme asked about, in order

  // Text questions: each takes the next answer (nothing: cancelled); with
  // none left the proposed text is accepted, as Enter does.
  struct TextQuestion {
    std::string title, prompt, initial;
    bool operator==(const TextQuestion&) const = default;
  };
  std::vector<TextQuestion> textQuestions;
  std::deque<std::optional<std::string>> textAnswers;
  // Second web accounts that exist; names with a path separator, "..", or
  // empty are refused, as the runtime refuses them.
  std::set<std::string> webAccounts;
  std::vector<std::string> deletedAccounts;
  std::string picturesFolder = "C:\\pictures";  // special folder 39
  std::map<std::string, Picture> savedPictures;  // by path, as given
  std::vector<Picture> clipboardPictures;
  // The global key: whether it can be had, and what is grabbed now.
  std::function<bool(int key, int modifiers)> globalKeyFree = [](int, int) { return true; };
  struct GlobalKeyGrab {
    int key = 0, modifiers = 0;
    std::function<void()> action;
  };
  std::optional<GlobalKeyGrab> globalKey;
  bool windowsHidden = false;

  // --- Helpers for tests -----------------------------------------------------
  // The user presses the global key: its action runs.
  void PressGlobalKey();

  // The most recent window of that form, open or closed; throws
  // std::logic_error when there is none.
  FakeWindow& WindowNamed(const std::string& name);
  // Writes a text file in GBK, as INI files and the start configuration are.
  void PutText(const std::string& path, const std::string& utf8);
  // A file's GBK text as UTF-8; empty when there is no such file.
  std::string TextOf(const std::string& path);
  void SetHttpBody(const std::string& url, const std::string& body);
  void AllowStart(const std::string& path) { startablePaths.insert(path); }
  // Whether a program of that path started (compared as file paths).
  bool Started(const std::string& path) const;
  ControlRef CurrentEventSource() const { return events_.Source(); }
  // A message arrives at a window: the subclass procedure sees it first, then
  // it goes on, unchanged, to the window's own handling (handedOnMessages).
  void DeliverWindowMessage(std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam);

  // --- vel::Runtime ----------------------------------------------------------

  Window& LoadStartWindow(const FormDef& form) override;
  // Tests drive the events themselves; the loop ends at once with 0.
  int RunMessageLoop() override { return 0; }
  void ShowModal(const FormDef& form) override;
  Window* FindWindow(const std::string& name) override;
  ControlRef EventSource() const override { return events_.Source(); }
  MessageAnswer MessageBox(const std::string& text, const std::string& title, MessageIcon icon,
                           MessageButtons buttons) override;
  void Pause(int milliseconds) override;
  void ApplySkin(const std::string& path) override { appliedSkins.push_back(path); }

  std::string ToGbk(const std::string& utf8) const override;
  std::string FromGbk(const std::string& gbk) const override;

  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFile(const std::string& path, const std::string& bytes) override;
  bool DeleteFile(const std::string& path) override;
  bool MoveFile(const std::string& from, const std::string& to) override;
  bool FileExists(const std::string& path) override;
  bool MakeDirectory(const std::string& path) override;
  bool ExchangeFiles(const std::string& first, const std::string& second) override {
    return files.Exchange(first, second);
  }
  bool MakeExecutable(const std::string& path) override { return files.SetExecutable(path); }

  std::string ReadIni(const std::string& path, const std::string& section,
                      const std::string& key) override;
  bool WriteIni(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value) override;

  std::string ProgramDirectory() const override { return programDirectory; }
  std::string ProgramFileName() const override { return programFileName; }
  std::vector<std::string> CommandLineArguments() const override { return commandLineArguments; }
  bool StartProgram(const std::string& path) override;
  void AddExitRoutine(std::function<void()> routine) override;
  // Runs the exit routines (the first time only), then throws FakeExit.
  [[noreturn]] void ExitProgram(int code) override;

  HttpResponse HttpGet(const std::string& url) override;
  std::string SiteAddress() const override { return siteAddress; }
  std::string RegistrationAddress() const override { return registrationAddress; }

  std::unique_ptr<Downloader> CreateDownloader() override;
  std::string SpecialFolder(int selector) override;
  std::unique_ptr<RecordTable> OpenRecordTable(const std::string& path,
                                               const std::string& password) override;
  Picture CapturePicture(Control&) override { return picture; }
  bool WriteRegistryString(const std::string& root, const std::string& key,
                           const std::string& valueName, const std::string& value) override;
  void SetDesktopDefaultBrowser(bool restore) override {
    desktopDefaultBrowserCalls.push_back(restore);
  }
  std::uint32_t RegisterWindowMessage(const std::string& name) override;
  bool SubclassWindow(Window& window, WindowProcedure procedure) override;
  std::unique_ptr<ProcessMemory> OpenProcess(std::int64_t processId) override;
  bool HasLinkHandler(const std::string& scheme) override {
    linkHandlerQueries.push_back(scheme);
    return linkHandlers.count(scheme) != 0;
  }
  std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                     const std::string& initial) override;
  std::vector<std::string> WebAccounts() override {
    return {webAccounts.begin(), webAccounts.end()};
  }
  bool CreateWebAccount(const std::string& name) override;
  // Refused while a window still has a browser of the account.
  bool DeleteWebAccount(const std::string& name) override;
  bool SavePicturePng(const Picture& picture, const std::string& path) override;
  void CopyPictureToClipboard(const Picture& picture) override {
    clipboardPictures.push_back(picture);
  }
  bool SetGlobalKey(int key, int modifiers, std::function<void()> action) override;
  void SetWindowsHidden(bool hidden) override { windowsHidden = hidden; }
  // Both parts in a row, through SubclassWindow.
  bool SubclassWindowReceiving(Window& window, ReceivingProcedure receive,
                               DeliveringProcedure deliver) override;

 private:
  FakeWindow& NewWindow(const FormDef& form);

  FakeEvents events_;
  std::vector<std::unique_ptr<FakeWindow>> windows_;  // never erased: closed windows stay readable
  bool exitRoutinesRan_ = false;
};

}  // namespace vel
