// MainWindow's hand-off channel on the fake runtime: registration, the
// window procedure, and what a message does to MainWindow. A sender is a
// fake process whose memory holds a header, an acknowledgement byte and a
// payload at fixed addresses.
//
// The runtime hands every message on to the window once HandoffWindowProc
// has returned; the fake records that in handedOnMessages
// (DeliverWindowMessage), so a test sees what was handed on, with which
// parameters, and what had happened by then.
#include "handoff/handoff_channel.h"

#include <gtest/gtest.h>

#include "browser/main_window_form.h"
#include "browser/main_window_startup.h"
#include "browser/start_program.h"
#include "tests/support/fake_runtime.h"

namespace vel {
namespace {

using namespace std::string_literals;

// Fixed addresses of the sender's three memory blocks; they are far enough apart that no block
// overlaps another.
constexpr std::uint64_t kHeaderAt = 0x10000;
constexpr std::uint64_t kAckAt = 0x20000;
constexpr std::uint64_t kPayloadAt = 0x30000;
constexpr std::int64_t kSenderId = 3280;
constexpr std::int64_t kDeadId = 99999;  // no such process in the fake

// The header text "A$L&D", with A the acknowledgement byte's address and D the payload's address.
// For example, StandardHeader(21) gives "131072$21&196608", which is 16 bytes.
std::string StandardHeader(std::size_t payloadLength) {
  return std::to_string(kAckAt) + "$" + std::to_string(payloadLength) + "&" +
         std::to_string(kPayloadAt);
}

// Packs k (the digit count of the process id), the id itself and the header length H into one
// decimal number. For example, Descriptor(3280, 16) joins "4", "3280" and "16" into 4328016.
std::uint64_t Descriptor(std::int64_t processId, std::size_t headerLength) {
  const std::string id = std::to_string(processId);
  return std::stoull(std::to_string(id.size()) + id + std::to_string(headerLength));
}

// What a test callback saw when it ran.
struct CallbackLog {
  std::vector<std::size_t> handedOnBefore;  // messages handed on by then
  std::vector<std::string> data;            // its channel's data by then
};
// A callback gets only the receiver, so RecordingCallback reaches the fixture's log through this
// pointer. SetUp sets it and TearDown clears it.
CallbackLog* g_log = nullptr;
constexpr const char* kTestChannel = "测试通道";

// Records how many messages had been handed on when the callback ran. The cast holds because the
// fixture's Program runs on a FakeRuntime.
void RecordingCallback(HandoffReceiver& r) {
  g_log->handedOnBefore.push_back(static_cast<FakeRuntime&>(r.main.rt).handedOnMessages.size());
  g_log->data.push_back(FindHandOffData(r, kTestChannel));
}
// A function distinct from ReceiveHandOff, so registering it does not hit the rule against a
// callback already in use.
void SilentCallback(HandoffReceiver&) {}

class HandoffChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    // Answers the start-up's question with Cancel. The records are then cleared so each test sees
    // only its own messages and opened processes.
    runtime.messageAnswers.push_back(MessageAnswer::Cancel);  // no update
    InitGlobals(program);
    runtime.LoadStartWindow(MainWindowForm(program));
    runtime.messageAnswers.clear();
    runtime.openedProcesses.clear();
  }
  void TearDown() override { g_log = nullptr; }

  FakeWindow& Main() { return runtime.WindowNamed("MainWindow"); }
  std::string AddressBox() { return Main().Any("编辑框_网址").Text(); }
  int TabCount() { return Main().Fake<FakeTabStrip>("高级选择夹_网页").Count(); }
  // The message id of the first channel, which is the one start-up registers under the main
  // window's title.
  std::uint32_t ChannelMessage() { return program.handoff.HandoffRegistry.messageIds.at(0); }
  std::string ChannelData() { return FindHandOffData(program.handoff, kMainWindowTitle); }

