// The hand-off transport of the Qt runtime against the X server: message
// atoms, the window procedure that sees ClientMessages before Qt does, and
// reading and writing a process's memory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <climits>
#include <cstdlib>
#include <functional>
#include <set>

#include "runtime/text/gbk_text.h"
#include "runtime/qt/qt_runtime.h"
#include "tests/support/event_wait.h"

namespace vel::qt {
using vel::testing::WaitUntil;

namespace {

constexpr const char* kChannel = "Lumora助手 - VEL浏览器官方网站 - 当前版本：v1.1";

// Another client of the X server, as a sending process is.
class OtherClient {
 public:
  OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {}
  ~OtherClient() { xcb_disconnect(connection_); }

  void Send(std::uint32_t window, std::uint32_t type, std::uint8_t format,
            const std::uint32_t (&l)[5]) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = format;
    event.window = window;
    event.type = type;
    for (int i = 0; i < 5; ++i) event.data.data32[i] = l[i];
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
  }

  std::string AtomName(std::uint32_t atom) {
    xcb_get_atom_name_reply_t* reply =
        xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr);
    if (reply == nullptr) return {};
    std::string name(xcb_get_atom_name_name(reply),
                     static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
    std::free(reply);
    return name;
  }

 private:
  xcb_connection_t* connection_;
};

// Sees the ClientMessages of the watched types after every filter installed
// later, i.e. once those have let them go on. (Qt sends itself some too.)
class LaterFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const std::uint32_t messageType = static_cast<const xcb_client_message_event_t*>(message)->type;
    if (watched.count(messageType) != 0) types.push_back(messageType);
    return false;
  }
  std::set<std::uint32_t> watched;
  std::vector<std::uint32_t> types;
};

struct Call {
  std::uint32_t message;
  std::uint64_t wParam, lParam;
  std::size_t seenLaterBefore;  // what the later filter had seen at the time
  bool operator==(const Call&) const = default;
};

class HandoffTransportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    runtime = new QtRuntime("vel");
    FormDef form;
    form.name = "MainWindow";
    form.caption = kChannel;
    form.rect = {50, 50, 320, 200};
    window = &runtime->LoadStartWindow(form);
    QCoreApplication::instance()->installNativeEventFilter(&later);
    ASSERT_TRUE(
        runtime->SubclassWindow(*window, [](std::uint32_t m, std::uint64_t w, std::uint64_t l) {
          calls.push_back({m, w, l, later.types.size()});
        }));
  }
  static void TearDownTestSuite() {
    QCoreApplication::instance()->removeNativeEventFilter(&later);
    delete runtime;
  }
  void SetUp() override {
    calls.clear();
    later.types.clear();
    later.watched = {runtime->RegisterWindowMessage(kChannel), XCB_ATOM_WM_NAME};
  }

  static std::uint32_t Handle() { return static_cast<std::uint32_t>(window->NativeHandle()); }

  static inline QtRuntime* runtime = nullptr;
  static inline Window* window = nullptr;
  static inline LaterFilter later;
  static inline std::vector<Call> calls;
  OtherClient other;
};

TEST_F(HandoffTransportTest, MessageIdIsTheAtomOfTheLowerCasedGbkName) {
  const std::uint32_t id = runtime->RegisterWindowMessage(kChannel);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(other.AtomName(id), text::Utf8ToGbk("lumora助手 - vel浏览器官方网站 - 当前版本：v1.1"));
  EXPECT_EQ(runtime->RegisterWindowMessage("LUMORA助手 - Vel浏览器官方网站 - 当前版本：V1.1"), id);
  EXPECT_NE(runtime->RegisterWindowMessage("另一个通道"), id);
  EXPECT_EQ(runtime->RegisterWindowMessage(""), 0u);
}

TEST_F(HandoffTransportTest, TheProcedureSeesAHandOffFirstAndQtAfterwards) {
  const std::uint32_t id = runtime->RegisterWindowMessage(kChannel);
  // Descriptor and header address, each split in a low and a high half.
  other.Send(Handle(), id, 32, {0x2A6C7C68u, 0x11223344u, 0x00007FFEu, 0x11u, 0});
  ASSERT_TRUE(WaitUntil([] { return !later.types.empty(); }));
  EXPECT_EQ(calls, (std::vector<Call>{{id, 0x112A6C7C68u, 0x7FFE11223344u, 0}}));
  EXPECT_EQ(later.types, std::vector<std::uint32_t>{id});
}

TEST_F(HandoffTransportTest, OtherClientMessagesReachQtWithoutTheProcedure) {
  const std::uint32_t id = runtime->RegisterWindowMessage(kChannel);
  const std::uint32_t unregistered = XCB_ATOM_WM_NAME;
  other.Send(Handle(), unregistered, 32, {1, 2, 3, 4, 5});
  other.Send(Handle(), id, 8, {1, 2, 3, 4, 5});
  other.Send(Handle(), id, 32, {7, 0, 0, 0, 0});  // the one the procedure sees
  ASSERT_TRUE(WaitUntil([] { return later.types.size() == 3; }));
  EXPECT_EQ(calls, (std::vector<Call>{{id, 7, 0, 2}}));
  EXPECT_EQ(later.types, (std::vector<std::uint32_t>{unregistered, id, id}));
}

TEST_F(HandoffTransportTest, SubclassingWantsAWindowOfThisRuntime) {
  class NotAQtWindow : public Window {
   public:
    std::string Name() const override { return {}; }
    int Id() const override { return 0; }
    std::string Title() const override { return {}; }
    void SetTitle(const std::string&) override {}
    int ClientWidth() const override { return 0; }
    int ClientHeight() const override { return 0; }
    void Maximize() override {}
    void Resize(int, int) override {}
    void Close() override {}
    std::uint64_t NativeHandle() const override { return 0; }
    Control* Find(const std::string&) override { return nullptr; }
    Control* Find(ControlRef) override { return nullptr; }
    ControlRef Clone(const std::string&) override { return {}; }
    void Destroy(ControlRef) override {}
    void PopupMenu(const std::string&) override {}
  } notQt;
  EXPECT_FALSE(runtime->SubclassWindow(notQt, [](std::uint32_t, std::uint64_t, std::uint64_t) {}));
}

TEST_F(HandoffTransportTest, ProcessMemoryIsReadAndWrittenInPlace) {
  std::string text = "http://127.0.0.1/page";
  volatile unsigned char ack = 0;
  const auto address = [](const volatile void* p) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
  };
  const std::unique_ptr<ProcessMemory> memory = runtime->OpenProcess(::getpid());
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->Read(address(text.data()), text.size()), text);
  EXPECT_EQ(memory->Read(address(text.data()), 0), "");
  EXPECT_TRUE(memory->Write(address(&ack), "\x02"));
  EXPECT_EQ(ack, 0x02);
  EXPECT_EQ(memory->Read(0, 16), std::nullopt);
  EXPECT_FALSE(memory->Write(0, "\x02"));
}

TEST_F(HandoffTransportTest, OnlyAnExistingProcessOpens) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  EXPECT_EQ(runtime->OpenProcess(child), nullptr);
  EXPECT_EQ(runtime->OpenProcess(0), nullptr);
  EXPECT_EQ(runtime->OpenProcess(-1), nullptr);
  EXPECT_EQ(runtime->OpenProcess(std::int64_t{INT_MAX} + 1), nullptr);
}

}  // namespace
}  // namespace vel::qt
