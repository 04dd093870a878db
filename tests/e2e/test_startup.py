"""The main program started as a user starts it, against the companion site."""

import os
import socket
import subprocess
import threading
import time
import unittest

import vel_e2e as e2e


def write_gbk(path, text):
    with open(path, "wb") as file:
        file.write(text.encode("gbk"))


class StartUpTest(unittest.TestCase):
    def setUp(self):
        self.product = e2e.Product()
        self.site = e2e.Site(e2e.demo_site_copy(self.product.scratch))

    def tearDown(self):
        self.product.close()
        self.site.stop()

    def start(self, *args):
        process = self.product.start(self.site.address, args)
        app = e2e.application_of(process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")
        window = e2e.main_window(app)
        self.assertIsNotNone(window, "MainWindow never got its title")
        return process, app

    def test_opens_one_maximised_titled_window_with_captions_from_the_site(self):
        process, app = self.start("about:blank")
        served = os.path.join(self.site.root, "wg", "wg.txt")
        with open(served, "rb") as file:
            expected = file.read()
        with open(self.product.path("wg.ini"), "rb") as file:
            self.assertEqual(file.read(), expected, "wg.ini is the served file byte for byte")

        captions = {}
        for line in expected.decode("gbk").splitlines():
            if line.startswith("[Q"):
                section = line.strip("[]")
            elif line.startswith("m="):
                captions[section] = line[2:]
        for n in range(2, 9):
            button = e2e.find_one(app, captions["Q%d" % n], "push button")
            self.assertTrue(e2e.is_showing(button))

        window = e2e.main_window(app)
        extents = window.queryComponent().getExtents(0)
        self.assertGreaterEqual(extents.width, 1200, "maximised on the 1280x800 screen")
        tabs = e2e.find_all(app, role="page tab")
        self.assertEqual(len(tabs), 1)
        address = e2e.find_one(app, "编辑框_网址", "text")
        self.assertTrue(e2e.wait_until(lambda: e2e.text_of(address) == "about:blank", 20))
        self.assertIsNone(process.poll())

    def test_start_option_hides_the_panel_until_show_is_pressed(self):
        write_gbk(self.product.path("启动配置.ini"), "[配置]\r\n启动=1")
        _, app = self.start("about:blank")
        show = e2e.find_one(app, "显示", "push button")
        panel_button = e2e.find_one(app, "自定义软件", "push button")
        self.assertTrue(e2e.wait_until(lambda: e2e.is_showing(show), 10))
        self.assertFalse(e2e.is_showing(panel_button))
        e2e.press(show)
        self.assertTrue(e2e.wait_until(lambda: e2e.is_showing(panel_button), 10))
        self.assertFalse(e2e.is_showing(show))

    def test_start_option_other_than_one_leaves_the_panel_shown(self):
        for content in ("[配置]\r\n启动=0", "[配置]\r\n启动=隐藏", None):
            with self.subTest(content=content):
                option = self.product.path("启动配置.ini")
                if content is None:
                    if os.path.exists(option):
                        os.remove(option)
                else:
                    write_gbk(option, content)
                process, app = self.start("about:blank")
                panel_button = e2e.find_one(app, "自定义软件", "push button")
                self.assertTrue(e2e.wait_until(lambda: e2e.is_showing(panel_button), 10))
                self.assertFalse(e2e.is_showing(e2e.find_one(app, "显示", "push button")))
                e2e.end_process(process)


class SilentSite:
    """Accepts connections on loopback and never says a word."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.address = "http://127.0.0.1:%d" % self.listener.getsockname()[1]
        self.accepted = []
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._accept_and_say_nothing)
        self._thread.start()

    def _accept_and_say_nothing(self):
        self.listener.settimeout(0.2)
        while not self._stop.is_set():
            try:
                self.accepted.append(self.listener.accept()[0])
            except OSError:
                continue

    def hang_up(self):
        for connection in self.accepted:
            connection.close()

    def stop(self):
        self._stop.set()
        self._thread.join()
        self.hang_up()
        self.listener.close()


def mapped_windows(process):
    """X ids of the process's windows that are mapped."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                           capture_output=True, text=True)
    return found.stdout.split()


def window_name(window_id):
    return subprocess.run(["xdotool", "getwindowname", window_id], capture_output=True,
                          text=True).stdout.strip()


class BadSiteTest(unittest.TestCase):
    """A site that is down, silent or serves nonsense never stops the start."""

    def setUp(self):
        self.product = e2e.Product()

    def tearDown(self):
        self.product.close()

    def start_and_wait_for_window(self, site_address, timeout):
        began = time.monotonic()
        process = self.product.start(site_address, ["about:blank"])
        app = e2e.application_of(process, timeout)
        window = e2e.main_window(app, timeout) if app else None
        return process, window, time.monotonic() - began

    def test_refused_connection_keeps_the_previous_server_file(self):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]  # closed again: nothing listens there
        with open(self.product.path("wg.ini"), "wb") as file:
            file.write(b"[bb]\r\n\xb0\xe6\xb1\xbe\xba\xc5=2\r\n")
        process, window, _ = self.start_and_wait_for_window("http://127.0.0.1:%d" % port, 30)
        self.assertIsNotNone(window)
        with open(self.product.path("wg.ini"), "rb") as file:
            self.assertEqual(file.read(), b"[bb]\r\n\xb0\xe6\xb1\xbe\xba\xc5=2\r\n")
        self.assertIsNone(process.poll())

    def test_silent_site_delays_start_by_the_time_out_only(self):
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(8)
        accepted = []
        stop = threading.Event()

        def accept_and_say_nothing():
            listener.settimeout(0.2)
            while not stop.is_set():
                try:
                    accepted.append(listener.accept()[0])
                except OSError:
                    continue

        thread = threading.Thread(target=accept_and_say_nothing)
        thread.start()
        try:
            address = "http://127.0.0.1:%d" % listener.getsockname()[1]
            process, window, elapsed = self.start_and_wait_for_window(address, 60)
            self.assertIsNotNone(window, "the window appears once the fetch has timed out")
            self.assertTrue(accepted, "the fetch reached the silent site")
            self.assertIsNone(process.poll())
        finally:
            stop.set()
            thread.join()
            for connection in accepted:
                connection.close()
            listener.close()

    def test_window_is_on_screen_while_the_fetch_from_a_silent_site_waits(self):
        silent = SilentSite()
        try:
            process = self.product.start(silent.address, ["about:blank"])
            windows = e2e.wait_until(lambda: mapped_windows(process), 30)
            self.assertTrue(windows, "the window was mapped")
            self.assertTrue(silent.accepted, "the fetch reached the silent site")
            self.assertNotIn(e2e.WINDOW_TITLE, [window_name(w) for w in windows],
                             "the fetch still waits: the title comes in a later step")
            # The site hangs up: the start-up goes on with its next steps.
            silent.hang_up()
            app = e2e.application_of(process)
            self.assertIsNotNone(e2e.main_window(app), "the start-up went on to the title")
            self.assertIsNone(process.poll())
        finally:
            silent.stop()

    def test_odd_server_files_neither_crash_nor_hang(self):
        odd_files = {
            "ten megabytes": b"[Q2]\r\nm=" + b"x" * (10 * 1024 * 1024) + b"\r\n",
            "invalid gbk": b"[Q2]\r\nm=\xff\xfe\x81\r\n[Q3]\r\nm=ok\r\n",
            "utf-8 byte-order mark": b"\xef\xbb\xbf[Q2]\r\nm=" + "偷菜".encode("gbk") + b"\r\n",
        }
        for name, body in odd_files.items():
            with self.subTest(name):
                root = os.path.join(self.product.scratch, "odd-" + name.replace(" ", "-"))
                os.makedirs(os.path.join(root, "wg"))
                with open(os.path.join(root, "wg", "wg.txt"), "wb") as file:
                    file.write(body)
                site = e2e.Site(root)
                try:
                    process, window, _ = self.start_and_wait_for_window(site.address, 60)
                    self.assertIsNotNone(window)
                    with open(self.product.path("wg.ini"), "rb") as file:
                        self.assertEqual(file.read(), body)
                    self.assertIsNone(process.poll())
                    e2e.end_process(process)
                finally:
                    site.stop()


if __name__ == "__main__":
    unittest.main()
