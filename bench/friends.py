#!/usr/bin/env python3
"""Friend directory benchmark: "刷新" of a directory of 100,000 players served
by the companion site on loopback (download, store, open, fill the list until
it shows every row), against Debian's sqlcipher command reading the same
file's rows to /dev/null. Prints the median of each and the ratio.

Run it from the repository: bench/run friends. The refresh runs in
friends_bench (bench/friends/), found in BENCH_FRIENDS_EXE or the build."""

import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_common as common  # noqa: E402

RUNS = int(os.environ.get("BENCH_RUNS", "5"))
PLAYERS = int(os.environ.get("BENCH_PLAYERS", "100000"))
EXE = os.environ.get("BENCH_FRIENDS_EXE",
                     os.path.join(common.ROOT, "build", "bench", "friends", "friends_bench"))
READ_ROWS = "PRAGMA key = '6183';\nSELECT * FROM players;\n"


def make_directory(path, players):
    """The directory file as the site publishes it, made by the sqlcipher command."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ["PRAGMA key = '6183';",
             'CREATE TABLE players ("QQ号" TEXT, "农场等级" TEXT, "牧场等级" TEXT, "加我要求" TEXT);',
             "BEGIN;"]
    for n in range(players):
        lines.append("INSERT INTO players VALUES ('%d', '%d', '%d', '每天来收菜 %d');"
                     % (100000 + n, n % 120, n % 90, n))
    lines.append("COMMIT;")
    subprocess.run(["sqlcipher", path], input="\n".join(lines) + "\n", text=True, check=True,
                   stdout=subprocess.DEVNULL)


def time_refresh_at(exe, url, env):
    result = subprocess.run([exe, url, str(PLAYERS)], env=env, capture_output=True, text=True,
                            timeout=180)
    if result.returncode != 0:
        raise RuntimeError("friends_bench failed: " + result.stderr)
    return float(result.stdout.strip())


def time_command_line(path):
    began = time.monotonic()
    with open(os.devnull, "w") as sink:
        subprocess.run(["sqlcipher", path], input=READ_ROWS, text=True, stdout=sink, check=True)
    return time.monotonic() - began


def main():
    common.require_display()
    if not os.path.exists(EXE):
        raise SystemExit("no %s: build the friends_bench target first" % EXE)
    data = os.path.join(common.SCRATCH, "friends-data")
    directory = os.path.join(data, "999", "user.txt")
    make_directory(directory, PLAYERS)
    site = common.Site(extra_args=("--data", data, "--registration-port", "0"))
    env = dict(os.environ, VEL_DRIVE_D=os.path.join(common.SCRATCH, "drive_d"))
    work = os.path.join(common.SCRATCH, "friends-bin")
    os.makedirs(work, exist_ok=True)
    exe_copy = os.path.join(work, "friends_bench")
    shutil.copy2(EXE, exe_copy)
    try:
        url = site.address + "/999/user.txt"
        vel, cli = [], []
        for _ in range(RUNS):
            vel.append(time_refresh_at(exe_copy, url, env))
            cli.append(time_command_line(directory))
        stored = os.path.join(work, "qqzhe.edb")
        with open(stored, "rb") as a, open(directory, "rb") as b:
            if a.read() != b.read():
                raise RuntimeError("qqzhe.edb differs from the served file")
        vel_median, cli_median = statistics.median(vel), statistics.median(cli)
        size = os.path.getsize(directory)
        print("friend directory of %d players (%.1f MB), %d runs each" % (PLAYERS, size / 1e6, RUNS))
        print("  vel 刷新 (download, store, open, fill) median %.3f s  (runs: %s)"
              % (vel_median, common.fmt(vel)))
        print("  sqlcipher command, rows to /dev/null  median %.3f s  (runs: %s)"
              % (cli_median, common.fmt(cli)))
        print("  ratio vel/sqlcipher: %.2f" % (vel_median / cli_median))
    finally:
        site.stop()
        shutil.rmtree(common.SCRATCH, ignore_errors=True)


if __name__ == "__main__":
    main()
