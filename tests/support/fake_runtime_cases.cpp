// The tables that every runtime runs (tests/runtime/shared), here against the
// fake runtime.
#include "tests/runtime/shared/runtime_under_test.h"
#include "tests/support/fake_runtime.h"

namespace vel::runtime_cases {
namespace {

class FakeUnderTest : public RuntimeUnderTest {
 public:
  Runtime& Get() override { return runtime_; }
  std::string FilePath(const std::string& name) override { return "C:\\cases\\" + name; }

 private:
  FakeRuntime runtime_;
};

}  // namespace

std::unique_ptr<RuntimeUnderTest> MakeRuntimeUnderTest() {
  return std::make_unique<FakeUnderTest>();
}

}  // namespace vel::runtime_cases
