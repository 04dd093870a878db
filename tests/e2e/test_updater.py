"""The updater FTP.exe with the real executables: the site publishes a build
of the main program at /wg/vel.exe (a small script that notes that it ran),
the updater downloads it, installs it as Lumora浏览器.exe and starts it; a
fault in the download or the install leaves the installed program as it was,
and a failed download ends with the failure message and the installed
program started again.
Message boxes are answered through VEL_DIALOG_ANSWERS or pressed over the
accessibility bus."""

import ctypes
import glob
import http.server
import os
import resource
import shutil
import signal
import stat
import subprocess
import threading
import unittest

import vel_e2e as e2e

UPDATER = "FTP.exe"
UPDATE_TEXT = "Lumora助手vel浏览器有新版本，更新后能获得更多体验与功能"
DOWNLOAD_DONE = ["information", "提示", "下载完成"]
UPDATE_FAILED = ["none", "FTP", "更新失败，点击FTP.exe尝试！或到127.0.0.1重新下载"]
# The published build: it notes in $VEL_UPDATER_MARK the path it was started as.
PUBLISHED_BUILD = b'#!/bin/sh\necho "$0" >>"$VEL_UPDATER_MARK"\n'
# An installed main program that notes its start the same way.
INSTALLED_BUILD = b'#!/bin/sh\n# the installed main program\necho "$0" >>"$VEL_UPDATER_MARK"\n'


def read_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def write_bytes(path, data):
    with open(path, "wb") as file:
        file.write(data)


