/*
 * Carries out the runtime services on Qt: windows and modal loops, message boxes, files under
 * mapped paths, processes, blocking fetches, and services built on helper modules. Program paths
 * go through paths::ToNative before any file system call. The start window is owned here, and
 * modal windows stack on top of it; the topmost one owns new dialogs and message boxes. The
 * program ends in one of two ways: RunMessageLoop returns after the event loop, or ExitProgram
 * ends the process at once. Both run the exit routines, and only once.
 */
#include "runtime/qt/qt_runtime.h"

#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/core/atomic_file.h"
#include "runtime/desktop/desktop_default_browser_linux.h"
#include "runtime/desktop/desktop_link_handler_linux.h"
#include "runtime/text/gbk_text.h"
#include "runtime/handoff/handoff_transport.h"
#include "runtime/qt/http_fetch.h"
#include "runtime/core/path_mapping.h"
#include "runtime/qt/picture_capture.h"
#include "runtime/qt/picture_files.h"
#include "runtime/qt/text_question.h"
#include "runtime/qt/widgets/web_accounts.h"
#include "runtime/core/process_info.h"
#include "runtime/core/program_file.h"
#include "runtime/qt/qt_downloader.h"
#include "runtime/qt/widgets/download_list.h"
#include "runtime/qt/widgets/web_page.h"
#include "runtime/qt/widgets/web_profile.h"
#include "runtime/records/record_table_sqlcipher.h"
#include "runtime/core/registry_store.h"
#include "runtime/shared/ini_over_files.h"
#include "runtime/shared/scratch_folder.h"

// Qt's own end-of-application routines (QtCore exports them for its
// modules): the web engine's ends the engine, writing what it keeps.
void qt_call_post_routines();

namespace vel::qt {
namespace {

namespace fs = std::filesystem;

std::string Native(const std::string& path) { return paths::ToNative(path); }

// The first bytes of a file tell how it is started on this system.
std::string FileStart(const std::string& nativePath) {
  // Reads up to four bytes, and gcount trims the result. A shorter file gives fewer bytes, and a
  // file that cannot be opened gives an empty string.
  std::ifstream file(nativePath, std::ios::binary);
  char head[4] = {};
  file.read(head, sizeof head);
  return std::string(head, static_cast<std::size_t>(file.gcount()));
}

bool StartDetached(const QString& program, const QStringList& arguments,
                   const std::string& workingDirectory) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setWorkingDirectory(QString::fromStdString(workingDirectory));
  // The process keeps running on its own after this QProcess goes out of scope; the result only
  // says whether it started.
  return process.startDetached();
}

}  // namespace

QtRuntime::QtRuntime(std::string programName)
    : programName_(std::move(programName)),
      programFile_(process::OwnExecutablePath()),
      arguments_(process::OwnArguments()) {
  // Both hooks capture this, so the destructor clears them before the members they reach are gone.
  SetPageMessageBox([this](QWidget* parent, const std::string& text, const std::string& title,
                           MessageIcon icon, MessageButtons buttons) {
    return messageBoxes_.Show(parent, text, title, icon, buttons);
  });
  SetDownloadSaveDialog([this](QWidget* parent, const QString& proposedPath) {
    return saveDialogs_.Ask(parent, proposedPath);
  });
}

QtRuntime::~QtRuntime() {
  // Its action captures this, so it goes before anything else is torn down.
  globalKey_.reset();
  // Resetting here makes the start window go before messageBoxes_ and network_. Those are declared
  // after it and would otherwise be destroyed first.
  startWindow_.reset();
  // The shared profile's release ends every download, second accounts' too,
  // so their part files go before any profile does.
  ReleaseSharedWebProfile();
  ReleaseAccountProfiles();
  SetDownloadSaveDialog(nullptr);
  SetPageMessageBox(nullptr);
}

// ---- User interface --------------------------------------------------------

Window& QtRuntime::LoadStartWindow(const FormDef& form) {
  // Each window takes the next id. The runtime passes itself both as the event sink and as the
  // source of control ids.
  startWindow_ = std::make_unique<QtWindow>(form, nextWindowId_++, *this, *this);
  // Set only while the creation event runs, so that HttpGet can show the window during a slow
  // fetch made from that event.
  creatingStartWindow_ = true;
  startWindow_->RaiseCreated();
  creatingStartWindow_ = false;
  if (!exiting_) startWindow_->Show();
  return *startWindow_;
}

int QtRuntime::RunMessageLoop() {
  int code = 0;
  // If no start window was loaded, or it closed itself while being created, there is nothing to
  // run and the code stays 0.
  if (startWindow_ && !startWindow_->IsClosed()) code = QApplication::exec();
  // Runs whether or not the loop ran. The guard inside turns any second call into a no-op.
  RunExitRoutines();
  return code;
}

