// The runtime's one export: the start entry that a launcher asks for.
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "launcher/program_image.h"
#include "runtime/core/path_mapping.h"
#include "runtime/qt/chinese_locale.h"
#include "runtime/qt/qt_runtime.h"
#include "runtime/qt/scene_graph_choice.h"
#include "runtime/zip/zip_placement.h"

namespace {

// Chromium refuses to run its sandbox as root; the web engine then runs
// without it rather than not at all.
void PrepareWebEngine() {
  if (::geteuid() == 0 && std::getenv("QTWEBENGINE_DISABLE_SANDBOX") == nullptr) {
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Archives are unpacked onto drives; one whose placement a killed run left
// half done is finished, or put back, before the program looks at its files.
void FinishInterruptedUnpacking() {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string drive = vel::paths::ExistingDriveDirectory(letter);
    if (!drive.empty()) vel::zip::FinishInterruptedExtractions(drive);
  }
}

int RunImage(const vel::ProgramImage* image) {
  if (!vel::ImageIsUsable(image)) return 1;
  FinishInterruptedUnpacking();
  PrepareWebEngine();
  // Only the program's own name goes to Qt: the arguments are the program's,
  // and none of them may be taken as a Qt option.
  static char programName[] = "vel";
  static char* argv[] = {programName, nullptr};
  static int argc = 1;
  auto application = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(image->name));
  vel::qt::ChooseSceneGraph();
  vel::qt::LoadChineseTranslations();
  {
    vel::qt::QtRuntime runtime(image->name);
    image->entry(runtime);
  }
  application.reset();
  return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) vel::StartRoutine GetStartEntry(int code) {
  return code == vel::kStartEntryCode ? &RunImage : nullptr;
}