def limit_file_size(size):
    """In a child before it runs the program: files may not grow beyond
    size, as on a disk that fills up (a write past it fails with EFBIG)."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))


def parts_of_downloads(folder):
    return glob.glob(os.path.join(folder, "vel.exe.part-*"))


def running_copies(program_path):
    """Processes whose executable is this file (started detached, so no child of ours)."""
    pids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink("/proc/%s/exe" % entry) == program_path:
                    pids.append(int(entry))
            except OSError:
                continue
    return pids


def end_copies(program_path):
    for pid in running_copies(program_path):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


# ---- Closing a window as the window manager would ----------------------------------

class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def _x11():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


_held_display = None


def setUpModule():
    """Holds a connection to the X server while the tests run: the server
    resets whenever its last client leaves (the accessibility bus's launcher
    looks in and leaves), and a program that connects during a reset fails."""
    global _held_display
    _held_display = e2e.wait_until(lambda: _x11().XOpenDisplay(None), 20, 0.1)
    if not _held_display:
        raise AssertionError("the X display does not answer")


def tearDownModule():
    if _held_display:
        _x11().XCloseDisplay(_held_display)


def close_window(pid, title):
    """Sends WM_DELETE_WINDOW to the process's window of that title: the
    close button of a window manager, which Xvfb does not have."""
    found = subprocess.run(["xdotool", "search", "--all", "--pid", str(pid), "--name", title],
                           capture_output=True, text=True).stdout.split()
    if not found:
        raise AssertionError("no window %r of process %d" % (title, pid))
    x11 = _x11()
    display = x11.XOpenDisplay(None)
    try:
        for window in found:
            event = _XEvent()
            event.xclient.type = 33  # ClientMessage
            event.xclient.window = int(window)
            event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.xclient.format = 32
            event.xclient.l[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


# ---- A site that fails on purpose ----------------------------------------------------

class FaultySite:
    """Serves /wg/vel.exe badly on a loopback port: an error status, a body
    cut short, half a body and then nothing until released, or no answer at
    all until released."""

    BODY = b"\x7fELF" + bytes(99996)

    def __init__(self, mode):
        self.mode = mode
        self.release = threading.Event()
        self.answered = threading.Event()
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                site.serve(self)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.address = "http://127.0.0.1:%d" % self.server.server_address[1]

    def serve(self, request):
        half = self.BODY[:len(self.BODY) // 2]
        if self.mode == "silent":
            self.answered.set()
            self.release.wait(60)
        elif self.mode in ("404", "500"):
            request.send_response(int(self.mode))
            request.send_header("Content-Length", "9")
            request.end_headers()
            request.wfile.write(b"<p>no</p>")
        else:
            request.send_response(200)
            if self.mode != "stall, no length":
                request.send_header("Content-Length", str(len(self.BODY)))
            request.end_headers()
            request.wfile.write(half)
            request.wfile.flush()
            if self.mode != "cut short":
                self.answered.set()
                self.release.wait(60)
        request.close_connection = True
        self.answered.set()

    def stop(self):
        self.release.set()
        self.server.shutdown()
        self.server.server_close()


# ---- Tests -------------------------------------------------------------------------------

class UpdaterTestCase(unittest.TestCase):
    def setUp(self):
        self.product = e2e.Product()
        self.addCleanup(self.product.close)
        self.addCleanup(end_copies, self.product.path(UPDATER))
        self.old_program = read_bytes(self.product.path(e2e.MAIN_PROGRAM))
        self.mark = os.path.join(self.product.scratch, "started.txt")
        self.published = os.path.join(self.product.scratch, "published-vel.exe")
        write_bytes(self.published, PUBLISHED_BUILD)

    def start_site(self, *args):
        site = e2e.Site(e2e.demo_site_copy(self.product.scratch),
                        ["--registration-port", "0", "--vel-exe", self.published,
                         "--data", os.path.join(self.product.scratch, "site-data"), *args])
        self.addCleanup(site.stop)
        return site

    def start_updater(self, site_address, answers=None, preexec_fn=None):
        extra = {"VEL_UPDATER_MARK": self.mark}
        if answers is not None:
            extra["VEL_DIALOG_ANSWERS"] = answers
        return self.product.start(site_address, program=UPDATER, preexec_fn=preexec_fn, **extra)

    def started_programs(self):
        if not os.path.exists(self.mark):
            return []
        with open(self.mark) as mark:
            return mark.read().split()

    def assert_published_build_installed(self):
        """Once the updater has ended."""
        installed = self.product.path(e2e.MAIN_PROGRAM)
        self.assertTrue(e2e.wait_until(lambda: self.started_programs(), 20),
                        "the installed build started")
        self.assertEqual(self.started_programs(), [installed])
        self.assertEqual(read_bytes(installed), PUBLISHED_BUILD)
        self.assertTrue(os.stat(installed).st_mode & stat.S_IXUSR)
        self.assertEqual(set(os.listdir(self.product.dir)) - {"wg.ini"},
                         {UPDATER, "corert.fnr", e2e.MAIN_PROGRAM},
                         "vel.exe was moved into place, and the previous program is gone")

    def assert_old_program_kept(self):
        self.assertEqual(read_bytes(self.product.path(e2e.MAIN_PROGRAM)), self.old_program)
        self.assertFalse(os.path.exists(self.product.path("vel.exe")))
        self.assertEqual(self.started_programs(), [])


class UpdateTest(UpdaterTestCase):
    def test_the_browser_starts_the_updater_which_installs_and_starts_the_published_build(self):
        variant = os.path.join(e2e.SOURCE_DIR, "server", "site_variants", "wg-version3.txt")
        site = self.start_site("--wg-file", variant)
        browser = self.product.start(site.address, ["about:blank"], VEL_DIALOG_ANSWERS="ok,ok",
                                     VEL_UPDATER_MARK=self.mark)
        self.assertEqual(browser.wait(timeout=60), 0)
        self.assertTrue(e2e.wait_until(lambda: self.started_programs(), 30),
                        "the updater started the installed build")
        updater = self.product.path(UPDATER)
        self.assertTrue(e2e.wait_until(lambda: not running_copies(updater), 20),
                        "the updater ended")
        self.assert_published_build_installed()
        self.assertEqual(self.product.dialogs(), [["none", "更新提示", UPDATE_TEXT], DOWNLOAD_DONE])
        self.assertTrue(any("GET /wg/vel.exe 200" in line for line in site.requests()))

    def test_started_by_hand_it_installs_whatever_the_site_serves(self):
        site = self.start_site()
        updater = self.start_updater(site.address, "ok")
        self.assertEqual(updater.wait(timeout=60), 0)
        self.assert_published_build_installed()
        self.assertEqual(self.product.dialogs(), [DOWNLOAD_DONE])

    def test_a_build_that_does_not_start_gives_way_to_the_previous_program(self):
        write_bytes(self.published, b"#!/no/such/interpreter\n")
        site = self.start_site()
        updater = self.start_updater(site.address, "ok,ok")
        self.assertEqual(updater.wait(timeout=60), 0)
        self.assertEqual(self.product.dialogs(), [DOWNLOAD_DONE, UPDATE_FAILED])
        self.assert_old_program_kept()
        self.assertTrue(os.stat(self.product.path(e2e.MAIN_PROGRAM)).st_mode & stat.S_IXUSR)


class RefusedInstallTest(UpdaterTestCase):
    """The download completes, but what it brought is not installed."""

    def test_an_empty_file_or_one_that_is_not_a_program_ends_with_the_failure_message(self):
        site = self.start_site()  # reads the published file at each request
        for name, published in (("empty", b""), ("a web page", b"<html><body>new</body></html>")):
            with self.subTest(name):
                write_bytes(self.published, published)
                open(self.product.dialog_log, "w").close()
                updater = self.start_updater(site.address, "ok,ok")
                self.assertEqual(updater.wait(timeout=60), 0)
                self.assertEqual(self.product.dialogs(), [DOWNLOAD_DONE, UPDATE_FAILED])
                self.assert_old_program_kept()

    def test_a_directory_made_read_only_before_the_install_keeps_the_old_program(self):
        site = self.start_site()
        updater = self.start_updater(site.address)
        app = e2e.application_of(updater)
        self.assertTrue(e2e.wait_until(lambda: self.product.dialogs() == [DOWNLOAD_DONE], 30))
        if not self.make_unchangeable(self.product.dir):
            self.skipTest("root may change this file system's directories whatever their mode")
        e2e.press(e2e.find_one(app, "确定", "push button"))
        self.assertTrue(e2e.wait_until(
            lambda: self.product.dialogs() == [DOWNLOAD_DONE, UPDATE_FAILED], 30))
        e2e.press(e2e.find_one(app, "确定", "push button"))
        self.assertEqual(updater.wait(timeout=30), 0)
        self.assertEqual(read_bytes(self.product.path(e2e.MAIN_PROGRAM)), self.old_program)
        self.assertEqual(read_bytes(self.product.path("vel.exe")), PUBLISHED_BUILD,
                         "the download stays where it could not be moved")
        self.assertEqual(self.started_programs(), [])

    def make_unchangeable(self, folder):
        """Write permission taken away, or for root, whom permission bits do
        not stop, the immutable attribute."""
        if os.geteuid() != 0:
            os.chmod(folder, 0o555)
            self.addCleanup(os.chmod, folder, 0o755)
            return True
        if subprocess.run(["chattr", "+i", folder], capture_output=True).returncode != 0:
            return False
        self.addCleanup(subprocess.run, ["chattr", "-i", folder])
        return True


class FaultyDownloadTest(UpdaterTestCase):
    """The download fails: while the updater waits, the installed program is
    untouched; once the failure is known the user is told and gets the
    installed program back."""

    def start_faulty(self, mode):
        site = FaultySite(mode)
        self.addCleanup(site.stop)
        updater = self.start_updater(site.address)
        app = e2e.application_of(updater)
        self.assertIsNotNone(app)
        self.assertTrue(site.answered.wait(30), "the updater asked for /wg/vel.exe")
        return site, updater, app

    def bar(self, app):
        return e2e.find_one(app, None, "progress bar").queryValue().currentValue

    def close_and_check(self, updater):
        close_window(updater.pid, "vel软件更新")
        self.assertEqual(updater.wait(timeout=30), 0)
        self.assertEqual(self.product.dialogs(), [])
        self.assert_old_program_kept()
        self.assertEqual(parts_of_downloads(self.product.dir), [],
                         "closing the window removed the partial download")

    def install_stand_in(self):
        """An installed main program that notes its start."""
        write_bytes(self.product.path(e2e.MAIN_PROGRAM), INSTALLED_BUILD)
        os.chmod(self.product.path(e2e.MAIN_PROGRAM), 0o755)
        self.old_program = INSTALLED_BUILD

    def assert_failure_told_and_installed_program_back(self, updater):
        self.assertEqual(updater.wait(timeout=60), 0)
        self.assertEqual(self.product.dialogs(), [UPDATE_FAILED])
        installed = self.product.path(e2e.MAIN_PROGRAM)
        self.assertTrue(e2e.wait_until(lambda: self.started_programs(), 20),
                        "the installed program started again")
        self.assertEqual(self.started_programs(), [installed])
        self.assertEqual(read_bytes(installed), INSTALLED_BUILD)
        self.assertFalse(os.path.exists(self.product.path("vel.exe")))
        self.assertEqual(parts_of_downloads(self.product.dir), [])

    def test_error_statuses_a_body_cut_short_and_no_site_end_with_the_installed_program(self):
        # An old download left beside the program is deleted before anything else.
        self.install_stand_in()
        for mode in ("404", "500", "cut short", "refused"):
            with self.subTest(mode):
                open(self.product.dialog_log, "w").close()
                if os.path.exists(self.mark):
                    os.remove(self.mark)
                write_bytes(self.product.path("vel.exe"), b"\x7fELF half of an old download")
                site = FaultySite(mode)
                if mode == "refused":
                    site.stop()  # nothing listens there any more
                updater = self.start_updater(site.address, "ok")
                self.assert_failure_told_and_installed_program_back(updater)
                site.stop()

    def test_a_site_that_says_nothing_ends_after_the_stall_time_out(self):
        self.install_stand_in()
        site = FaultySite("silent")
        self.addCleanup(site.stop)
        updater = self.start_updater(site.address, "ok")
        self.assertTrue(site.answered.wait(30), "the updater asked for /wg/vel.exe")
        self.assertIsNone(updater.poll(), "the updater waits while the stall lasts")
        self.assertEqual(self.product.dialogs(), [])
        self.assert_failure_told_and_installed_program_back(updater)

    def test_the_bar_reads_zero_until_the_total_is_known_and_a_stall_waits(self):
        site, updater, app = self.start_faulty("stall, no length")
        self.assertTrue(e2e.wait_until(self.half_received, 20))
        # No total comes in this download: the bar stays at 0 over more than
        # one tick of the once-a-second timer.
        self.assertFalse(e2e.wait_until(lambda: self.bar(app) != 0, 2.5))
        self.close_and_check(updater)

        site, updater, app = self.start_faulty("stall")
        self.assertTrue(e2e.wait_until(lambda: self.bar(app) == 50, 20),
                        "half of the announced total")
        self.assertIsNone(updater.poll())
        self.close_and_check(updater)

    def test_an_updater_killed_in_the_middle_leaves_the_old_program(self):
        site, updater, app = self.start_faulty("stall")
        self.assertTrue(e2e.wait_until(self.half_received, 20))
        updater.kill()
        updater.wait(timeout=10)
        self.assert_old_program_kept()
        self.assertEqual(len(parts_of_downloads(self.product.dir)), 1,
                         "the killed download's file")
        # The next run removes it and installs as usual.
        updater = self.start_updater(self.start_site().address, "ok")
        self.assertEqual(updater.wait(timeout=60), 0)
        self.assert_published_build_installed()

    def test_a_disk_that_fills_up_during_the_download_ends_with_the_installed_program(self):
        self.install_stand_in()
        write_bytes(self.published, PUBLISHED_BUILD + b"#" * (2 << 20))
        updater = self.start_updater(self.start_site().address, "ok",
                                     preexec_fn=lambda: limit_file_size(1 << 20))
        self.assert_failure_told_and_installed_program_back(updater)

    def half_received(self):
        parts = parts_of_downloads(self.product.dir)
        return bool(parts) and os.path.getsize(parts[0]) == len(FaultySite.BODY) // 2


if __name__ == "__main__":
    unittest.main()