  // A sender process holding header, acknowledgement byte and payload.
  FakeProcessMemory& AddSender(std::int64_t processId, const std::string& header,
                               const std::string& payload) {
    // The ack byte starts as one zero byte, and the "\0"s literal is needed for that: a plain "\0"
    // would be an empty string. Storing under processId replaces any earlier sender with that id,
    // so a test can re-add one with fresh memory.
    auto memory = std::make_shared<FakeProcessMemory>();
    memory->blocks = {{kHeaderAt, header}, {kAckAt, "\0"s}, {kPayloadAt, payload}};
    runtime.processes[processId] = memory;
    return *memory;
  }
  // A well-formed hand-off of this payload from kSenderId.
  FakeProcessMemory& HandOff(const std::string& payload) {
    const std::string header = StandardHeader(payload.size());
    FakeProcessMemory& sender = AddSender(kSenderId, header, payload);
    // The descriptor goes in wParam and the header's address in lParam.
    runtime.DeliverWindowMessage(ChannelMessage(), Descriptor(kSenderId, header.size()), kHeaderAt);
    return sender;
  }

  // Members are built in declaration order, and program takes runtime by reference, so runtime
  // must be declared before program.
  CallbackLog log;
  FakeRuntime runtime;
  Program program{runtime};
};

// Start-up leaves exactly one channel, the title channel, with ReceiveHandOff as its callback and
// empty data.
TEST_F(HandoffChannelTest, StartUpSubclassesMainWindowAndRegistersTheTitleChannel) {
  ASSERT_TRUE(runtime.subclassProcedure);
  EXPECT_EQ(program.handoff.mainWindowHandle, Main().NativeHandle());
  const HandoffChannelTable& table = program.handoff.HandoffRegistry;
  EXPECT_EQ(table.names, std::vector<std::string>{kMainWindowTitle});
  EXPECT_EQ(table.callbacks, std::vector<HandoffCallback>{&ReceiveHandOff});
  EXPECT_EQ(table.messageIds,
            std::vector<std::uint32_t>{runtime.RegisterWindowMessage(kMainWindowTitle)});
  EXPECT_EQ(table.data, std::vector<std::string>{""});
  EXPECT_EQ(ChannelData(), "");
}

TEST_F(HandoffChannelTest, DescriptorNamesTheSenderAndTheHeaderLength) {
  // 23 bytes: A of 10 digits, L of 2, D of 9.
  const std::string header = "1000000000$21&200000000";
  ASSERT_EQ(header.size(), 23u);
  auto memory = std::make_shared<FakeProcessMemory>();
  // The header's A and D point at the blocks placed at 1000000000 and 200000000.
  memory->blocks = {{0x5000, header}, {1000000000, "\0"s}, {200000000, "http://127.0.0.1/page"}};
  runtime.processes[3280] = memory;

  // The descriptor 4328023 splits into k = 4, process id 3280 and H = 23.
  runtime.DeliverWindowMessage(ChannelMessage(), 4328023, 0x5000);

  EXPECT_EQ(runtime.openedProcesses, std::vector<std::int64_t>{3280});
  using Read = std::pair<std::uint64_t, std::size_t>;
  // First the H bytes of the header at lParam are read, then L = 21 payload bytes at D. After
  // that, 2 is written to the ack byte at A.
  EXPECT_EQ(memory->reads, (std::vector<Read>{{0x5000, 23}, {200000000, 21}}));
  using Write = std::pair<std::uint64_t, std::string>;
  EXPECT_EQ(memory->writes, (std::vector<Write>{{1000000000, "\x02"}}));
  EXPECT_EQ(AddressBox(), "http://127.0.0.1/page");
}

TEST_F(HandoffChannelTest, AHandOffOpensThePayloadInANewTabAndIsThenHandedOn) {
  const int tabs = TabCount();
  // Computed before the hand-off so it can be compared with the parameters of the message that is
  // handed on.
  const std::uint64_t descriptor = Descriptor(kSenderId, StandardHeader(21).size());
  FakeProcessMemory& sender = HandOff("http://127.0.0.1/page");

  EXPECT_EQ(sender.blocks[kAckAt], "\x02");
  EXPECT_EQ(ChannelData(), "http://127.0.0.1/page");
  EXPECT_EQ(AddressBox(), "http://127.0.0.1/page");
  ASSERT_EQ(TabCount(), tabs + 1);
  EXPECT_EQ(Main().Fake<FakeWebBrowser>(program.CurrentBrowser).Navigations(),
            std::vector<std::string>{"http://127.0.0.1/page"});
  using Message = FakeRuntime::WindowMessage;
  EXPECT_EQ(runtime.handedOnMessages,
            (std::vector<Message>{{ChannelMessage(), descriptor, kHeaderAt}}));
}

