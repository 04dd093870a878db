// What runtime_cases_test.cpp runs its tables against. Each test executable
// that links vel_runtime_case_tests defines MakeRuntimeUnderTest() for its
// own runtime: the Qt runtime, the fake runtime.
#pragma once

#include <memory>
#include <string>

#include "runtime/runtime_services.h"

namespace vel::runtime_cases {

class RuntimeUnderTest {
 public:
  virtual ~RuntimeUnderTest() = default;
  virtual Runtime& Get() = 0;
  // A program path for a file of that name in a folder of the test's own.
  virtual std::string FilePath(const std::string& name) = 0;
};

// A fresh runtime, with a fresh folder, for one test.
std::unique_ptr<RuntimeUnderTest> MakeRuntimeUnderTest();

}  // namespace vel::runtime_cases
