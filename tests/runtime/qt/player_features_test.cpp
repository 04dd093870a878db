// The browser control's players' features with real pages: second accounts
// with their own profiles, mute, timed reload, pictures as PNG files and on
// the clipboard, and the global key on the X server.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <cstdlib>
#include <optional>

#include "runtime/qt/qt_runtime.h"
#include "runtime/qt/widgets/qt_web_browser.h"
#include "runtime/qt/widgets/web_accounts.h"
#include "runtime/qt/widgets/web_profile.h"
#include "tests/runtime/qt/browser_window_form.h"
#include "tests/runtime/qt/event_recorder.h"
#include "tests/runtime/qt/web_test_fixture.h"
#include "tests/support/event_wait.h"

namespace vel::qt::testing {
using vel::testing::DrainEvents;
using vel::testing::WaitUntil;

namespace {

// Fixture that builds a window holding one hidden template browser, records its events, and then
// clones that template once per page a test opens. The runtime's mute and account calls are
// checked against the engine page behind each clone.
class PlayerFeaturesTest : public WebTest {
 protected:
  // The template stays hidden, so only clones that OpenBrowser makes visible show. Every clone
  // reports sound changes into soundEvents_, which the mute test compares before and after muting.
  FormDef Form() {
    ControlDef browser = BrowserControl();
    browser.visible = false;
    browser.events.documentComplete = [] {};
    browser.events.soundChanged = [this] { ++soundEvents_; };
    recorder_.Wrap(rt_, browser);
    return BrowserWindowForm(browser);
  }

  // A shown copy of the template, of that account, on the page.
  ControlRef OpenBrowser(Window& w, const std::string& account, const std::string& path) {
    const ControlRef ref = w.Clone("WebBrowser1");
    w.Find(ref)->SetVisible(true);
    w.Get<WebBrowser>(ref)->SetAccount(account);
    w.Get<WebBrowser>(ref)->Navigate(Url(path));
    // Counts are kept per ref, so loads in earlier clones cannot satisfy this wait. EXPECT rather
    // than ASSERT means the ref is still returned when the wait times out.
    EXPECT_TRUE(WaitUntil([&] { return recorder_.Count(BrowserEvent::DocumentComplete, ref) >= 1; }));
    return ref;
  }

  QWebEnginePage* Page(Window& w, ControlRef ref) {
    return dynamic_cast<WebBrowserControl*>(w.Find(ref))->View()->page();
  }

  // runJavaScript answers asynchronously, so the callback fills answer and WaitUntil keeps events
  // running until it is set. A timeout gives nullopt. An assignment script yields the assigned
  // string, so ASSERT_TRUE on it only checks that the script ran.
  std::optional<QString> RunScript(Window& w, ControlRef ref, const QString& script) {
    std::optional<QString> answer;
    Page(w, ref)->runJavaScript(script, [&answer](const QVariant& value) {
      answer = value.toString();
    });
    if (!WaitUntil([&] { return answer.has_value(); })) return std::nullopt;
    return answer;
  }

