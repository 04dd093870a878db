// The vel-handoff sender finds the message a receiver registered exactly
// under the names that fold alike, over the table of message names.
#include <gtest/gtest.h>

#include "runtime/handoff/sender/x_handoff_client.h"
#include "runtime/qt/qt_runtime.h"
#include "runtime/text/gbk_text.h"
#include "tests/runtime/shared/message_name_cases.h"

namespace vel::handoff {
namespace {

class SenderNamesTest : public testing::TestWithParam<message_name_cases::Case> {};

TEST_P(SenderNamesTest, FindsTheReceiversMessageExactlyUnderTheSameName) {
  const message_name_cases::Case& c = GetParam();
  qt::QtRuntime receiver("vel");
  // Each case its own names: atoms live as long as the X server.
  const std::string tag = " " + c.name;
  const std::uint32_t registered = receiver.RegisterWindowMessage(c.first + tag);
  ASSERT_NE(registered, 0u);
  XHandoffClient sender;
  ASSERT_TRUE(sender.Connected());
  const xcb_atom_t found = sender.RegisteredMessageType(text::Utf8ToGbk(c.second + tag));
  EXPECT_EQ(found == registered, c.same);
}

INSTANTIATE_TEST_SUITE_P(Cases, SenderNamesTest, testing::ValuesIn(message_name_cases::Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vel::handoff
