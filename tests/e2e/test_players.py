"""Players' features with the real executables: second-account tabs keep
their own logins side by side and across a restart, and go with their data
when deleted."""

import glob
import math
import http.server
import os
import struct
import subprocess
import unittest
import urllib.parse

import vel_e2e as e2e
from test_friends import click_at
from test_updater import close_window

OPENER_PAGE = "<script>window.onload = function () { window.open('/popup'); };</script>"
# A click anywhere on the page starts a looping tone (playing needs a gesture).
SOUND_PAGE = ("<audio id='tone' src='/tone.wav' loop></audio><div style='height:100vh' "
              "onclick=\"document.getElementById('tone').play()\">ok</div>")


def tone_wav(seconds=1, rate=8000, pitch=440):
    """A WAV file of a sine tone, 16-bit mono."""
    samples = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * pitch * n / rate)))
                       for n in range(seconds * rate))
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(samples), b"WAVE", b"fmt ", 16,
                         1, 1, rate, rate * 2, 2, 16, b"data", len(samples))
    return header + samples


def login_site():
    """A loopback site: /login?user=NAME sets the cookie user=NAME, /opener
    opens /popup in a new window, every request's Cookie header is noted by
    path."""
    return e2e.CookieNotingSite(LoginHandler)


class LoginHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        url = urllib.parse.urlparse(self.path)
        with self.server.lock:
            self.server.cookies.append((self.path, self.headers.get("Cookie", "")))
        if url.path == "/tone.wav":
            self.send_body(tone_wav(), "audio/wav")
            return
        content = {"/opener": OPENER_PAGE, "/sound": SOUND_PAGE}.get(url.path, "ok")
        body = ("<html><head><meta charset='utf-8'><title>%s</title></head><body>%s</body></html>"
                % (url.path.strip("/"), content)).encode("utf-8")
        self.send_body(body, "text/html", url)

    def send_body(self, body, content_type, url=None):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        if url is not None and url.path == "/login":
            user = urllib.parse.parse_qs(url.query).get("user", ["?"])[0]
            self.send_header("Set-Cookie", "user=%s; Max-Age=86400; Path=/" % user)
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class AccountTabsTest(unittest.TestCase):
    def setUp(self):
        self.product, self.site = e2e.product_with_site(self)
        self.pages = login_site()
        self.addCleanup(self.pages.stop)
        self.account_folder = os.path.join(self.product.home, ".local", "share", "vel",
                                           "accounts", "小号1")

    def program_log(self):
        with open(os.path.join(self.product.scratch, "program.log"), "rb") as log:
            return log.read().decode("utf-8", "replace")

    def start(self, path, answers):
        process = self.product.start(self.site.address, [self.pages.address(path)],
                                     VEL_DIALOG_ANSWERS=answers)
        app = e2e.application_of(process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")
        self.assertIsNotNone(e2e.main_window(app), "MainWindow never got its title")
        self.cookie_of(path)
        return process, app

    def cookie_of(self, path):
        """The Cookie header of the first request of path, once it came."""
        self.assertTrue(e2e.wait_until(lambda: self.pages.cookies_of(path), 30),
                        "%s was never requested\n%s" % (path, self.program_log()))
        return self.pages.cookies_of(path)[0]

    def go(self, app, path):
        """Types the address into 编辑框_网址 and presses 跳转. A page that
        finishes loading meanwhile writes its own address into the box, as it
        does for a user, so a go that did not reach the site is typed again."""
        box = e2e.find_one(app, "编辑框_网址", "text")
        for _ in range(3):
            box.queryEditableText().setTextContents(self.pages.address(path))
            e2e.press(e2e.find_one(app, "跳转", "push button"))
            if e2e.wait_until(lambda: self.pages.cookies_of(path), 10):
                break
        return self.cookie_of(path)

    def wait_for_home_page(self, app):
        """The home page of a new account tab loaded: its load fills the
        address box, which must not meet an address being typed."""
        box = e2e.find_one(app, "编辑框_网址", "text")
        self.assertTrue(e2e.wait_until(
            lambda: e2e.text_of(box).startswith(self.site.address), 30),
            "the account tab's home page never loaded\n" + self.program_log())

    def keys(self, app, *keys):
        """Keys pressed in MainWindow, after a click on its status bar gave it the focus."""
        click_at(e2e.find_one(app, "状态条"))
        subprocess.run(["xdotool", "key", "--delay", "100", *keys], check=True)

    def manage_accounts(self, app, button):
        """工具 → 小号管理, the row of 小号1 chosen, then the button. The menu is
        opened by a click and its second item chosen with the keyboard, as
        the item's own action would wait for the modal window it opens."""
        click_at(e2e.find_one(app, "工具"))
        subprocess.run(["xdotool", "key", "--delay", "150", "Down", "Down", "Return"], check=True)
        window = e2e.find_one(app, "小号管理", "filler", timeout=20)
        click_at(next(node for node in e2e.find_all(window, "小号1") if node.getRoleName() != "label"))
        e2e.press(e2e.find_one(window, button, "push button"))
        return window

    def end_normally(self, process):
        close_window(process.pid, e2e.WINDOW_TITLE)
        self.assertTrue(e2e.wait_until(lambda: process.poll() is not None, 30),
                        "vel did not end after its window was closed")
        self.assertEqual(process.returncode, 0)

    def test_two_accounts_log_in_side_by_side_keep_it_after_a_restart_and_go_when_deleted(self):
        # The 小号1 question is answered as Enter does: its proposed name.
        process, app = self.start("/login?user=main", "ok")
        self.keys(app, "ctrl+shift+n")
        self.assertTrue(e2e.wait_until(lambda: os.path.isdir(self.account_folder), 20),
                        "no folder for 小号1\n" + self.program_log())
        self.wait_for_home_page(app)
        self.assertEqual(["none", "新建小号标签", "小号名称："], self.product.dialogs()[0])

        # Typed while the 小号1 tab is current: 小号1's cookies, none yet.
        self.assertEqual(self.go(app, "/login?user=alt"), "")
        self.assertEqual(self.go(app, "/alt-check"), "user=alt")
        self.keys(app, "ctrl+1")  # the main tab
        self.assertEqual(self.go(app, "/main-check"), "user=main")
        self.keys(app, "ctrl+2")  # the first 小号1 tab
        self.go(app, "/opener")
        self.assertEqual(self.cookie_of("/popup"), "user=alt")
        # Another program's address opens in the main account, though a
        # 小号1 tab is current.
        handed = subprocess.run(
            [os.path.join(e2e.BIN_DIR, "vel-handoff"), e2e.WINDOW_TITLE,
             self.pages.address("/handed-off")],
            env=self.product.env(self.site.address), capture_output=True, text=True, timeout=30)
        self.assertEqual(handed.returncode, 0, handed.stdout + handed.stderr)
        self.assertEqual(self.cookie_of("/handed-off"), "user=main")
        self.end_normally(process)

        # After a restart: the main account as it was, 小号1 as it was.
        process, app = self.start("/main-again", "ok")
        self.assertEqual(self.pages.cookies_of("/main-again")[0], "user=main")
        self.manage_accounts(app, "打开")
        self.wait_for_home_page(app)
        self.assertEqual(self.go(app, "/alt-again"), "user=alt")

        # 删除 with its confirmation answered 确定: the account's tabs close
        # and its folder goes.
        window = self.manage_accounts(app, "删除")
        self.assertTrue(e2e.wait_until(lambda: not os.path.exists(self.account_folder), 20),
                        "小号1's folder is still there\n%s\n%s"
                        % (self.product.dialogs(), self.program_log()))
        self.assertIn(["warning", "小号管理",
                       "确定要删除小号“小号1”及其全部数据（登录、缓存）吗？它的标签将被关闭。"],
                      self.product.dialogs())
        e2e.press(e2e.find_one(window, "关闭", "push button"))
        self.assertEqual(self.go(app, "/main-last"), "user=main")
        self.end_normally(process)


def shown_windows_of(pid):
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "."],
                           capture_output=True, text=True)
    return set(found.stdout.split())