void QtRuntime::ShowModal(const FormDef& form) {
  // The window lives on this stack frame, so modalWindows_ holds its address only between the push
  // and the pop below.
  QtWindow window(form, nextWindowId_++, *this, *this);
  if (QWidget* owner = ActiveWindowWidget()) {
    window.Widget()->setParent(owner, Qt::Dialog);
    // The form's position counts from the owner's top left corner and is turned into screen
    // coordinates.
    window.Widget()->move(owner->mapToGlobal(QPoint(form.rect.left, form.rect.top)));
  }
  window.Widget()->setWindowModality(Qt::ApplicationModal);
  modalWindows_.push_back(&window);
  window.RaiseCreated();
  // The creation event may already have closed the window; then no loop runs and the window is
  // never shown.
  if (!window.IsClosed()) {
    QEventLoop loop;
    window.OnClosed([&loop] { loop.quit(); });
    window.Show();
    loop.exec();
    // Cleared before the loop goes out of scope, so a later close cannot quit a loop that no
    // longer exists.
    window.OnClosed(nullptr);
  }
  modalWindows_.pop_back();
}

Window* QtRuntime::FindWindow(const std::string& name) {
  // Searches the innermost modal window first, then the start window. When two windows share a
  // name, the newest one wins.
  for (auto it = modalWindows_.rbegin(); it != modalWindows_.rend(); ++it) {
    if ((*it)->Name() == name) return *it;
  }
  if (startWindow_ && startWindow_->Name() == name) return startWindow_.get();
  return nullptr;
}

ControlRef QtRuntime::EventSource() const { return eventSource_.Current(); }

void QtRuntime::Raise(ControlRef source, const std::function<void()>& handler) {
  eventSource_.Run(source, handler);
}

int QtRuntime::NextControlId() { return nextControlId_++; }

QWidget* QtRuntime::ActiveWindowWidget() const {
  // The topmost modal window owns dialogs. With none open, the start window owns them; with no
  // start window either, the result is null and the box has no owner.
  if (!modalWindows_.empty()) return modalWindows_.back()->Widget();
  return startWindow_ ? startWindow_->Widget() : nullptr;
}

MessageAnswer QtRuntime::MessageBox(const std::string& text, const std::string& title,
                                    MessageIcon icon, MessageButtons buttons) {
  // An empty title shows the program name instead.
  const std::string shownTitle = title.empty() ? programName_ : title;
  return messageBoxes_.Show(ActiveWindowWidget(), text, shownTitle, icon, buttons);
}

void QtRuntime::Pause(int milliseconds) {
  QEventLoop loop;
  // A negative time is treated as 0, so the loop still turns once until the zero timer fires.
  QTimer::singleShot(std::max(0, milliseconds), &loop, &QEventLoop::quit);
  // Timers, network replies and painting go on during the pause, while clicks and keys wait until
  // it ends.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void QtRuntime::ApplySkin(const std::string& path) {
  QFile skin(QString::fromStdString(Native(path)));
  // An unreadable skin file leaves the current style sheet in place.
  if (!skin.open(QIODevice::ReadOnly)) return;
  qApp->setStyleSheet(QString::fromUtf8(skin.readAll()));
}

// ---- Text --------------------------------------------------------------------

std::string QtRuntime::ToGbk(const std::string& utf8) const { return text::Utf8ToGbk(utf8); }
std::string QtRuntime::FromGbk(const std::string& gbk) const { return text::GbkToUtf8(gbk); }

// ---- Files and INI profiles ----------------------------------------------------

std::optional<std::string> QtRuntime::ReadFile(const std::string& path) {
  return files::ReadWhole(Native(path));
}

bool QtRuntime::WriteFile(const std::string& path, const std::string& bytes) {
  return files::WriteAtomically(Native(path), bytes);
}

bool QtRuntime::DeleteFile(const std::string& path) {
  std::error_code error;
  const fs::path target(Native(path));
  // symlink_status looks at the link itself. A link to a folder is therefore removed like a file,
  // while a real folder is refused with false.
  if (fs::is_directory(fs::symlink_status(target, error))) return false;
  // A missing file gives false with no error set.
  return fs::remove(target, error);
}

bool QtRuntime::MoveFile(const std::string& from, const std::string& to) {
  std::error_code error;
  // Any failed rename gives false, including a move across file systems.
  fs::rename(Native(from), Native(to), error);
  return !error;
}

bool QtRuntime::FileExists(const std::string& path) {
  std::error_code error;
  // An error while checking counts as the file not existing.
  return fs::exists(Native(path), error);
}

