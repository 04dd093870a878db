"""Helpers for end-to-end tests: the built product in a scratch folder, the
companion site on loopback, and the accessibility bus to find and press
controls the way a user would."""

import http.server
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

import pyatspi

BIN_DIR = os.environ.get("VEL_BIN_DIR", "")
SOURCE_DIR = os.environ.get("VEL_SOURCE_DIR", "")
MAIN_PROGRAM = "Lumora浏览器.exe"
WINDOW_TITLE = "Lumora助手 - VEL浏览器官方网站 - 当前版本：v1.1"


def wait_until(predicate, timeout, interval=0.05):
    """Polls predicate until it gives a true value or timeout seconds pass."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            return value
        time.sleep(interval)


class Site:
    """velsite on a free loopback port, serving root."""

    def __init__(self, root, extra_args=()):
        self.root = root
        self.process = subprocess.Popen(
            [os.path.join(BIN_DIR, "velsite"), "--root", root, "--http-port", "0", *extra_args],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if "listening on" not in line:
            self.stop()
            raise RuntimeError("velsite did not start: " + line)
        self.address = line.strip().split("listening on ")[1].rstrip("/")
        self.port = int(self.address.rsplit(":", 1)[1])

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for stream in (self.process.stdout, self.process.stderr):
            if stream and not stream.closed:
                stream.close()

    def requests(self):
        """Request lines seen so far (reads the log without blocking on the process)."""
        return self._log_lines()

    def _log_lines(self):
        import fcntl
        stream = self.process.stderr
        fd = stream.fileno()
        flags = fcntl.fcntl(fd, fcntl.F_GETFL)
        fcntl.fcntl(fd, fcntl.F_SETFL, flags | os.O_NONBLOCK)
        try:
            chunk = stream.read()
        except (BlockingIOError, TypeError):
            chunk = None
        if chunk:
            self._buffer = getattr(self, "_buffer", "") + chunk
        return getattr(self, "_buffer", "").splitlines()


class CookieNotingSite(http.server.ThreadingHTTPServer):
    """A loopback site of a test's own on a free port, answered by `handler`
    on a thread of its own; the handler notes each request's Cookie header
    by path in `cookies` (under `lock`)."""

    def __init__(self, handler):
        self.cookies = []
        self.lock = threading.Lock()
        super().__init__(("127.0.0.1", 0), handler)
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


def product_with_site(test):
    """A product of its own and the demo site on loopback for one test; both
    end with the test."""
    product = Product()
    test.addCleanup(product.close)
    site = Site(demo_site_copy(product.scratch))
    test.addCleanup(site.stop)
    return product, site


def demo_site_copy(into):
    """A copy of the demo site that a test may change."""
    root = os.path.join(into, "site")
    shutil.copytree(os.path.join(SOURCE_DIR, "server", "site"), root)
    return root


class Product:
    """The three product files copied into a scratch folder, as a user has them."""

    def __init__(self, folder=None):
        self.scratch = tempfile.mkdtemp(prefix="vel-e2e-")
        self.dir = folder or os.path.join(self.scratch, "程序")
        os.makedirs(self.dir, exist_ok=True)
        for name in (MAIN_PROGRAM, "FTP.exe", "corert.fnr"):
            shutil.copy2(os.path.join(BIN_DIR, name), self.dir)
        self.home = os.path.join(self.scratch, "home")
        os.makedirs(self.home)
        self.dialog_log = os.path.join(self.scratch, "dialogs.log")
        self.processes = []

    def path(self, name):
        return os.path.join(self.dir, name)

    def env(self, site_address, **extra):
        env = dict(os.environ)
        env.update({
            "VEL_SITE": site_address,
            "VEL_DIALOG_LOG": self.dialog_log,
            "VEL_REGISTRY": os.path.join(self.home, "registry.reg"),
            "VEL_DRIVE_D": os.path.join(self.scratch, "drive_d"),
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        })
        env.update(extra)
        return env

    def start(self, site_address, args=(), program=MAIN_PROGRAM, preexec_fn=None, **extra_env):
        """preexec_fn runs in the child before the program, as with Popen."""
        with open(os.path.join(self.scratch, "program.log"), "ab") as log:
            process = subprocess.Popen([self.path(program), *args], cwd=self.scratch,
                                       env=self.env(site_address, **extra_env),
                                       stdout=log, stderr=log, preexec_fn=preexec_fn)
        self.processes.append(process)
        return process

    def dialogs(self):
        if not os.path.exists(self.dialog_log):
            return []
        with open(self.dialog_log, encoding="utf-8") as log:
            return [line.rstrip("\n").split("\t") for line in log]

    def close(self):
        for process in self.processes:
            end_process(process)
        shutil.rmtree(self.scratch, ignore_errors=True)


def end_process(process, timeout=5):
    if process.poll() is not None:
        return process.returncode
    process.send_signal(signal.SIGTERM)
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        return process.wait()


# ---- Accessibility --------------------------------------------------------------

def application_of(process, timeout=30):
    """The accessible application of a running process, once it is on the bus."""

    def find():
        if process.poll() is not None:
            raise AssertionError("the program ended with code %s" % process.returncode)
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == process.pid:
                    return app
            except Exception:
                continue
        return None

    return wait_until(find, timeout, 0.1)


def descendants(node, max_depth=12, depth=0):
    if node is None or depth > max_depth:
        return
    try:
        role = node.getRoleName()
    except Exception:
        return
    yield node
    if role in ("document web", "document frame"):
        return  # page content is the web engine's
    for index in range(node.childCount):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        yield from descendants(child, max_depth, depth + 1)


def find_all(app, name=None, role=None):
    found = []
    for node in descendants(app):
        try:
            if (name is None or node.name == name) and (role is None or node.getRoleName() == role):
                found.append(node)
        except Exception:
            continue
    return found


def find_one(app, name, role=None, timeout=10):
    nodes = wait_until(lambda: find_all(app, name, role), timeout, 0.1)
    if not nodes:
        raise AssertionError("no control %r (%s)" % (name, role))
    return nodes[0]


def is_showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def press(node):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("Press", "press", "click", "Click"):
            action.doAction(index)
            return
    action.doAction(0)


def main_window(app, timeout=30):
    """MainWindow once its title is set."""
    return wait_until(lambda: next(iter(find_all(app, WINDOW_TITLE)), None), timeout, 0.1)
