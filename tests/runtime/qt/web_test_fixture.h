// The base of the web tests: one test site for all tests of a suite, and a
// fresh MainWindow for each test (the engine itself starts once per process).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/runtime/qt/main_window_harness.h"
#include "tests/runtime/qt/test_site.h"

namespace vel::qt::testing {

class WebTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { site_ = new TestSite(); }
  static void TearDownTestSuite() {
    delete site_;
    site_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(site_->Ready()) << "velsite did not start"; }

  static std::string Url(const std::string& path) { return site_->Url(path); }
  static TestSite& Site() { return *site_; }

 private:
  static inline TestSite* site_ = nullptr;
};

}  // namespace vel::qt::testing
