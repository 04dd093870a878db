// main() of the transport tests: one QApplication on the X display for all
// tests of the process.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (at build time, without a display) needs no application.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  static char programName[] = "vel-handoff-transport-tests";
  static char* qtArgv[] = {programName, nullptr};
  static int qtArgc = 1;
  QApplication application(qtArgc, qtArgv);
  return RUN_ALL_TESTS();
}