  int soundEvents_ = 0;
  EventRecorder recorder_;  // first: the window's handlers use it until the end
  QtRuntime rt_{"vel"};
};

TEST_F(PlayerFeaturesTest, AnAccountsPagesKeepTheirOwnCookiesAndFolders) {
  Window& w = rt_.LoadStartWindow(Form());
  const ControlRef main = OpenBrowser(w, "", "/page1.html");
  const ControlRef second = OpenBrowser(w, "小号甲", "/page1.html");
  EXPECT_EQ(w.Get<WebBrowser>(second)->Account(), "小号甲");
  EXPECT_EQ(Page(w, main)->profile(), &SharedWebProfile());
  EXPECT_EQ(Page(w, second)->profile()->persistentStoragePath(), AccountDataFolder("小号甲"));
  EXPECT_EQ(Page(w, second)->profile()->cachePath(), AccountCacheFolder("小号甲"));
  EXPECT_EQ(Page(w, second)->profile()->httpAcceptLanguage(), QStringLiteral("zh-CN,zh"));

  // Each profile gets a differently valued cookie. New clones on page2 then read it back, which
  // shows the cookie persisted in its own profile and did not leak into the other.
  ASSERT_TRUE(RunScript(w, main, QStringLiteral("document.cookie = 'who=main; max-age=600'")));
  ASSERT_TRUE(RunScript(w, second, QStringLiteral("document.cookie = 'who=second; max-age=600'")));
  const ControlRef mainAgain = OpenBrowser(w, "", "/page2.html");
  const ControlRef secondAgain = OpenBrowser(w, "小号甲", "/page2.html");
  EXPECT_EQ(RunScript(w, mainAgain, QStringLiteral("document.cookie")), QStringLiteral("who=main"));
  EXPECT_EQ(RunScript(w, secondAgain, QStringLiteral("document.cookie")),
            QStringLiteral("who=second"));
  EXPECT_EQ(rt_.WebAccounts(), std::vector<std::string>{"小号甲"});

  // Its data goes only once no page of it is left.
  EXPECT_FALSE(rt_.DeleteWebAccount("小号甲"));
  EXPECT_TRUE(QDir(AccountDataFolder("小号甲")).exists());
  w.Destroy(second);
  w.Destroy(secondAgain);
  EXPECT_TRUE(rt_.DeleteWebAccount("小号甲"));
  // The folders are checked only after pending events have run, so work queued by the delete has
  // taken place.
  DrainEvents();
  EXPECT_FALSE(QDir(AccountDataFolder("小号甲")).exists());
  EXPECT_FALSE(QDir(AccountCacheFolder("小号甲")).exists());
  EXPECT_TRUE(rt_.WebAccounts().empty());
  // Deleting the account leaves the main profile's cookie untouched.
  EXPECT_EQ(RunScript(w, mainAgain, QStringLiteral("document.cookie")), QStringLiteral("who=main"));
}

// Refused names cover empty and dot names, path separators, reserved and control characters,
// leading and trailing spaces, and lengths past the limit. Thirty-three 'x' are refused here while
// thirty-two are accepted below.
TEST_F(PlayerFeaturesTest, NamesThatAreNotOneSafeFolderAreRefusedAndLeaveTheMainProfile) {
  const std::vector<std::string> refused = {
      "", "..", ".", ".hidden", "x.deleting-1", "../外", "a/b", "a\\b", "a..b", "a:b", "a*b", "a?b", "a|b", "a<b", "a\"b",
      "tab\there", " 前有空格", "后有空格 ", std::string(33, 'x'), std::string(33 * 3, '\xe5')};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(rt_.CreateWebAccount(name));
  }
  // Each accepted name is deleted again, so no account is left behind for the later checks.
  for (const std::string& name : std::vector<std::string>{"小号1", "Alt 2", std::string(32, 'x')}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(rt_.CreateWebAccount(name));
    EXPECT_TRUE(rt_.DeleteWebAccount(name));
  }
  Window& w = rt_.LoadStartWindow(Form());
  // An account name the runtime refuses leaves the clone on the shared main profile with an empty
  // Account().
  const ControlRef browser = OpenBrowser(w, "../外", "/page1.html");
  EXPECT_EQ(w.Get<WebBrowser>(browser)->Account(), "");
  EXPECT_EQ(Page(w, browser)->profile(), &SharedWebProfile());
  // This is the place a name escaping the account area would land, two levels above an account
  // folder.
  EXPECT_FALSE(QDir(QDir(AccountDataFolder("x")).filePath("../../外")).exists());
}

TEST_F(PlayerFeaturesTest, MutingReachesTheEngineAndIsReportedAlsoWhenAskedBeforeThePage) {
  Window& w = rt_.LoadStartWindow(Form());
  // Muting is set before the clone is shown or navigated, and the engine page must still come out
  // muted.
  const ControlRef early = w.Clone("WebBrowser1");
  w.Get<WebBrowser>(early)->SetMuted(true);
  w.Find(early)->SetVisible(true);
  w.Get<WebBrowser>(early)->Navigate(Url("/page1.html"));
  EXPECT_TRUE(Page(w, early)->isAudioMuted());

  const ControlRef later = OpenBrowser(w, "", "/page1.html");
  WebBrowser& browser = *w.Get<WebBrowser>(later);
  EXPECT_FALSE(browser.Muted());
  // The count is taken just before muting, so the wait below sees only sound events caused by this
  // SetMuted call.
  const int before = soundEvents_;
  browser.SetMuted(true);
  EXPECT_TRUE(Page(w, later)->isAudioMuted());
  EXPECT_TRUE(browser.Muted());
  EXPECT_TRUE(WaitUntil([&] { return soundEvents_ > before; }));
  browser.SetMuted(false);
  EXPECT_FALSE(Page(w, later)->isAudioMuted());
  EXPECT_FALSE(browser.Audible());
}

TEST_F(PlayerFeaturesTest, ATimedReloadReloadsThePageUntilStopped) {
  Window& w = rt_.LoadStartWindow(Form());
  const ControlRef ref = OpenBrowser(w, "", "/page1.html");
  WebBrowser& browser = *w.Get<WebBrowser>(ref);
  browser.SetReloadInterval(1);
  EXPECT_EQ(browser.ReloadInterval(), 1);
  // Three completed loads mean the first load plus at least two reloads from the timer.
  EXPECT_TRUE(WaitUntil([&] { return recorder_.Count(BrowserEvent::DocumentComplete, ref) >= 3; }));
  browser.SetReloadInterval(0);
  EXPECT_EQ(browser.ReloadInterval(), 0);
  // A negative interval reads back as 0, the same as switching the reload off.
  browser.SetReloadInterval(-5);
  EXPECT_EQ(browser.ReloadInterval(), 0);
}

TEST_F(PlayerFeaturesTest, APictureIsSavedAsAPngOfItsSizeAndPutOnTheClipboard) {
  Window& w = rt_.LoadStartWindow(Form());
  const ControlRef ref = OpenBrowser(w, "", "/page1.html");
  const Picture picture = rt_.CapturePicture(*w.Find(ref));
  ASSERT_EQ(picture.width, 600);
  ASSERT_EQ(picture.height, 400);
  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("截图_20260101_000000.png")).toStdString();
  ASSERT_TRUE(rt_.SavePicturePng(picture, path));
  const QImage saved(QString::fromStdString(path), "PNG");
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), QSize(600, 400));
  // Alpha is masked off before the saved pixel is compared with the picture's own pixel.
  EXPECT_EQ(saved.pixel(10, 10) & 0xFFFFFFu, picture.Pixel(10, 10));

  rt_.CopyPictureToClipboard(picture);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(600, 400));

  // A picture that is not whole writes nothing.
  Picture broken = picture;
  // With one pixel removed, the pixel count no longer matches width times height. The empty
  // Picture on the next lines gives a second incomplete case, and neither case may create the
  // file.
  broken.pixels.pop_back();
  const std::string brokenPath = folder.filePath(QStringLiteral("broken.png")).toStdString();
  EXPECT_FALSE(rt_.SavePicturePng(broken, brokenPath));
  EXPECT_FALSE(rt_.SavePicturePng(Picture{}, brokenPath));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(brokenPath)));
}

