#!/usr/bin/env python3
"""Lunar calendar benchmark: time to compute the lunar data of a whole year
and to show and draw one month in the month calendar control. No peer: the
figures are absolute (milliseconds, median and slowest).

Run it from the repository: bench/run lunar  (or python3 bench/lunar.py with
a display)."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_common as common  # noqa: E402


def main():
    common.require_display()
    subprocess.run([os.path.join(common.ROOT, "scripts", "build"), "lunar_bench"],
                   check=True, stdout=subprocess.DEVNULL)
    program = os.path.join(common.ROOT, "build", "tests", "lunar", "lunar_bench")
    subprocess.run([program, "-platform", os.environ.get("QT_QPA_PLATFORM", "xcb")], check=True)


if __name__ == "__main__":
    main()
