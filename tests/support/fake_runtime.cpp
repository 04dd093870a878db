/*
 * Implements the in-memory runtime. Each Runtime call records what it was given in a public field
 * the test reads later, then answers from data the test set up beforehand: queued answers, maps
 * keyed by URL or path, or predicates. File calls go to the FakeFileSystem member, so its path
 * normalising and read-only rules apply. Windows come from NewWindow, are kept in windows_ for the
 * fake's whole life, and share the events_ dispatcher for ids and event sources. ExitProgram never
 * returns; it throws FakeExit.
 */
#include "tests/support/fake_runtime.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "runtime/shared/ini_over_files.h"
#include "runtime/shared/message_name.h"
#include "runtime/shared/scratch_folder.h"
#include "tests/support/iconv_gbk.h"

namespace vel {

// Walks from the newest window back, so a form opened twice yields its latest instance. Unlike
// FindWindow, this ignores whether the window is still open.
FakeWindow& FakeRuntime::WindowNamed(const std::string& name) {
  for (auto window = windows_.rbegin(); window != windows_.rend(); ++window) {
    if ((*window)->Name() == name) return **window;
  }
  throw std::logic_error("no window " + name + " was opened");
}

// The text is converted before writing, so the file holds GBK bytes. The Write result is dropped,
// so a read-only path leaves the old file in place without any signal.
void FakeRuntime::PutText(const std::string& path, const std::string& utf8) {
  files.Write(path, ToGbk(utf8));
}

std::string FakeRuntime::TextOf(const std::string& path) {
  // A missing file reads as empty bytes, so the result cannot tell a missing file from an empty
  // one.
  return FromGbk(files.Read(path).value_or(std::string()));
}

void FakeRuntime::SetHttpBody(const std::string& url, const std::string& body) {
  // Replaces any earlier answer for that URL. The body is stored as given with no GBK conversion,
  // so tests pass ToGbk text when the program expects GBK.
  httpResponses[url] = HttpResponse{true, 200, body};
}

bool FakeRuntime::Started(const std::string& path) const {
  // Both sides are normalised, so a start recorded as "C:/vel/a.exe" matches a query for
  // "C:\vel\a.exe". The recorded paths themselves stay as given.
  std::string wanted = NormalizeFakePath(path);
  for (const std::string& started : startedPrograms) {
    if (NormalizeFakePath(started) == wanted) return true;
  }
  return false;
}

Window& FakeRuntime::LoadStartWindow(const FormDef& form) {
  FakeWindow& window = NewWindow(form);
  // The created event is raised before returning, so the form's created handler runs inside
  // LoadStartWindow.
  window.RaiseCreated();
  return window;
}

void FakeRuntime::ShowModal(const FormDef& form) {
  // The name is recorded before the window exists, so modalForms keeps opening order even when
  // handlers open further modals.
  modalForms.push_back(form.name);
  FakeWindow& window = NewWindow(form);
  window.RaiseCreated();
  // onModal runs only if the created handler left the window open. The window is closed afterwards
  // in every case, as a modal call returns only once its window is gone.
  if (window.IsOpen() && onModal) onModal(window);
  window.Close();
}

// Returns the newest open window of that name, or nullptr when every window of that name is
// closed.
Window* FakeRuntime::FindWindow(const std::string& name) {
  for (auto window = windows_.rbegin(); window != windows_.rend(); ++window) {
    if ((*window)->Name() == name && (*window)->IsOpen()) return window->get();
  }
  return nullptr;
}

MessageAnswer FakeRuntime::MessageBox(const std::string& text, const std::string& title,
                                      MessageIcon icon, MessageButtons buttons) {
  MessageBoxCall call{text, title, icon, buttons};
  messageBoxes.push_back(call);
  // The call is recorded and the hook runs before an answer is taken, so the hook may queue the
  // answer this very box uses.
  if (onMessageBox) onMessageBox(call);
  MessageAnswer answer = MessageAnswer::Ok;
  if (!messageAnswers.empty()) {
    answer = messageAnswers.front();
    messageAnswers.pop_front();
  }
  // A box with only an OK button still consumes a queued answer. Example: with the queue {Cancel,
  // Yes}, an OK box takes Cancel but returns Ok, and the next Yes/No box gets Yes.
  return buttons == MessageButtons::Ok ? MessageAnswer::Ok : answer;
}

void FakeRuntime::Pause(int milliseconds) {
  pauses.push_back(milliseconds);
  // The hook lets a test raise timer ticks, so code that pauses in a loop can move on.
  if (onPause) onPause(milliseconds);
}

std::string FakeRuntime::ToGbk(const std::string& utf8) const { return IconvToGbk(utf8); }

std::string FakeRuntime::FromGbk(const std::string& gbk) const { return IconvFromGbk(gbk); }

std::optional<std::string> FakeRuntime::ReadFile(const std::string& path) {
  // The file services in this group pass straight through to files, with the same normalised,
  // case-sensitive paths and read-only refusals as direct use.
  return files.Read(path);
}

bool FakeRuntime::WriteFile(const std::string& path, const std::string& bytes) {
  return files.Write(path, bytes);
}

bool FakeRuntime::DeleteFile(const std::string& path) { return files.Delete(path); }

bool FakeRuntime::MoveFile(const std::string& from, const std::string& to) {
  return files.Move(from, to);
}

bool FakeRuntime::FileExists(const std::string& path) { return files.Exists(path); }

bool FakeRuntime::MakeDirectory(const std::string& path) { return files.MakeDirectory(path); }

std::string FakeRuntime::ReadIni(const std::string& path, const std::string& section,
                                 const std::string& key) {
  // The shared INI code is handed this runtime; the tests show the stored file holds GBK bytes.
  return shared::ReadIni(*this, path, section, key);
}

bool FakeRuntime::WriteIni(const std::string& path, const std::string& section,
                           const std::string& key, const std::string& value) {
  return shared::WriteIni(*this, path, section, key, value);
}

bool FakeRuntime::StartProgram(const std::string& path) {
  // The attempt is recorded before deciding, so refused starts appear in startAttempts too.
  startAttempts.push_back(path);
  std::string wanted = NormalizeFakePath(path);
  // canStart receives the path as given, not normalised. With neither canStart nor startablePaths
  // set, nothing starts.
  bool starts = canStart ? canStart(path)
                         : std::any_of(startablePaths.begin(), startablePaths.end(),
                                       [&](const std::string& startable) {
                                         return NormalizeFakePath(startable) == wanted;
                                       });
  if (starts) startedPrograms.push_back(path);
  return starts;
}

void FakeRuntime::AddExitRoutine(std::function<void()> routine) {
  exitRoutines.push_back(std::move(routine));
}

void FakeRuntime::ExitProgram(int code) {
  // exitCode takes the latest code on every call, but the routines run only once.
  exitCode = code;
  if (!exitRoutinesRan_) {
    // The flag is set before any routine runs, so a routine that calls ExitProgram does not start
    // the routines again.
    exitRoutinesRan_ = true;
    // Iterating a copy means a routine that calls AddExitRoutine cannot disturb the loop; routines
    // added that way do not run. Empty functions are skipped.
    std::vector<std::function<void()>> routines = exitRoutines;
    for (const std::function<void()>& routine : routines) {
      if (routine) routine();
    }
  }
  throw FakeExit{code};
}

HttpResponse FakeRuntime::HttpGet(const std::string& url) {
  httpRequests.push_back(url);
  auto found = httpResponses.find(url);
  // An unknown URL gets a default HttpResponse, which the header describes as a failed fetch.
  return found == httpResponses.end() ? HttpResponse{} : found->second;
}

FakeWindow& FakeRuntime::NewWindow(const FormDef& form) {
  // Window ids come from the shared events_, so refs stay distinct across all windows.
  windows_.push_back(
      std::make_unique<FakeWindow>(form, events_.NewWindowId(), events_, maximizedSize));
  return *windows_.back();
}

// ---- Services beyond windows and files ---------------------------------------

namespace {

// Hands reads and writes to a process's memory that the test keeps.
class SharedProcessMemory : public ProcessMemory {
 public:
  explicit SharedProcessMemory(std::shared_ptr<FakeProcessMemory> memory)
      : memory_(std::move(memory)) {}
  std::optional<std::string> Read(std::uint64_t address, std::size_t size) override {
    return memory_->Read(address, size);
  }
  bool Write(std::uint64_t address, const std::string& bytes) override {
    return memory_->Write(address, bytes);
  }