TEST_F(HandoffChannelTest, TheChannelsOwnMessageIsHandedOnOnlyAfterItWasProcessed) {
  ASSERT_TRUE(RegisterHandoffChannel(program.handoff, kTestChannel, &RecordingCallback));
  // A newly registered channel is appended after the title channel, at index 1.
  const std::uint32_t message = program.handoff.HandoffRegistry.messageIds.at(1);
  const std::string header = StandardHeader(4);
  AddSender(kSenderId, header, "data");

  runtime.DeliverWindowMessage(message, Descriptor(kSenderId, header.size()), kHeaderAt);

  // Zero messages had been handed on when the callback ran, which shows the message was handed on
  // after it was processed.
  EXPECT_EQ(log.handedOnBefore, std::vector<std::size_t>{0});
  EXPECT_EQ(log.data, std::vector<std::string>{"data"});
  ASSERT_EQ(runtime.handedOnMessages.size(), 1u);
  EXPECT_EQ(runtime.handedOnMessages[0].message, message);
}

TEST_F(HandoffChannelTest, AMessageThatNoChannelHasIsOnlyHandedOn) {
  const std::string header = StandardHeader(21);
  AddSender(kSenderId, header, "http://127.0.0.1/page");
  const std::string box = AddressBox();
  const int tabs = TabCount();
  // Only the title channel is registered here, so this id belongs to no channel.
  const std::uint32_t other = ChannelMessage() + 1;
  const std::uint64_t descriptor = Descriptor(kSenderId, header.size());

  runtime.DeliverWindowMessage(other, descriptor, kHeaderAt);

  EXPECT_TRUE(runtime.openedProcesses.empty());
  EXPECT_EQ(ChannelData(), "");
  EXPECT_EQ(AddressBox(), box);
  EXPECT_EQ(TabCount(), tabs);
  using Message = FakeRuntime::WindowMessage;
  EXPECT_EQ(runtime.handedOnMessages, (std::vector<Message>{{other, descriptor, kHeaderAt}}));
}

TEST_F(HandoffChannelTest, RefusedRegistrationsLeaveTheTableAsItWas) {
  // Makes the fake's RegisterWindowMessage answer 0 for this name. The "message id 0" case below
  // registers the name in different letter case.
  runtime.windowMessages["refused by the system"] = 0;
  const struct {
    const char* what;
    std::string name;
    HandoffCallback callback;
  } cases[] = {
      {"empty name", "", &SilentCallback},
      {"same name twice", kMainWindowTitle, &SilentCallback},
      {"name differing only in letter case", "lumora助手 - vel浏览器官方网站 - 当前版本：V1.1",
       &SilentCallback},
      {"message id 0", "Refused by the System", &SilentCallback},
      {"callback already used", "另一个通道", &ReceiveHandOff},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole table is copied before each attempt, so the equality check covers names,
    // callbacks, ids and data together.
    const HandoffChannelTable before = program.handoff.HandoffRegistry;
    EXPECT_FALSE(RegisterHandoffChannel(program.handoff, c.name, c.callback));
    EXPECT_EQ(program.handoff.HandoffRegistry, before);
  }
  // The table still takes a channel that breaks none of the rules.
  EXPECT_TRUE(RegisterHandoffChannel(program.handoff, "另一个通道", &SilentCallback));
  EXPECT_EQ(program.handoff.HandoffRegistry.names.back(), "另一个通道");
  EXPECT_EQ(program.handoff.HandoffRegistry.data.back(), "");
}

