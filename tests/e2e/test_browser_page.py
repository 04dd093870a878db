"""The browser control with the real executables and pages on loopback: page
fullscreen by a click and Esc, a self-signed https site's warning, a killed
renderer's notice and reload, the page's context menu in Chinese, and the
usual keys driving tabs, the address box, find and zoom (kept across a
restart). Pages tell the test what they see by requesting /report."""

import http.server
import os
import signal
import ssl
import subprocess
import threading
import unittest
import urllib.parse
import datetime
import ipaddress

import pyatspi
from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

import vel_e2e as e2e
from test_updater import close_window

PAGE = """<html><head><meta charset="utf-8"><title>%s</title></head>
<body style="margin:0">%s</body></html>"""

FULLSCREEN_BODY = """<button id="go" style="width:100%;height:100vh"
  onclick="document.documentElement.requestFullscreen()">全屏</button>
<script>
function report() {
  fetch('/report?' + (document.fullscreenElement ? 'full' : 'normal') + '-' +
        window.innerWidth + 'x' + window.innerHeight);
}
document.onfullscreenchange = report;
window.onresize = report;
window.onload = report;
</script>"""

CLICKS_BODY = """<div style="height:100vh"
  onclick="fetch('/report?click-' + event.clientX + '-' + event.clientY)">ok</div>"""

PAGES = {
    "/clicks": ("点击页", CLICKS_BODY),
    "/full": ("全屏页", FULLSCREEN_BODY),
    "/one": ("第一页", "<p>apple pear apple plum apple</p>"),
    "/two": ("第二页", "<p>two</p>"),
}


class PageSite(http.server.ThreadingHTTPServer):
    """Serves PAGES, notes every path requested, and keeps what pages
    report through /report?what."""

    def __init__(self, tls_context=None):
        self.paths = []
        self.reports = []
        self.lock = threading.Lock()
        super().__init__(("127.0.0.1", 0), PageHandler)
        if tls_context is not None:
            self.socket = tls_context.wrap_socket(self.socket, server_side=True)
        self.scheme = "https" if tls_context is not None else "http"
        self.thread = threading.Thread(target=self.serve_forever)
        self.thread.start()

    def address(self, path):
        return "%s://127.0.0.1:%d%s" % (self.scheme, self.server_address[1], path)

    def count(self, path):
        with self.lock:
            return self.paths.count(path)

    def reported(self, what):
        with self.lock:
            return what in self.reports

    def handle_error(self, request, client_address):
        pass  # a browser that refuses the certificate ends the handshake

    def stop(self):
        self.shutdown()
        self.server_close()
        self.thread.join()


class PageHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path, _, query = self.path.partition("?")
        with self.server.lock:
            self.server.paths.append(path)
            if path == "/report":
                self.server.reports.append(urllib.parse.unquote(query))
        title, body = PAGES.get(path, ("安全页", "ok"))
        data = (PAGE % (title, body)).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def keys(*names):
    xdotool("key", "--delay", "150", *names)


def click_at(x, y, button=1):
    xdotool("mousemove", str(x), str(y), "click", str(button))


def page_center(app):
    """The middle of the shown page, in screen coordinates."""

    def find():
        for node in e2e.find_all(app, role="document web"):
            # The page itself has no extents on the bus; the view holding it has.
            holder = node.parent
            if holder is not None and e2e.is_showing(holder):
                extents = holder.queryComponent().getExtents(0)
                if extents.width > 0 and extents.height > 0:
                    return extents.x + extents.width // 2, extents.y + extents.height // 2
        return None

    return e2e.wait_until(find, 20, 0.1)


class PopupWatch:
    """Popup menus shown from now on, heard on the accessibility bus."""

    def __init__(self):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.menus = []
        pyatspi.Registry.registerEventListener(self.heard, "object:state-changed:showing")

    def heard(self, event):
        try:
            if event.detail1 and event.source.getRoleName() == "popup menu":
                self.menus.append(event.source)
        except Exception:
            pass

    def items(self):
        """The item names of the last menu shown, once there is one."""
        while self.context.iteration(False):
            pass
        if not self.menus:
            return None
        menu = self.menus[-1]
        return [menu.getChildAtIndex(i).name for i in range(menu.childCount)]

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.heard, "object:state-changed:showing")


