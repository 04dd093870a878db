// OpenAddress on a window of the fake runtime: the address box is written
// before the go routine runs, whatever it held.
#include "main_window/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window/control_names.h"
#include "tests/support/fake_runtime.h"

namespace vel {
namespace {

FormDef AddressRow() {
  FormDef form;
  form.name = main_window::kWindowName;
  form.rect = {50, 50, 593, 402};
  form.controls.push_back(
      MakeControl(main_window::kAddressBox, ControlKind::EditBox, {46, 39, 354, 22}, "old"));
  return form;
}

class OpenAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.mainWindow = &runtime.LoadStartWindow(AddressRow());
    context.goToAddress = [this] { seenAtGo.push_back(Box()); };
  }
  std::string Box() { return context.mainWindow->Any(main_window::kAddressBox).Text(); }

  FakeRuntime runtime;
  main_window::Context context{runtime};
  std::vector<std::string> seenAtGo;  // the box's text each time the go routine ran
};

TEST_F(OpenAddressTest, WritesTheBoxThenGoesOnce) {
  for (const std::string address : {"http://127.0.0.1/页面", "D:\\外挂\\Q2", ""}) {
    SCOPED_TRACE(address);
    seenAtGo.clear();
    main_window::OpenAddress(context, address);
    EXPECT_EQ(Box(), address);
    EXPECT_EQ(seenAtGo, std::vector<std::string>{address});
  }
}

TEST_F(OpenAddressTest, WithoutAGoRoutineOnlyWritesTheBox) {
  context.goToAddress = nullptr;
  main_window::OpenAddress(context, "http://127.0.0.1/");
  EXPECT_EQ(Box(), "http://127.0.0.1/");
}

}  // namespace
}  // namespace vel