// Another X client that grabs a key first.
class OtherXClient {
 public:
  // A separate connection to the X server, so its grabs compete with vel's as another program's
  // would.
  OtherXClient() : connection_(xcb_connect(nullptr, nullptr)) {}
  ~OtherXClient() { xcb_disconnect(connection_); }
  bool Grab(xcb_keycode_t code, std::uint16_t modifiers) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // The grab is made on the root window. xcb_request_check returns an error when another client
    // already holds that key and modifier combination, and Grab reports that case as false.
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_grab_key_checked(connection_, 1, root, modifiers, code,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(error);
    return error == nullptr;
  }
  // The key code of a lower-case letter's key symbol.
  xcb_keycode_t CodeOf(xcb_keysym_t symbol) {
    // The whole mapping is fetched from min_keycode up, with keysyms_per_keycode entries per
    // keycode. For example, with 7 per keycode, a match at index 170 gives min_keycode + 24. A
    // keysym that is not found returns 0.
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* reply = xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    xcb_keycode_t found = 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
    for (int i = 0; i < count * reply->keysyms_per_keycode && found == 0; ++i) {
      if (symbols[i] == symbol) found = static_cast<xcb_keycode_t>(setup->min_keycode + i / reply->keysyms_per_keycode);
    }
    std::free(reply);
    return found;
  }

 private:
  xcb_connection_t* connection_;
};

TEST_F(PlayerFeaturesTest, AGlobalKeyTakenByAnotherProgramIsRefusedAndTheOldOneKept) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs X11";
  // Control plus Mod1, the X modifier set used here for Ctrl+Alt.
  const std::uint16_t ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
  OtherXClient other;
  // The other client takes Ctrl+Alt+Q first, so vel's later request for that combination must
  // fail.
  ASSERT_TRUE(other.Grab(other.CodeOf('q'), ctrlAlt));

  EXPECT_TRUE(rt_.SetGlobalKey('Z', kModifierControl | kModifierAlt, [] {}));
  // The refused Q must not cost vel the Z it already holds, which the grab attempt two lines down
  // confirms.
  EXPECT_FALSE(rt_.SetGlobalKey('Q', kModifierControl | kModifierAlt, [] {}));
  EXPECT_FALSE(rt_.SetGlobalKey(kKeyEnter, kModifierControl, [] {}));
  // Ctrl+Alt+Z is still vel's: the other client cannot have it.
  EXPECT_FALSE(other.Grab(other.CodeOf('z'), ctrlAlt));
  // A new key of vel's own lets the old one go.
  EXPECT_TRUE(rt_.SetGlobalKey('Y', kModifierControl | kModifierAlt, [] {}));
  EXPECT_TRUE(other.Grab(other.CodeOf('z'), ctrlAlt));
}

}  // namespace
}  // namespace vel::qt::testing
