"""Downloads with the real executables: a link with `download` and a response
with an attachment header arrive byte for byte under the names chosen in the
save dialog, the download list says so, and vel still ends normally; one the
server breaks off leaves no file and is told in Chinese, and so does one the
user cancels."""

import http.server
import os
import threading
import unittest

import vel_e2e as e2e
from test_updater import close_window

LINK_BYTES = bytes((i * 131 + 7) % 256 for i in range(150000))
ATTACHED_BYTES = bytes((i * 17 + 3) % 256 for i in range(90000))

# The page clicks its own download link, then waits for the test's word
# before it opens the attachment, so that the two save dialogs come in turn.
START_PAGE = """<html><head><meta charset="utf-8"><title>下载页</title></head><body>
<a id="get" href="/blob" download="链接文件.bin">下载</a>
<script>
document.getElementById('get').click();
function next() {
  fetch('/next').then(function (r) { return r.text(); }).then(function (word) {
    if (word === 'go') location.href = '/attach'; else setTimeout(next, 100);
  });
}
next();
</script></body></html>"""


class DownloadSite(http.server.ThreadingHTTPServer):
    """/start, the page above; /blob, bytes for the link; /next, "go" once
    the test allows it; /attach, bytes with an attachment header whose file
    name is GBK."""

    def __init__(self):
        self.go = threading.Event()
        self.release = threading.Event()
        self.paths = []
        super().__init__(("127.0.0.1", 0), DownloadHandler)
        self.thread = threading.Thread(target=self.serve_forever)
        self.thread.start()

    def address(self, path):
        return "http://127.0.0.1:%d%s" % (self.server_address[1], path)

    def stop(self):
        self.shutdown()
        self.server_close()
        self.thread.join()


class DownloadHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.server.paths.append(self.path)
        headers = {"Content-Type": "application/octet-stream"}
        if self.path == "/start":
            body, headers = START_PAGE.encode("utf-8"), {"Content-Type": "text/html"}
        elif self.path == "/blob":
            body = LINK_BYTES
        elif self.path == "/next":
            body = b"go" if self.server.go.is_set() else b"wait"
            headers = {"Content-Type": "text/plain"}
        elif self.path == "/broken":
            # Promises more than it sends, then closes the connection.
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Disposition", 'attachment; filename="broken.bin"')
            self.send_header("Content-Length", str(len(LINK_BYTES)))
            self.end_headers()
            self.wfile.write(LINK_BYTES[:40000])
            self.close_connection = True
            return
        elif self.path == "/stalled":
            # Sends a part, then nothing until the test lets the handler go.
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Disposition", 'attachment; filename="stalled.bin"')
            self.send_header("Content-Length", str(len(LINK_BYTES)))
            self.end_headers()
            self.wfile.write(LINK_BYTES[:40000])
            self.wfile.flush()
            self.server.release.wait(60)
            self.close_connection = True
            return
        elif self.path == "/attach":
            body = ATTACHED_BYTES
            headers["Content-Disposition"] = (
                b'attachment; filename="' + "附件存档.dat".encode("gbk") + b'"').decode("latin-1")
        else:
            self.send_error(404)
            return
        self.send_response(200)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def read(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as file:
        return file.read()


class DownloadTest(unittest.TestCase):
    def setUp(self):
        self.product, self.site = e2e.product_with_site(self)
        self.pages = DownloadSite()
        self.addCleanup(self.pages.stop)
        self.addCleanup(self.pages.release.set)
        self.folder = os.path.join(self.product.scratch, "下载")
        os.makedirs(self.folder)

    def status_shown(self, app, text):
        return e2e.wait_until(lambda: any(node.name.startswith(text)
                                          for node in e2e.find_all(app, role="label")), 20, 0.2)

    def test_a_download_link_and_an_attachment_arrive_under_the_chosen_names(self):
        link_target = os.path.join(self.folder, "链接.bin")
        attached_target = os.path.join(self.folder, "附件.dat")
        process = self.product.start(self.site.address, [self.pages.address("/start")],
                                     VEL_SAVE_ANSWERS=link_target + "," + attached_target)
        app = e2e.application_of(process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")

        self.assertTrue(e2e.wait_until(lambda: read(link_target) == LINK_BYTES, 30),
                        "the linked file never arrived whole")
        self.assertEqual(os.listdir(self.folder), ["链接.bin"])
        self.assertTrue(self.status_shown(app, "已完成：链接.bin"))

        self.pages.go.set()
        self.assertTrue(e2e.wait_until(lambda: read(attached_target) == ATTACHED_BYTES, 30),
                        "the attached file never arrived whole")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(["链接.bin", "附件.dat"]))
        self.assertTrue(self.status_shown(app, "已完成：附件.dat"))

        close_window(process.pid, e2e.WINDOW_TITLE)
        self.assertTrue(e2e.wait_until(lambda: process.poll() is not None, 30),
                        "vel did not end after its window was closed")
        self.assertEqual(process.returncode, 0)

    def test_a_download_the_server_breaks_off_leaves_no_file_and_says_so(self):
        target = os.path.join(self.folder, "断开.bin")
        process = self.product.start(self.site.address, [self.pages.address("/broken")],
                                     VEL_SAVE_ANSWERS=target, VEL_DIALOG_ANSWERS="ok")
        app = e2e.application_of(process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")
        failed = lambda: [d for d in self.product.dialogs()
                          if d[:2] == ["error", "下载"] and d[2].startswith("下载失败：断开.bin（")]
        self.assertTrue(e2e.wait_until(failed, 30), self.product.dialogs())
        self.assertTrue(self.status_shown(app, "下载失败：断开.bin（"))
        self.assertEqual(os.listdir(self.folder), [])
        self.assertIsNone(process.poll())

    def test_a_download_the_user_cancels_leaves_no_file_and_says_so(self):
        target = os.path.join(self.folder, "取消.bin")
        process = self.product.start(self.site.address, [self.pages.address("/stalled")],
                                     VEL_SAVE_ANSWERS=target)
        app = e2e.application_of(process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")
        e2e.press(e2e.find_one(app, "取消", "push button", timeout=30))
        self.assertTrue(self.status_shown(app, "已取消下载：取消.bin"))
        self.assertTrue(e2e.wait_until(lambda: os.listdir(self.folder) == [], 10),
                        os.listdir(self.folder))
        self.assertIsNone(process.poll())


if __name__ == "__main__":
    unittest.main()