TEST_F(HandoffChannelTest, FindHandOffDataOfAnUnknownNameIsEmpty) {
  HandOff("http://127.0.0.1/page");
  EXPECT_EQ(FindHandOffData(program.handoff, "从未注册"), "");
  EXPECT_EQ(FindHandOffData(program.handoff, ""), "");
}

TEST_F(HandoffChannelTest, APayloadEndingInAZeroByteGivesTheTextBeforeIt) {
  // The channel keeps the GBK bytes including the trailing zero. The address box and the
  // navigation get the decoded text that comes before the zero.
  HandOff(runtime.ToGbk("http://127.0.0.1/页面") + '\0');
  EXPECT_EQ(ChannelData(), runtime.ToGbk("http://127.0.0.1/页面") + '\0');  // the bytes as sent
  EXPECT_EQ(AddressBox(), "http://127.0.0.1/页面");
  EXPECT_EQ(Main().Fake<FakeWebBrowser>(program.CurrentBrowser).Navigations(),
            std::vector<std::string>{"http://127.0.0.1/页面"});
}

TEST_F(HandoffChannelTest, TwoHandOffsKeepOnlyTheSecondPayloadAndOpenTwoTabs) {
  const int tabs = TabCount();
  HandOff("http://127.0.0.1/first-page");
  // The second payload replaces the first in the channel's data, but each hand-off opens its own
  // tab.
  HandOff("http://127.0.0.1/2");
  EXPECT_EQ(ChannelData(), "http://127.0.0.1/2");
  EXPECT_EQ(AddressBox(), "http://127.0.0.1/2");
  EXPECT_EQ(TabCount(), tabs + 2);
}

