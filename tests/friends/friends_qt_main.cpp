// main() of the friend directory's runtime tests: one QApplication for all.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  static char programName[] = "vel-friends-tests";
  static char* qtArgv[] = {programName, nullptr};
  static int qtArgc = 1;
  QApplication application(qtArgc, qtArgv);
  return RUN_ALL_TESTS();
}
