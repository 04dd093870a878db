"""The browser control with the real executables: a login cookie that a page
sets survives vel's normal end and a new start, and reaches the disk when vel
ends at once to start the updater; a page's dialog speaks Chinese and names
the page's host."""

import http.server
import os
import sqlite3
import unittest

import vel_e2e as e2e
from test_updater import UPDATE_TEXT, close_window, end_copies

LOGIN_COOKIE = "vel_login=player1"
PAGES = {
    "/alert": "<script>window.onload = function () { alert('你好'); };</script>",
    "/login": "<script>window.onload = function () { fetch('/after-login'); };</script>",
}


def cookie_site():
    """A loopback site: /login sets a cookie for a day, /alert shows an
    alert, every request's Cookie header is noted by path."""
    return e2e.CookieNotingSite(CookieHandler)


class CookieHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with self.server.lock:
            self.server.cookies.append((self.path, self.headers.get("Cookie", "")))
        body = ("<html><head><meta charset='utf-8'><title>ok</title></head><body>%s</body></html>"
                % PAGES.get(self.path, "ok")).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        if self.path == "/login":
            self.send_header("Set-Cookie", LOGIN_COOKIE + "; Max-Age=86400; Path=/")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class PersistentProfileTest(unittest.TestCase):
    def setUp(self):
        self.product, self.site = e2e.product_with_site(self)
        self.pages = cookie_site()
        self.addCleanup(self.pages.stop)

    def run_vel_on(self, path):
        process = self.product.start(self.site.address, [self.pages.address(path)])
        app = e2e.application_of(process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")
        self.assertIsNotNone(e2e.main_window(app), "MainWindow never got its title")
        self.assertTrue(e2e.wait_until(lambda: self.pages.cookies_of(path), 30),
                        "the page was never requested")
        return process

    def end_normally(self, process):
        close_window(process.pid, e2e.WINDOW_TITLE)
        self.assertTrue(e2e.wait_until(lambda: process.poll() is not None, 30),
                        "vel did not end after its window was closed")
        self.assertEqual(process.returncode, 0)

    def test_a_cookie_set_by_a_page_is_sent_after_a_restart(self):
        first = self.run_vel_on("/login")
        self.assertEqual(self.pages.cookies_of("/login"), [""])
        self.end_normally(first)
        data = os.path.join(self.product.home, ".local", "share", "vel")
        self.assertTrue(os.path.isdir(data), "the profile is kept under $XDG_DATA_HOME/vel")

        second = self.run_vel_on("/account")
        self.assertIn(LOGIN_COOKIE, self.pages.cookies_of("/account")[0])
        self.end_normally(second)

    def test_a_cookie_set_while_the_update_question_waits_reaches_the_disk_when_vel_leaves(self):
        # The update question comes after the first page was asked for; its
        # 确定 ends vel on the spot to start the updater.
        self.addCleanup(end_copies, self.product.path("FTP.exe"))
        variant = os.path.join(e2e.SOURCE_DIR, "server", "site_variants", "wg-version3.txt")
        site = e2e.Site(e2e.demo_site_copy(os.path.join(self.product.scratch, "v3")),
                        ["--wg-file", variant])
        self.addCleanup(site.stop)
        process = self.product.start(site.address, [self.pages.address("/login")])
        app = e2e.application_of(process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")
        self.assertTrue(e2e.wait_until(lambda: self.pages.cookies_of("/login"), 30),
                        "the page was never requested")
        question = e2e.wait_until(lambda: next(iter(e2e.find_all(app, "更新提示")), None), 30, 0.1)
        self.assertIsNotNone(question, "no update question")
        # The page has had its answer, cookie and all, once it has asked for more.
        self.assertTrue(e2e.wait_until(lambda: self.pages.cookies_of("/after-login"), 30))
        e2e.press(e2e.find_one(question, "确定", "push button"))
        self.assertTrue(e2e.wait_until(lambda: process.poll() is not None, 30))
        self.assertEqual(process.returncode, 0)
        self.assertIn(["none", "更新提示", UPDATE_TEXT], self.product.dialogs())

        cookies = os.path.join(self.product.home, ".local", "share", "vel", "web", "Cookies")
        self.assertTrue(os.path.exists(cookies), "no cookie file")
        with sqlite3.connect("file:%s?mode=ro" % cookies, uri=True) as db:
            names = [row[0] for row in db.execute("SELECT name FROM cookies")]
        self.assertIn("vel_login", names)


class PageDialogTest(unittest.TestCase):
    def setUp(self):
        self.product, self.site = e2e.product_with_site(self)
        self.pages = cookie_site()
        self.addCleanup(self.pages.stop)

    def test_an_alert_has_a_chinese_title_naming_the_host_and_chinese_buttons(self):
        process = self.product.start(self.site.address, [self.pages.address("/alert")])
        app = e2e.application_of(process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")
        title = "来自 127.0.0.1 的网页消息"
        dialog = e2e.wait_until(lambda: next(iter(e2e.find_all(app, title)), None), 30, 0.1)
        self.assertIsNotNone(dialog, "no dialog titled %r" % title)
        e2e.press(e2e.find_one(dialog, "确定", "push button"))
        self.assertTrue(e2e.wait_until(
            lambda: ["none", title, "你好"] in self.product.dialogs(), 10))
        self.assertIsNone(process.poll())


if __name__ == "__main__":
    unittest.main()