// Each case leaves everything as the previous, good hand-off left it; the
// message is still handed on.
TEST_F(HandoffChannelTest, MalformedMessagesAreIgnored) {
  // A good hand-off first, so that each malformed case can be checked against what it left.
  HandOff("http://127.0.0.1/kept");
  const int tabs = TabCount();
  const std::string ack = std::to_string(kAckAt), at = std::to_string(kPayloadAt);
  const std::string good = StandardHeader(21);
  // With the 16-byte header this is 4328016. The header cases keep this descriptor and break only
  // the header's text.
  const std::uint64_t goodDescriptor = Descriptor(kSenderId, good.size());
  const struct {
    const char* what;
    std::uint64_t descriptor;
    std::string header;
    bool headerRead;  // whether the header is read before the message is refused
  } cases[] = {
      {"descriptor 0", 0, good, false},
      {"\"1\" alone", 1, good, false},
      {"k larger than the digits", 9123, good, false},
      {"H of 10,000", Descriptor(kSenderId, 10000), good, false},
      {"process id 0", 1023, good, false},
      {"a dead process id", Descriptor(kDeadId, good.size()), good, false},
      {"header without $", goodDescriptor, ack + "&21&" + at, true},
      {"header without &", goodDescriptor, ack + "$21" + at, true},
      {"header with letters", goodDescriptor, ack + "$2l&" + at, true},
      {"header with a 30-digit number", goodDescriptor, "123456789012345678901234567890$21&" + at,
       true},
      {"L of 2 GiB", goodDescriptor, ack + "$2147483648&" + at, true},
      {"header shorter than H", Descriptor(kSenderId, 256), good, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // This replaces the sender's memory for each case, so its reads and writes start empty.
    FakeProcessMemory& sender = AddSender(kSenderId, c.header, "http://127.0.0.1/2");
    runtime.openedProcesses.clear();
    runtime.handedOnMessages.clear();

    runtime.DeliverWindowMessage(ChannelMessage(), c.descriptor, kHeaderAt);

    // Only a well-formed descriptor opens a process, and only the sender's
    // memory is ever touched.
    const bool wellFormed = c.headerRead || c.descriptor == Descriptor(kDeadId, good.size());
    EXPECT_EQ(runtime.openedProcesses.size(), wellFormed ? 1u : 0u);
    if (c.headerRead) {
      // Even the "header shorter than H" case, which asks for 256 bytes of a 16-byte block,
      // records exactly one read before the message is refused.
      ASSERT_EQ(sender.reads.size(), 1u);
      EXPECT_EQ(sender.reads[0].first, kHeaderAt);
    } else {
      EXPECT_TRUE(sender.reads.empty());
    }
    EXPECT_TRUE(sender.writes.empty());
    // The ack byte is still zero, so the sender is never told its payload was copied.
    EXPECT_EQ(sender.blocks[kAckAt], "\0"s);
    EXPECT_EQ(ChannelData(), "http://127.0.0.1/kept");
    EXPECT_EQ(AddressBox(), "http://127.0.0.1/kept");
    EXPECT_EQ(TabCount(), tabs);
    EXPECT_EQ(runtime.handedOnMessages.size(), 1u);
  }
}

// The acknowledgement tells the sender that its payload has been copied.
TEST_F(HandoffChannelTest, APayloadThatCannotBeReadIsIgnoredAndNotAcknowledged) {
  HandOff("http://127.0.0.1/kept");
  const int tabs = TabCount();
  // The payload block holds 18 bytes, so the read of 64 fails.
  const std::string header = StandardHeader(64);  // longer than the payload block
  FakeProcessMemory& sender = AddSender(kSenderId, header, "http://127.0.0.1/2");

  runtime.DeliverWindowMessage(ChannelMessage(), Descriptor(kSenderId, header.size()), kHeaderAt);

  EXPECT_EQ(sender.blocks[kAckAt], "\0"s);
  EXPECT_TRUE(sender.writes.empty());
  EXPECT_EQ(ChannelData(), "http://127.0.0.1/kept");
  EXPECT_EQ(AddressBox(), "http://127.0.0.1/kept");
  EXPECT_EQ(TabCount(), tabs);
}

TEST_F(HandoffChannelTest, AnEmptyPayloadRunsTheCallbackAndNavigatesNowhere) {
  HandOff("http://127.0.0.1/kept");
  const int tabs = TabCount();
  // A length of 0 is accepted: the channel's data and the address box become empty, and no tab
  // opens.
  HandOff("");
  EXPECT_EQ(ChannelData(), "");
  EXPECT_EQ(AddressBox(), "");
  EXPECT_EQ(TabCount(), tabs);
}

// The runtime may take a message in on a thread of its own and deliver it
// later on the user-interface thread: taking in reads and acknowledges but
// changes nothing of MainWindow; delivering needs no sender any more.
TEST_F(HandoffChannelTest, TakingInAcknowledgesAndDeliveringLaterOpensTheAddress) {
  const int tabs = TabCount();
  const std::string header = StandardHeader(21);
  FakeProcessMemory& sender = AddSender(kSenderId, header, "http://127.0.0.1/page");

  // FetchHandoff reads the payload and acknowledges it, but leaves the channel's data and the tabs
  // alone.
  const std::optional<std::string> payload = FetchHandoff(
      program.handoff, ChannelMessage(), Descriptor(kSenderId, header.size()), kHeaderAt);

  ASSERT_EQ(payload, "http://127.0.0.1/page");
  EXPECT_EQ(sender.blocks[kAckAt], "\x02");
  EXPECT_EQ(ChannelData(), "");
  EXPECT_EQ(TabCount(), tabs);
  // A message that no channel has gets nothing back, and nothing is read for it.
  EXPECT_EQ(FetchHandoff(program.handoff, ChannelMessage() + 1,
                         Descriptor(kSenderId, header.size()), kHeaderAt),
            std::nullopt);

  // With no processes left, DeliverHandoff can work only from the payload it is given.
  runtime.processes.clear();  // the sender may be gone by then
  DeliverHandoff(program.handoff, ChannelMessage(), *payload);
  // Delivering a message that no channel has changes nothing, so only one tab is added.
  DeliverHandoff(program.handoff, ChannelMessage() + 1, "http://127.0.0.1/other");

  EXPECT_EQ(ChannelData(), "http://127.0.0.1/page");
  EXPECT_EQ(AddressBox(), "http://127.0.0.1/page");
  EXPECT_EQ(TabCount(), tabs + 1);
}

}  // namespace
}  // namespace vel