def descendant_pids(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def renderer_pids(pid):
    renderers = []
    for child in descendant_pids(pid):
        try:
            with open("/proc/%d/cmdline" % child, "rb") as cmdline:
                if b"--type=renderer" in cmdline.read():
                    renderers.append(child)
        except OSError:
            continue
    return renderers


def self_signed_context(folder):
    key, cert = os.path.join(folder, "site.key"), os.path.join(folder, "site.crt")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", cert],
                   check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


class TestAuthority:
    """A certificate authority of the test's own, trusted in the NSS store of
    the product's home (where the engine looks for trusted roots), and
    certificates it signs for loopback."""

    def __init__(self, home, folder):
        self.folder = folder
        self.key = ec.generate_private_key(ec.SECP256R1())
        name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "vel test authority")])
        now = datetime.datetime.now(datetime.timezone.utc)
        self.name = name
        self.cert = (x509.CertificateBuilder().subject_name(name).issuer_name(name)
                     .public_key(self.key.public_key()).serial_number(x509.random_serial_number())
                     .not_valid_before(now - datetime.timedelta(days=1))
                     .not_valid_after(now + datetime.timedelta(days=30))
                     .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
                     .add_extension(x509.KeyUsage(False, False, False, False, False, True, True,
                                                  False, False), critical=True)
                     .sign(self.key, hashes.SHA256()))
        ca_file = self.write("authority.pem", self.cert.public_bytes(serialization.Encoding.PEM))
        store = "sql:" + os.path.join(home, ".pki", "nssdb")
        os.makedirs(os.path.join(home, ".pki", "nssdb"))
        subprocess.run(["certutil", "-N", "-d", store, "--empty-password"], check=True,
                       capture_output=True)
        subprocess.run(["certutil", "-A", "-d", store, "-n", "vel test authority", "-t", "C,,",
                        "-i", ca_file], check=True, capture_output=True)

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as file:
            file.write(data)
        return path

    def server_context(self, name, valid_from_days, valid_days, san):
        """A TLS context with a certificate valid from `valid_from_days`
        (negative: in the past) for `valid_days`, naming `san`."""
        key = ec.generate_private_key(ec.SECP256R1())
        start = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(
            days=valid_from_days)
        cert = (x509.CertificateBuilder()
                .subject_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, name)]))
                .issuer_name(self.name).public_key(key.public_key())
                .serial_number(x509.random_serial_number())
                .not_valid_before(start).not_valid_after(start + datetime.timedelta(days=valid_days))
                .add_extension(x509.SubjectAlternativeName([san]), critical=False)
                .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]),
                               critical=False)
                .sign(self.key, hashes.SHA256()))
        cert_file = self.write(name + ".pem", cert.public_bytes(serialization.Encoding.PEM))
        key_file = self.write(name + ".key", key.private_bytes(
            serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
            serialization.NoEncryption()))
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert_file, key_file)
        return context