 private:
  // Shared ownership means the memory stays alive while the program holds the handle, and writes
  // are visible to the test through the same object.
  std::shared_ptr<FakeProcessMemory> memory_;
};

}  // namespace

std::unique_ptr<Downloader> FakeRuntime::CreateDownloader() {
  auto downloader = std::make_unique<FakeDownloader>();
  // The raw pointer is kept so the test can reach the downloader after ownership passes to the
  // program.
  downloaders.push_back(downloader.get());
  return downloader;
}

std::string FakeRuntime::SpecialFolder(int selector) {
  if (selector == kSpecialFolderMyPictures) return picturesFolder;
  // Every selector except the pictures one goes to the shared code. The lambda reads scratchFolder
  // at call time, so later changes by the test are seen.
  return shared::SpecialFolder(selector, [this] { return scratchFolder; });
}

std::unique_ptr<RecordTable> FakeRuntime::OpenRecordTable(const std::string& path,
                                                          const std::string& password) {
  // The path is recorded before lookup. A wrong password or unknown path yields an empty table,
  // never null.
  openedTables.push_back(path);
  for (const auto& [tablePath, table] : recordTables) {
    if (NormalizeFakePath(tablePath) == NormalizeFakePath(path) &&
        table.password == password) {
      return std::make_unique<FakeRecordTable>(table.rows);
    }
  }
  return std::make_unique<FakeRecordTable>(std::vector<FakeRecordTable::Row>{});
}

bool FakeRuntime::WriteRegistryString(const std::string& root, const std::string& key,
                                      const std::string& valueName, const std::string& value) {
  // Refusal is checked by exact key string only, ignoring root and value name, and refused writes
  // are not recorded.
  if (refusedRegistryKeys.count(key) != 0) return false;
  registryWrites.push_back({root, key, valueName, value});
  return true;
}

std::uint32_t FakeRuntime::RegisterWindowMessage(const std::string& name) {
  if (name.empty()) return 0;
  // Folding happens on GBK bytes, and the result is stored as UTF-8.
  const std::string folded = FromGbk(shared::FoldMessageName(ToGbk(name)));
  auto it = windowMessages.find(folded);
  if (it != windowMessages.end()) return it->second;
  // Ids grow by one per new folded name: the first name gets 0xC000 and the second 0xC001. Names
  // that fold alike share one id.
  const auto id = static_cast<std::uint32_t>(0xC000 + windowMessages.size());
  windowMessages.emplace(folded, id);
  return id;
}

bool FakeRuntime::SubclassWindow(Window&, WindowProcedure procedure) {
  // Only one procedure is kept: a later call replaces it, and the window argument is ignored.
  subclassProcedure = std::move(procedure);
  return true;
}

bool FakeRuntime::SubclassWindowReceiving(Window& window, ReceivingProcedure receive,
                                          DeliveringProcedure deliver) {
  // Fails without touching the current procedure when either part is empty.
  if (!receive || !deliver) return false;
  return SubclassWindow(
      window, [receive = std::move(receive), deliver = std::move(deliver)](
                  std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam) {
        // Only messages for which receive yields a payload reach deliver.
        if (std::optional<std::string> payload = receive(message, wParam, lParam)) {
          deliver(message, *payload);
        }
      });
}

void FakeRuntime::DeliverWindowMessage(std::uint32_t message, std::uint64_t wParam,
                                       std::uint64_t lParam) {
  if (subclassProcedure) subclassProcedure(message, wParam, lParam);
  // Every message is recorded after the procedure, whatever the procedure did.
  handedOnMessages.push_back({message, wParam, lParam});
}

std::unique_ptr<ProcessMemory> FakeRuntime::OpenProcess(std::int64_t processId) {
  // The id is recorded even when no such process exists; that case returns nullptr.
  openedProcesses.push_back(processId);
  auto it = processes.find(processId);
  if (it == processes.end()) return nullptr;
  return std::make_unique<SharedProcessMemory>(it->second);
}

std::optional<std::string> FakeRuntime::AskText(const std::string& title,
                                               const std::string& prompt,
                                               const std::string& initial) {
  textQuestions.push_back({title, prompt, initial});
  // With no queued answers the initial text is accepted. A queued nullopt stands for a cancelled
  // question.
  if (textAnswers.empty()) return initial;
  std::optional<std::string> answer = textAnswers.front();
  textAnswers.pop_front();
  return answer;
}

bool FakeRuntime::CreateWebAccount(const std::string& name) {
  // ".." is refused anywhere in the name, so "a..b" fails too. A duplicate name is accepted.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
      name.find("..") != std::string::npos) {
    return false;
  }
  webAccounts.insert(name);
  return true;
}