def png_size(path):
    with open(path, "rb") as picture:
        head = picture.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


class PlayerToolsTest(unittest.TestCase):
    def setUp(self):
        self.product, self.site = e2e.product_with_site(self)
        self.pages = login_site()
        self.addCleanup(self.pages.stop)

    def start(self, path):
        self.process = self.product.start(self.site.address, [self.pages.address(path)])
        app = e2e.application_of(self.process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")
        self.assertIsNotNone(e2e.main_window(app), "MainWindow never got its title")
        self.assertTrue(e2e.wait_until(lambda: self.pages.cookies_of(path), 30))
        return app

    def tab_menu(self, app, caption, *keys):
        """The right button on the tab of that caption, then keys in its menu."""
        tab = e2e.find_one(app, caption, "page tab", timeout=30)
        click_at(tab, button=3)
        subprocess.run(["xdotool", "key", "--delay", "150", *keys], check=True)

    def test_a_screenshot_is_a_png_of_the_tab_in_the_pictures_folder_and_on_the_clipboard(self):
        app = self.start("/shot")
        click_at(e2e.find_one(app, "状态条"))
        subprocess.run(["xdotool", "key", "ctrl+shift+s"], check=True)
        pattern = os.path.join(self.product.home, "Pictures", "截图_*.png")
        self.assertTrue(e2e.wait_until(lambda: glob.glob(pattern), 20), "no screenshot file")
        path = glob.glob(pattern)[0]
        self.assertRegex(os.path.basename(path), r"^截图_\d{8}_\d{6}\.png$")
        pages = [node for node in e2e.find_all(app, "WebBrowser1") if e2e.is_showing(node)]
        self.assertEqual(len(pages), 1)
        extents = pages[0].queryComponent().getExtents(0)
        self.assertEqual(png_size(path), (extents.width, extents.height))
        self.assertTrue(e2e.find_all(app, "截图已保存：" + path), "the status bar names the file")
        targets = subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"],
                                 capture_output=True, text=True, timeout=10).stdout.split()
        self.assertIn("image/png", targets)

    def test_a_tab_set_to_ten_seconds_reloads_until_set_off(self):
        app = self.start("/tick")
        # 静音此标签, 取消静音, 定时刷新…; then the first choice, 10秒.
        self.tab_menu(app, "tick", "Down", "Down", "Down", "Return")
        subprocess.run(["xdotool", "key", "--delay", "150", "Down", "Return"], check=True)
        self.assertTrue(e2e.wait_until(lambda: len(self.pages.cookies_of("/tick")) >= 3, 40),
                        "the tab did not reload twice")
        # The last choice, 关闭.
        self.tab_menu(app, "tick", "Down", "Down", "Down", "Return")
        subprocess.run(["xdotool", "key", "--delay", "150", "Up", "Return"], check=True)
        seen = len(self.pages.cookies_of("/tick"))
        # A reload may have been under way; longer than the interval, none follows.
        self.assertFalse(e2e.wait_until(lambda: len(self.pages.cookies_of("/tick")) > seen + 1, 15),
                         "the tab went on reloading after 关闭")

    def test_a_sounding_tab_is_muted_and_unmuted_by_the_tab_menu(self):
        app = self.start("/sound")
        pages = [node for node in e2e.find_all(app, "WebBrowser1") if e2e.is_showing(node)]
        click_at(pages[0])
        # The tab's spoken name follows the engine's report of the page.
        e2e.find_one(app, "sound（正在播放声音）", "page tab", timeout=30)
        self.tab_menu(app, "sound（正在播放声音）", "Down", "Return")  # 静音此标签
        e2e.find_one(app, "sound（已静音）", "page tab", timeout=30)
        self.tab_menu(app, "sound（已静音）", "Down", "Down", "Return")  # 取消静音
        e2e.find_one(app, "sound（正在播放声音）", "page tab", timeout=30)

    def test_the_boss_key_hides_every_window_and_mutes_then_brings_them_back(self):
        app = self.start("/sound")
        pages = [node for node in e2e.find_all(app, "WebBrowser1") if e2e.is_showing(node)]
        click_at(pages[0])
        e2e.find_one(app, "sound（正在播放声音）", "page tab", timeout=30)
        shown = shown_windows_of(self.process.pid)
        e2e.press(e2e.find_one(app, "日历", "push button"))
        self.assertTrue(e2e.wait_until(lambda: len(shown_windows_of(self.process.pid)) > len(shown), 20),
                        "the calendar did not open")
        with_tool = shown_windows_of(self.process.pid)
        subprocess.run(["xdotool", "key", "ctrl+alt+z"], check=True)
        self.assertTrue(e2e.wait_until(lambda: not shown_windows_of(self.process.pid), 20),
                        "windows still shown: %s" % shown_windows_of(self.process.pid))
        e2e.find_one(app, "sound（已静音）", "page tab", timeout=20)
        subprocess.run(["xdotool", "key", "ctrl+alt+z"], check=True)
        self.assertTrue(e2e.wait_until(lambda: shown_windows_of(self.process.pid) == with_tool, 20),
                        "not every window came back")
        e2e.find_one(app, "sound（正在播放声音）", "page tab", timeout=20)
        self.assertIsNone(self.process.poll())


if __name__ == "__main__":
    unittest.main()
