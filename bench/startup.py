#!/usr/bin/env python3
"""Start-up benchmark: time from process start until the first page has
rendered, for vel and for Debian's falkon, started the same way on the same
local page. "Rendered" is when the page's last picture is requested from the
local site. Prints the median of each and the ratio vel/falkon.

Run it from the repository: bench/run startup  (or python3 bench/startup.py)."""

import os
import statistics
import sys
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


if __name__ == "__main__":
    main()