bool QtRuntime::MakeDirectory(const std::string& path) {
  std::error_code error;
  fs::create_directories(Native(path), error);
  // create_directories reports false for a folder that is already there, so the result comes from
  // the check after it. An existing folder gives true, and a file in the way gives false.
  return !error && fs::is_directory(Native(path), error);
}

bool QtRuntime::ExchangeFiles(const std::string& first, const std::string& second) {
  return files::Exchange(Native(first), Native(second));
}

bool QtRuntime::MakeExecutable(const std::string& path) {
  return files::MakeExecutable(Native(path));
}

std::string QtRuntime::ReadIni(const std::string& path, const std::string& section,
                               const std::string& key) {
  return shared::ReadIni(*this, path, section, key);
}

bool QtRuntime::WriteIni(const std::string& path, const std::string& section,
                         const std::string& key, const std::string& value) {
  return shared::WriteIni(*this, path, section, key, value);
}

// ---- Process -------------------------------------------------------------------

std::string QtRuntime::ProgramDirectory() const {
  // Both values come from the executable path taken when the runtime was built, not from the
  // working directory.
  return fs::path(programFile_).parent_path().string();
}

std::string QtRuntime::ProgramFileName() const {
  return fs::path(programFile_).filename().string();
}

std::vector<std::string> QtRuntime::CommandLineArguments() const { return arguments_; }

// A native program or script starts as it is; a Windows program starts
// through wine when wine is installed.
bool QtRuntime::StartProgram(const std::string& path) {
  const std::string native = Native(path);
  std::error_code error;
  if (!fs::is_regular_file(native, error)) return false;
  const std::string directory = fs::path(native).parent_path().string();
  // A file whose first two bytes are MZ is treated as a Windows program. An empty or one-byte file
  // starts natively.
  if (FileStart(native).rfind("MZ", 0) == 0) {
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    // Without wine on the search path, a Windows program is not started and the call gives false.
    if (wine.isEmpty()) return false;
    // In both cases the working directory is the program's own folder.
    return StartDetached(wine, {QString::fromStdString(native)}, directory);
  }
  return StartDetached(QString::fromStdString(native), {}, directory);
}

void QtRuntime::AddExitRoutine(std::function<void()> routine) {
  exitRoutines_.push_back(std::move(routine));
}

void QtRuntime::RunExitRoutines() {
  if (exitRoutinesRan_) return;
  exitRoutinesRan_ = true;
  // Routines run in the order they were added.
  for (const auto& routine : exitRoutines_) routine();
}

void QtRuntime::ExitProgram(int code) {
  // Set first, so that the fetch timer's check sees the program is ending and no longer shows the
  // start window.
  exiting_ = true;
  RunExitRoutines();
  // The pages and their profile end first, so that what the pages stored
  // (cookies above all) reaches the disk as it does when vel ends normally.
  startWindow_.reset();
  ReleaseSharedWebProfile();
  ReleaseAccountProfiles();
  qt_call_post_routines();
  // _exit runs no atexit handlers or static destructors, so buffered C streams are flushed just
  // before it.
  std::fflush(nullptr);
  ::_exit(code);
}

// ---- Network and settings ---------------------------------------------------------

// A start window whose creation waits on the network goes on screen while it
// waits, so that a slow or silent site never keeps the program out of
// sight; user input stays held off until the fetch ends.
HttpResponse QtRuntime::HttpGet(const std::string& url) {
  QTimer showing;
  if (creatingStartWindow_) {
    showing.setSingleShot(true);
    // The timer lives on this stack frame. A fetch that ends within the wait destroys it unfired,
    // so the window is shown early only when the fetch is slow.
    QObject::connect(&showing, &QTimer::timeout, [this] {
      // Rechecked when the timer fires, because by then the creation may have ended, the program
      // may be exiting, or the window may be closed.
      if (creatingStartWindow_ && !exiting_ && !startWindow_->IsClosed()) startWindow_->Show();
    });
    showing.start(kShowWhileFetchingMs);
  }
  return BlockingGet(network_, url);
}