class BrowserPageTest(unittest.TestCase):
    def setUp(self):
        self.product, self.site = e2e.product_with_site(self)
        self.pages = PageSite()
        self.addCleanup(self.pages.stop)

    def start(self, address, **env):
        process = self.product.start(self.site.address, [address], **env)
        app = e2e.application_of(process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")
        self.assertIsNotNone(e2e.main_window(app), "MainWindow never got its title")
        return process, app

    def label_shown(self, app, text, timeout=20):
        return e2e.wait_until(
            lambda: any(e2e.is_showing(node) for node in e2e.find_all(app, text, "label")),
            timeout, 0.1)

    def address_text(self, app):
        return e2e.text_of(e2e.find_one(app, "编辑框_网址", "text"))

    def showing_tabs(self, app):
        return [node.name for node in e2e.find_all(app, role="page tab")]

    def end_normally(self, process):
        close_window(process.pid, e2e.WINDOW_TITLE)
        self.assertTrue(e2e.wait_until(lambda: process.poll() is not None, 30),
                        "vel did not end after its window was closed")
        self.assertEqual(process.returncode, 0)

    def test_a_click_that_asks_for_fullscreen_fills_the_screen_and_esc_restores(self):
        process, app = self.start(self.pages.address("/full"))
        self.assertTrue(e2e.wait_until(
            lambda: any(r.startswith("normal-") for r in self.pages.reports), 30))
        x, y = page_center(app)
        # The first clicks may come before the page takes them.
        self.assertTrue(e2e.wait_until(
            lambda: click_at(x, y) or self.pages.reported("full-1280x800"), 20, 0.5),
            "the page never filled the 1280x800 screen: %s" % self.pages.reports)
        keys("Escape")
        self.assertTrue(e2e.wait_until(lambda: self.pages.reports[-1].startswith("normal-"), 20),
                        self.pages.reports)
        self.assertNotEqual(self.pages.reports[-1], "normal-1280x800")
        self.assertIsNone(process.poll())

    def test_a_killed_renderer_leaves_a_notice_and_reload_brings_the_page_back(self):
        process, app = self.start(self.pages.address("/one"))
        self.assertTrue(e2e.wait_until(lambda: self.pages.count("/one") == 1, 30))
        renderers = e2e.wait_until(lambda: renderer_pids(process.pid), 20, 0.1)
        self.assertTrue(renderers, "no renderer process under vel")
        for pid in renderers:
            os.kill(pid, signal.SIGKILL)
        self.assertTrue(self.label_shown(app, "此页面已崩溃"), "no notice in the tab")
        self.assertIsNone(process.poll(), "vel ended with its renderer")
        e2e.press(e2e.find_one(app, "重新加载", "push button"))
        self.assertTrue(e2e.wait_until(lambda: self.pages.count("/one") == 2, 30))
        self.assertTrue(e2e.wait_until(
            lambda: not any(e2e.is_showing(n) for n in e2e.find_all(app, "此页面已崩溃", "label")),
            20, 0.1))
        self.assertIsNone(process.poll())

    def test_the_pages_context_menu_is_chinese(self):
        process, app = self.start(self.pages.address("/one"))
        self.assertTrue(e2e.wait_until(lambda: self.pages.count("/one") == 1, 30))
        x, y = page_center(app)
        # A popup menu is no child of the application on the bus: it is
        # found by the event of its showing.
        popups = PopupWatch()
        self.addCleanup(popups.close)
        click_at(x, y, 3)
        items = e2e.wait_until(popups.items, 20, 0.1)
        keys("Escape")
        for item in ("后退", "前进", "重新加载", "保存页面", "查看页面源代码"):
            self.assertIn(item, items)
        self.assertIsNone(process.poll())

    def test_the_usual_keys_drive_tabs_the_address_box_find_and_zoom(self):
        first = self.pages.address("/one")
        process, app = self.start(first)
        self.assertTrue(e2e.wait_until(lambda: self.pages.count("/one") == 1, 30))
        click_at(*page_center(app))

        keys("ctrl+t")
        self.assertTrue(e2e.wait_until(lambda: len(self.showing_tabs(app)) == 2, 20))
        self.assertTrue(e2e.wait_until(lambda: self.address_text(app) == "about:blank", 20))
        keys("ctrl+Tab")
        self.assertTrue(e2e.wait_until(lambda: self.address_text(app) == first, 20),
                        "the address box shows the shown tab's address")
        keys("ctrl+2", "ctrl+w")
        self.assertTrue(e2e.wait_until(lambda: len(self.showing_tabs(app)) == 1, 20))
        self.assertTrue(e2e.wait_until(lambda: self.address_text(app) == first, 20))

        keys("F5")
        self.assertTrue(e2e.wait_until(lambda: self.pages.count("/one") == 2, 20), "F5 reloads")

        keys("ctrl+f")
        xdotool("type", "--delay", "50", "apple")
        self.assertTrue(self.label_shown(app, "1/3"), "the find bar counts three matches")
        keys("Return")
        self.assertTrue(self.label_shown(app, "2/3"))
        keys("Escape")

        click_at(*page_center(app))
        keys("ctrl+equal")
        self.assertTrue(self.label_shown(app, "缩放：110%"))
        self.end_normally(process)

        process, app = self.start(first)
        self.assertTrue(self.label_shown(app, "缩放：110%"), "the site's zoom is kept")
        click_at(*page_center(app))
        keys("ctrl+0")
        self.assertTrue(e2e.wait_until(
            lambda: not any(e2e.is_showing(n) for n in e2e.find_all(app, "缩放：110%", "label")),
            20, 0.1))
        self.end_normally(process)


    def test_words_in_the_address_box_open_a_search(self):
        # Pages beyond loopback go to a proxy that refuses them: nothing leaves
        # the machine, and the tab still shows the address it tried.
        process, app = self.start(self.pages.address("/one"),
                                  QTWEBENGINE_CHROMIUM_FLAGS="--proxy-server=http://127.0.0.1:1")
        self.assertTrue(e2e.wait_until(lambda: self.pages.count("/one") == 1, 30))
        box = e2e.find_one(app, "编辑框_网址", "text")
        box.queryEditableText().setTextContents("qq 农场")
        e2e.press(e2e.find_one(app, "跳转", "push button"))
        search = "https://www.baidu.com/s?wd=qq 农场"
        self.assertTrue(e2e.wait_until(
            lambda: urllib.parse.unquote(self.address_text(app)) == search, 30),
            "the address box shows %r" % self.address_text(app))
        self.assertEqual(len(self.showing_tabs(app)), 2, "the search opens in a new tab")

    def test_a_click_in_a_gap_of_the_tool_panel_reaches_the_page(self):
        process, app = self.start(self.pages.address("/clicks"))
        self.assertTrue(e2e.wait_until(lambda: self.pages.count("/clicks") == 1, 30))
        upper = e2e.find_one(app, "偷菜助手", "push button").queryComponent().getExtents(0)
        lower = e2e.find_one(app, "牧场助手", "push button").queryComponent().getExtents(0)
        x = upper.x + upper.width // 2
        y = (upper.y + upper.height + lower.y) // 2
        self.assertGreater(lower.y, upper.y + upper.height + 1, "no gap between the buttons")
        # The first clicks may come before the page takes them.
        self.assertTrue(e2e.wait_until(
            lambda: click_at(x, y) or any(r.startswith("click-") for r in self.pages.reports),
            20, 0.5), "the click between the panel's buttons never reached the page")


class CertificateWarningTest(unittest.TestCase):
    def setUp(self):
        self.product, self.site = e2e.product_with_site(self)
        self.pages = PageSite(self_signed_context(self.product.scratch))
        self.addCleanup(self.pages.stop)

    def warning(self, app):
        return e2e.wait_until(lambda: next(iter(e2e.find_all(app, "安全警告")), None), 30, 0.1)

    def test_a_self_signed_site_is_warned_of_and_only_continuing_shows_it(self):
        address = self.pages.address("/secure")
        process = self.product.start(self.site.address, [address])
        app = e2e.application_of(process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")

        warning = self.warning(app)
        self.assertIsNotNone(warning, "no certificate warning")
        text = " ".join(node.name for node in e2e.find_all(warning, role="label"))
        self.assertIn("证书的颁发者不受信任", text)
        e2e.press(e2e.find_one(warning, "返回", "push button"))
        self.assertTrue(e2e.wait_until(lambda: not e2e.find_all(app, "安全警告"), 20))
        self.assertEqual(self.pages.count("/secure"), 0, "the page was asked for after 返回")

        box = e2e.find_one(app, "编辑框_网址", "text")
        box.queryEditableText().setTextContents(address)
        e2e.press(e2e.find_one(app, "跳转", "push button"))
        warning = self.warning(app)
        self.assertIsNotNone(warning, "no warning on the second visit")
        e2e.press(e2e.find_one(warning, "继续访问（不安全）", "push button"))
        self.assertTrue(e2e.wait_until(lambda: self.pages.count("/secure") >= 1, 30),
                        "the page never came after continuing")
        self.assertTrue(e2e.wait_until(lambda: "安全页" in [n.name for n in e2e.find_all(
            app, role="page tab")], 20))
        self.assertIsNone(process.poll())


class CertificateProblemTest(unittest.TestCase):
    """A certificate from a trusted authority that has expired, or that names
    another host, is warned of with its own problem."""

    def setUp(self):
        self.product, self.site = e2e.product_with_site(self)
        self.authority = TestAuthority(self.product.home, self.product.scratch)

    def test_an_expired_certificate_and_one_for_another_host_are_named_as_such(self):
        loopback = x509.IPAddress(ipaddress.ip_address("127.0.0.1"))
        cases = [
            ("expired", -30, 20, loopback, "证书已过期或尚未生效"),
            ("other-host", -1, 20, x509.DNSName("other.invalid"), "证书上的名称与网站的地址不符"),
        ]
        servers = []
        for name, start, days, san, _ in cases:
            server = PageSite(self.authority.server_context(name, start, days, san))
            self.addCleanup(server.stop)
            servers.append(server)
        process = self.product.start(self.site.address, [servers[0].address("/secure")])
        app = e2e.application_of(process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")
        for (name, _, _, _, problem), server in zip(cases, servers):
            with self.subTest(name):
                if server is not servers[0]:
                    box = e2e.find_one(app, "编辑框_网址", "text")
                    box.queryEditableText().setTextContents(server.address("/secure"))
                    e2e.press(e2e.find_one(app, "跳转", "push button"))
                warning = e2e.wait_until(
                    lambda: next(iter(e2e.find_all(app, "安全警告")), None), 30, 0.1)
                self.assertIsNotNone(warning, "no certificate warning")
                text = " ".join(node.name for node in e2e.find_all(warning, role="label"))
                self.assertIn(problem, text)
                e2e.press(e2e.find_one(warning, "返回", "push button"))
                self.assertTrue(e2e.wait_until(lambda: not e2e.find_all(app, "安全警告"), 20))
                self.assertEqual(server.count("/secure"), 0)
                # The refused page has ended its load before the next address is given.
                box = e2e.find_one(app, "编辑框_网址", "text")
                self.assertTrue(e2e.wait_until(
                    lambda: e2e.text_of(box) == server.address("/secure"), 20))
        self.assertIsNone(process.poll())


if __name__ == "__main__":
    unittest.main()
