// main() of every test executable that runs Qt's event loop: one application
// for all tests of a process, prepared the way the runtime's start entry
// prepares it for the program. A QApplication for the tests that show widgets
// or pages; built with VEL_QT_TEST_CORE_ONLY, a QCoreApplication for those
// that need no display (vel_qt_core_test_main).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>

#if defined(VEL_QT_TEST_CORE_ONLY)
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#else
#include <QApplication>

#include "runtime/qt/scene_graph_choice.h"
using TestApplication = QApplication;
#endif

namespace {

void PrepareWebEngine() {
  if (::geteuid() == 0 && std::getenv("QTWEBENGINE_DISABLE_SANDBOX") == nullptr) {
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (at build time, without a display) needs no application.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  PrepareWebEngine();
  // The web profile, caches and other user files of the tests go to a
  // folder of their own, never to the user's.
  QTemporaryDir userFolders;
  ::setenv("XDG_DATA_HOME", (userFolders.path() + "/data").toLocal8Bit().constData(), 1);
  ::setenv("XDG_CACHE_HOME", (userFolders.path() + "/cache").toLocal8Bit().constData(), 1);
  // Qt sees only the program name: no test argument may be taken as a Qt option.
  static char programName[] = "vel-tests";
  static char* qtArgv[] = {programName, nullptr};
  static int qtArgc = 1;
  TestApplication application(qtArgc, qtArgv);
#if !defined(VEL_QT_TEST_CORE_ONLY)
  vel::qt::ChooseSceneGraph();
#endif
  return RUN_ALL_TESTS();
}
