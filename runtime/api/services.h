// The runtime's services: user interface, text, files, INI profile,
// process, network, downloads, record tables, registry and hand-off.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/api/window.h"

namespace vel {

// The selectors of Runtime::SpecialFolder that the runtime knows, numbered
// as the system's shell library numbers them.
inline constexpr int kSpecialFolderUserScratch = 11;  // a per-user folder for scratch files
inline constexpr int kSpecialFolderMyPictures = 39;   // the user's pictures (made when missing)

enum class MessageIcon { None = 0, Error = 0x10, Warning = 0x30, Information = 0x40 };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok = 0, Cancel = 1 };

// The codes with which the download service calls its callback. Programs
// act on these two; the service may send others, which they ignore.
enum class DownloadEvent : int {
  TotalKnown = 3,  // the value is the expected size in bytes
  Complete = 4,    // the value is the size of the complete target file
  Failed = 10,     // the download ended without a complete target file
};

// The download service. The request is the service's record of twenty
// members; the program sets some before each download and leaves the others
// at their starting values.
using DownloadCallback = std::function<int(DownloadEvent event, std::int64_t, std::int64_t value,
                                           std::int64_t, std::int64_t)>;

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

// TotalKnown comes as soon as the expected size is known; Complete comes
// only when the target file is complete. Events arrive on the user-interface
// thread. A failed download (no connection, an error status, a body cut
// short, no data for the stall time-out, or one that could not begin) sends
// Failed instead of Complete and leaves no partial target. Every started
// download ends with exactly one of Complete and Failed, unless it is
// cancelled.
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
// Takes a message in, possibly on a thread of the runtime's own: it may use
// only ProcessMemory from Runtime::OpenProcess and what it guards itself.
// The payload to deliver, or nothing when there is none to deliver.
using ReceivingProcedure = std::function<std::optional<std::string>(
    std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam)>;
// Delivers what a ReceivingProcedure took in, on the user-interface thread.
using DeliveringProcedure = std::function<void(std::uint32_t message, const std::string& payload)>;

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

  // Downloads and special folders: a selector the runtime does not know gives "".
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

  // Asks the user for a line of text, showing `initial` selected; nothing
  // when the user cancels.
  virtual std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                             const std::string& initial) = 0;

  // Second web accounts: each keeps its own cookies, storage and cache.
  // The names of those that exist, sorted.
  virtual std::vector<std::string> WebAccounts() = 0;
  // Makes the account's folders; false for a name the runtime refuses (empty,
  // too long, a path separator, "." or "..", a control character).
  virtual bool CreateWebAccount(const std::string& name) = 0;
  // Removes the account and all its data. Its browsers must be destroyed
  // first; false when some remain or its folders could not be removed.
  virtual bool DeleteWebAccount(const std::string& name) = 0;

  // Pictures: written as a PNG file (replacing it atomically), and put on the
  // clipboard.
  virtual bool SavePicturePng(const Picture& picture, const std::string& path) = 0;
  virtual void CopyPictureToClipboard(const Picture& picture) = 0;

  // A key with modifiers that runs the action whichever program has the
  // focus. It replaces the key set before; false, the old key kept, when the
  // key is taken by another program or cannot be had.
  virtual bool SetGlobalKey(int key, int modifiers, std::function<void()> action) = 0;
  // Hides every shown window of the program at once; false shows again those
  // that the hiding hid, as they were.
  virtual void SetWindowsHidden(bool hidden) = 0;

  // Hand-off transport, taken in without waiting for the user-interface
  // thread: each message of a registered type that reaches the window goes
  // to `receive`, which the runtime may call on a thread of its own, at once,
  // whatever the user-interface thread is doing; when it gives a payload,
  // `deliver` runs with the message and that payload on the user-interface
  // thread, through the event loop, in the order the messages came. Messages
  // that the runtime can only see on the user-interface thread, and every
  // message on a runtime without such a thread, go to both in a row there.
  // Deliveries still pending when the window closes are dropped. False as
  // SubclassWindow is false.
  virtual bool SubclassWindowReceiving(Window& window, ReceivingProcedure receive,
                                       DeliveringProcedure deliver) = 0;
};

}  // namespace vel
