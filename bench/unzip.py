#!/usr/bin/env python3
"""Extraction benchmark: a ZIP of 100 MiB in 2,000 files unpacked by vel's
extraction (the runtime's service as a command-line tool) and by `unzip -q`,
each into a fresh folder, alternating, several runs each. Prints the median
times and the ratio of unzip's time to vel's (the goal: at least 1, no slower).

Run it from the repository: bench/run unzip  (or python3 bench/unzip.py)."""

import os
import random
import shutil
import statistics
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_common as common  # noqa: E402
import vel_tools  # noqa: E402

RUNS = int(os.environ.get("BENCH_RUNS", "5"))
FILES = 2000
TOTAL = 100 * 1024 * 1024


def make_archive(path):
    """Files like a plug-in's: half of each compresses well, half does not."""
    size = TOTAL // FILES
    words = [bytes(random.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(6)) + b" "
             for _ in range(500)]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as archive:
        for index in range(FILES):
            text = b"".join(random.choice(words) for _ in range(size // 14))[: size // 2]
            data = text + os.urandom(size - len(text))
            archive.writestr("plugin/part%02d/file%04d.bin" % (index // 100, index), data)


def time_one(command, folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    began = time.monotonic()
    subprocess.run(command, check=True)
    elapsed = time.monotonic() - began
    count = sum(len(files) for _, _, files in os.walk(folder))
    if count != FILES:
        raise RuntimeError("%d files instead of %d: %s" % (count, FILES, " ".join(command)))
    shutil.rmtree(folder)
    return elapsed


def main():
    tool = vel_tools.tool_path()
    archive = os.path.join(common.SCRATCH, "plugins.zip")
    make_archive(archive)
    folder = os.path.join(common.SCRATCH, "drive_d")
    try:
        time_one(["unzip", "-q", archive, "-d", folder], folder)  # warms the page cache
        vel, unzip = [], []
        for _ in range(RUNS):
            vel.append(time_one([tool, "unzip", archive, folder], folder))
            unzip.append(time_one(["unzip", "-q", archive, "-d", folder], folder))
        vel_median, unzip_median = statistics.median(vel), statistics.median(unzip)
        print("extraction of 100 MiB in %d files (archive %.0f MiB), %d runs each, alternating"
              % (FILES, os.path.getsize(archive) / (1 << 20), RUNS))
        print("  vel   median %.3f s  (runs: %s)" % (vel_median, common.fmt(vel)))
        print("  unzip median %.3f s  (runs: %s)" % (unzip_median, common.fmt(unzip)))
        print("  speed ratio vel/unzip (unzip time / vel time): %.2f" % (unzip_median / vel_median))
    finally:
        os.remove(archive)


if __name__ == "__main__":
    main()
