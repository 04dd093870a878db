#!/usr/bin/env python3
"""Start-up benchmark: time from process start until the first page has
rendered, for vel and for Debian's falkon, started the same way on the same
local page. "Rendered" is when the page's last picture is requested from the
local site. Prints the median of each and the ratio vel/falkon.

A second case starts vel against a site that accepts the connection and never
answers: the time from process start until vel's window is mapped (seen by
xdotool), which the fetch's time-out must not hold up.

Run it from the repository: bench/run startup  (or python3 bench/startup.py)."""

import os
import socket
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_common as common  # noqa: E402

RUNS = int(os.environ.get("BENCH_RUNS", "5"))
LAST_PICTURE = "GET /img/end.svg"


def time_one(site, command, env):
    site.forget_requests()
    began = time.monotonic()
    process = common.start(command, env)
    try:
        if not site.wait_for(LAST_PICTURE, 60):
            raise RuntimeError("the page never rendered: " + " ".join(command))
        return time.monotonic() - began
    finally:
        common.end_tree(process)


class SilentSite:
    """Accepts every connection and never answers."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.listener.settimeout(0.2)
        self.address = "http://127.0.0.1:%d" % self.listener.getsockname()[1]
        self.accepted = []
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self._accept)
        self.thread.start()

    def _accept(self):
        while not self.stopping.is_set():
            try:
                self.accepted.append(self.listener.accept()[0])
            except OSError:
                continue

    def stop(self):
        self.stopping.set()
        self.thread.join()
        for connection in self.accepted:
            connection.close()
        self.listener.close()


def mapped_window(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True)
    return found.returncode == 0 and found.stdout.strip() != ""


def time_to_window(silent, run):
    home = common.scratch_home("silent-%d" % run)
    env = common.vel_env(silent, home)
    began = time.monotonic()
    process = common.start(common.vel_command("about:blank"), env)
    try:
        while not mapped_window(process.pid):
            if time.monotonic() - began > 60 or process.poll() is not None:
                raise RuntimeError("vel's window never appeared")
            time.sleep(0.01)
        return time.monotonic() - began
    finally:
        common.end_tree(process)


def silent_site_case():
    silent = SilentSite()
    try:
        times = [time_to_window(silent, run) for run in range(RUNS)]
    finally:
        silent.stop()
    print("start-up with a site that never answers, to the window mapped, %d runs" % RUNS)
    print("  vel    median %.3f s  (runs: %s)" % (statistics.median(times), common.fmt(times)))


def main():
    common.require_display()
    site = common.Site()
    try:
        page = site.address + "/"
        vel, falkon = [], []
        for run in range(RUNS):
            scratch = common.scratch_home("startup-%d" % run)
            vel.append(time_one(site, common.vel_command(page), common.vel_env(site, scratch)))
            falkon.append(time_one(site, common.falkon_command(page, scratch),
                                   common.falkon_env(scratch)))
        vel_median, falkon_median = statistics.median(vel), statistics.median(falkon)
        print("start-up to first rendered page, %d runs each" % RUNS)
        print("  vel    median %.3f s  (runs: %s)" % (vel_median, common.fmt(vel)))
        print("  falkon median %.3f s  (runs: %s)" % (falkon_median, common.fmt(falkon)))
        print("  ratio vel/falkon: %.2f" % (vel_median / falkon_median))
    finally:
        site.stop()
    silent_site_case()


if __name__ == "__main__":
    main()
