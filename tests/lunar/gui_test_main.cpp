// main() of tests that show widgets: one QApplication for all tests of the
// process. Listing the tests at build time needs no display.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  static char programName[] = "vel-gui-tests";
  static char* qtArgv[] = {programName, nullptr};
  static int qtArgc = 1;
  QApplication application(qtArgc, qtArgv);
  return RUN_ALL_TESTS();
}