bool FakeRuntime::DeleteWebAccount(const std::string& name) {
  for (const auto& window : windows_) {
    // Only browsers in open windows block deletion. An unknown name fails and is not recorded.
    if (!window->IsOpen()) continue;
    for (ControlRef ref : window->BrowserRefs()) {
      if (window->Fake<FakeWebBrowser>(ref).Account() == name) return false;
    }
  }
  if (webAccounts.erase(name) == 0) return false;
  deletedAccounts.push_back(name);
  return true;
}

bool FakeRuntime::SavePicturePng(const Picture& picture, const std::string& path) {
  // A zero or negative size is refused before anything is stored. On success the file gets
  // placeholder bytes and the result is the write's.
  if (picture.width <= 0 || picture.height <= 0) return false;
  savedPictures[path] = picture;
  return WriteFile(path, "PNG");
}

bool FakeRuntime::SetGlobalKey(int key, int modifiers, std::function<void()> action) {
  // Refused when the predicate says no, leaving the previous grab. Success replaces any earlier
  // grab.
  if (!globalKeyFree(key, modifiers)) return false;
  globalKey = GlobalKeyGrab{key, modifiers, std::move(action)};
  return true;
}

void FakeRuntime::PressGlobalKey() {
  // The action is raised with an empty ControlRef, so EventSource is none while it runs. Nothing
  // happens without a grab or an action.
  if (globalKey && globalKey->action) events_.Raise(ControlRef{}, globalKey->action);
}

}  // namespace vel
