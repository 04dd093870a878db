"""The browser control with the real executables: a login cookie that a page
sets survives vel's normal end and a new start; a page's dialog speaks
Chinese and names the page's host."""

import http.server
import os
import threading
import unittest

import vel_e2e as e2e
from test_updater import close_window

LOGIN_COOKIE = "vel_login=player1"
PAGES = {
    "/alert": "<script>window.onload = function () { alert('你好'); };</script>",
}


class CookieSite(http.server.ThreadingHTTPServer):
    """A loopback site: /login sets a cookie for a day, /alert shows an
    alert, every request's Cookie header is noted by path."""

    def __init__(self):
        self.cookies = []
        self.lock = threading.Lock()
        super().__init__(("127.0.0.1", 0), CookieHandler)
        self.thread = threading.Thread(target=self.serve_forever)
        self.thread.start()

    def address(self, path):
        return "http://127.0.0.1:%d%s" % (self.server_address[1], path)

    def cookies_of(self, path):
        with self.lock:
            return [cookie for seen, cookie in self.cookies if seen == path]

    def stop(self):
        self.shutdown()
        self.server_close()
        self.thread.join()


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
        self.product = e2e.Product()
        self.addCleanup(self.product.close)
        self.site = e2e.Site(e2e.demo_site_copy(self.product.scratch))
        self.addCleanup(self.site.stop)
        self.pages = CookieSite()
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


class PageDialogTest(unittest.TestCase):
    def setUp(self):
        self.product = e2e.Product()
        self.addCleanup(self.product.close)
        self.site = e2e.Site(e2e.demo_site_copy(self.product.scratch))
        self.addCleanup(self.site.stop)
        self.pages = CookieSite()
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
