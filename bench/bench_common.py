"""What the benchmarks share: the built product, the companion site with a
request log, falkon as the peer, and process-tree handling."""

import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIN = os.environ.get("BENCH_BIN", os.path.join(ROOT, "build", "bin"))
SCRATCH = tempfile.mkdtemp(prefix="vel-bench-")


def fmt(values):
    return ", ".join("%.3f" % v for v in values)


def require_display():
    if not os.environ.get("DISPLAY"):
        raise SystemExit("no display: run through bench/run, which starts Xvfb")


class Site:
    """velsite on a free port; every request line is kept."""

    def __init__(self, root=None, extra_args=()):
        root = root or os.path.join(ROOT, "server", "site")
        self.process = subprocess.Popen(
            [os.path.join(BIN, "velsite"), "--root", root, "--http-port", "0", *extra_args],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        self.address = line.strip().split("listening on ")[1].rstrip("/")
        self.lines = []
        self.changed = threading.Condition()
        threading.Thread(target=self._read_log, daemon=True).start()

    def _read_log(self):
        for line in self.process.stderr:
            with self.changed:
                self.lines.append(line.strip())
                self.changed.notify_all()

    def forget_requests(self):
        with self.changed:
            self.lines = []

    def count(self, text):
        with self.changed:
            return sum(1 for line in self.lines if text in line)

    def wait_for(self, text, timeout, times=1):
        deadline = time.monotonic() + timeout
        with self.changed:
            while sum(1 for line in self.lines if text in line) < times:
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                self.changed.wait(left)
        return True

    def stop(self):
        self.process.terminate()
        self.process.wait()


def scratch_home(name):
    home = os.path.join(SCRATCH, name)
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    return home


def product_copy(name):
    folder = os.path.join(SCRATCH, name + "-bin")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for file in ("Lumora浏览器.exe", "FTP.exe", "corert.fnr"):
        shutil.copy2(os.path.join(BIN, file), folder)
    return folder


def vel_command(*pages):
    return [os.path.join(product_copy("vel"), "Lumora浏览器.exe"), *pages]


def vel_env(site, home):
    env = dict(os.environ, VEL_SITE=site.address, HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"),
               VEL_DIALOG_ANSWERS="cancel,cancel,cancel")
    return env


def falkon_command(page, home, *more_pages):
    return ["falkon", "--no-remote", "--profile=" + os.path.join(home, "falkon-profile"),
            page, *more_pages]


def falkon_env(home):
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"))
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    return env


def start(command, env):
    return subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)


def tree_pids(pid):
    """pid and all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            continue
    pids, todo = [], [pid]
    while todo:
        current = todo.pop()
        pids.append(current)
        todo.extend(children.get(current, []))
    return pids


def tree_rss_kib(pid):
    total = 0
    for member in tree_pids(pid):
        try:
            with open("/proc/%d/status" % member) as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            continue
    return total


def end_tree(process):
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
