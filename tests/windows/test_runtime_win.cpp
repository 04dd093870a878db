// Stand-ins for the runtime library that the launchers load, one source for
// three DLLs (VEL_TEST_RUNTIME_KIND): 1 runs an image it can use and
// writes the image's name and its own path (UTF-8) to the file that
// VEL_TEST_RUNTIME_MARKER names; 2 exports no start entry; 3 has a start
// entry that gives none. Any of them that FreeLibrary releases without its
// having run a program writes "unloaded" to that name plus ".unloaded", so
// a test sees whether the launcher released it before telling the user.
#include "launcher/program_image.h"
#include "runtime/win/win32_api.h"

namespace {

HMODULE self = nullptr;
bool programRan = false;

// The marker's path and text go through the wide functions: Wine's
// GetEnvironmentVariableA cuts a value with double-byte characters short.
void WriteMarker(const wchar_t* suffix, const wchar_t* text) {
  wchar_t path[MAX_PATH + 16] = {};
  const DWORD length = GetEnvironmentVariableW(L"VEL_TEST_RUNTIME_MARKER", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  lstrcatW(path, suffix);
  char utf8[4 * MAX_PATH + 64] = {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  const HANDLE file =
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE || size <= 0) return;
  DWORD written = 0;
  WriteFile(file, utf8, static_cast<DWORD>(size - 1), &written, nullptr);
  CloseHandle(file);
}

#if VEL_TEST_RUNTIME_KIND == 1
int RunProgram(const vel::ProgramImage* image) {
  if (!vel::ImageIsUsable(image)) return 1;
  programRan = true;
  wchar_t marker[2 * MAX_PATH + 64] = {};
  MultiByteToWideChar(CP_UTF8, 0, image->name, -1, marker, MAX_PATH);
  lstrcatW(marker, L"\n");
  const int used = lstrlenW(marker);
  GetModuleFileNameW(self, marker + used, MAX_PATH);
  lstrcatW(marker, L"\n");
  WriteMarker(L"", marker);
  return 0;
}
#endif

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) self = instance;
  // reserved is null when FreeLibrary releases the library, not at exit.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr && !programRan) {
    WriteMarker(L".unloaded", L"unloaded\n");
  }
  return TRUE;
}

#if VEL_TEST_RUNTIME_KIND == 1
extern "C" __declspec(dllexport) vel::StartRoutine GetStartEntry(int code) {
  return code == vel::kStartEntryCode ? &RunProgram : nullptr;
}
#elif VEL_TEST_RUNTIME_KIND == 2
extern "C" __declspec(dllexport) int GetStartEntryMissing() { return 0; }
#else
extern "C" __declspec(dllexport) vel::StartRoutine GetStartEntry(int) { return nullptr; }
#endif
