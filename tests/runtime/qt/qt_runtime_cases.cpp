// The tables that every runtime runs (tests/runtime/shared), here against the
// Qt runtime, with its files in a scratch folder.
#include "runtime/qt/qt_runtime.h"
#include "tests/runtime/shared/runtime_under_test.h"
#include "tests/support/temp_folder.h"

namespace vel::runtime_cases {
namespace {

class QtUnderTest : public RuntimeUnderTest {
 public:
  Runtime& Get() override { return runtime_; }
  std::string FilePath(const std::string& name) override { return folder_ / name; }

 private:
  testing::TempFolder folder_;
  qt::QtRuntime runtime_{"vel-tests"};
};

}  // namespace

std::unique_ptr<RuntimeUnderTest> MakeRuntimeUnderTest() {
  return std::make_unique<QtUnderTest>();
}

}  // namespace vel::runtime_cases