std::string QtRuntime::SiteAddress() const {
  const char* site = std::getenv("VEL_SITE");
  // An unset or empty variable falls back to the built-in default. Trailing slashes are then
  // stripped, so a value ending in two slashes loses both.
  std::string address = site != nullptr && *site != '\0' ? site : VEL_DEFAULT_SITE;
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

std::string QtRuntime::RegistrationAddress() const {
  const char* address = std::getenv("VEL_REGISTRATION");
  // Unlike SiteAddress, this one keeps any trailing slash.
  return address != nullptr && *address != '\0' ? address : VEL_DEFAULT_REGISTRATION;
}

// ---- Services that the later tools fill in -----------------------------------------

std::unique_ptr<Downloader> QtRuntime::CreateDownloader() {
  return std::make_unique<QtDownloader>();
}

std::string QtRuntime::SpecialFolder(int selector) {
  // The pictures folder is created when missing. A failure to create it is ignored, and the path
  // is returned anyway.
  if (selector == kSpecialFolderMyPictures) {
    const std::string folder =
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
    std::error_code error;
    fs::create_directories(folder, error);
    return folder;
  }
  // Other selectors go to the shared code, together with a function that yields vel's cache folder
  // and creates it on the way.
  return shared::SpecialFolder(selector, [] {
    // The user's cache folder for vel, the same for the main program and FTP.
    const std::string folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString() +
        "/vel";
    std::error_code error;
    fs::create_directories(folder, error);
    return folder;
  });
}

std::unique_ptr<RecordTable> QtRuntime::OpenRecordTable(const std::string& path,
                                                        const std::string& password) {
  return records::OpenSqlCipherTable(Native(path), password);
}

Picture QtRuntime::CapturePicture(Control& control) { return CapturePictureOf(control); }

bool QtRuntime::WriteRegistryString(const std::string& root, const std::string& key,
                                    const std::string& valueName, const std::string& value) {
  // Root and key are joined with a backslash, so root A and key B give A\B.
  return registry::WriteValue(root + "\\" + key, valueName, value);
}

void QtRuntime::SetDesktopDefaultBrowser(bool restore) {
  desktop::SetDefaultBrowser(programFile_, restore, desktop::UserFilesFromEnvironment());
}

std::uint32_t QtRuntime::RegisterWindowMessage(const std::string& name) {
  return handoff::RegisterHandoffMessage(name);
}

bool QtRuntime::SubclassWindow(Window& window, WindowProcedure procedure) {
  auto* qtWindow = dynamic_cast<QtWindow*>(&window);
  // A Window that is not a QtWindow cannot be subclassed and gives false.
  return qtWindow != nullptr &&
         handoff::SubclassHandoffWindow(qtWindow->NativeHandle(), std::move(procedure));
}

bool QtRuntime::SubclassWindowReceiving(Window& window, ReceivingProcedure receive,
                                        DeliveringProcedure deliver) {
  auto* qtWindow = dynamic_cast<QtWindow*>(&window);
  return qtWindow != nullptr &&
         handoff::SubclassHandoffWindowReceiving(qtWindow->NativeHandle(), std::move(receive),
                                                 std::move(deliver));
}

std::unique_ptr<ProcessMemory> QtRuntime::OpenProcess(std::int64_t processId) {
  return handoff::OpenProcessMemory(processId);
}

bool QtRuntime::HasLinkHandler(const std::string& scheme) {
  // An empty handler from the desktop lookup means no handler is registered.
  return !desktop::SchemeHandler(scheme).empty();
}

// ---- Player features --------------------------------------------------------

std::optional<std::string> QtRuntime::AskText(const std::string& title, const std::string& prompt,
                                              const std::string& initial) {
  return AskForText(messageBoxes_, ActiveWindowWidget(), title, prompt, initial);
}

std::vector<std::string> QtRuntime::WebAccounts() {
  std::vector<std::string> names;
  for (const QString& name : AccountNames()) names.push_back(name.toStdString());
  return names;
}

bool QtRuntime::CreateWebAccount(const std::string& name) {
  return CreateAccount(QString::fromStdString(name));
}

bool QtRuntime::DeleteWebAccount(const std::string& name) {
  return DeleteAccount(QString::fromStdString(name));
}

bool QtRuntime::SavePicturePng(const Picture& picture, const std::string& path) {
  return SavePictureAsPng(picture, Native(path));
}

void QtRuntime::CopyPictureToClipboard(const Picture& picture) { PutPictureOnClipboard(picture); }

bool QtRuntime::SetGlobalKey(int key, int modifiers, std::function<void()> action) {
  // Created on first use and kept, so later calls set keys on the same object.
  if (!globalKey_) globalKey_ = std::make_unique<GlobalKey>();
  // The key arrives inside the native event handling: the action runs once
  // the event loop is back, as an event of its own.
  return globalKey_->Set(key, modifiers, [this, action = std::move(action)] {
    // Raised with an empty source, so EventSource() reports no control while the action runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this, action] { Raise({}, action); },
        Qt::QueuedConnection);
  });
}

void QtRuntime::SetWindowsHidden(bool hidden) {
  if (hidden) windowHiding_.Hide();
  else windowHiding_.Restore();
}

}  // namespace vel::qt
