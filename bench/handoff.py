#!/usr/bin/env python3
"""Hand-off benchmark: 1,000 hand-offs in a row from one sending process to a
running vel, each timed from sending the message until the acknowledgement
byte 0x02 appears in the sender's memory. The address handed over is blank,
so every hand-off runs the real callback (it writes the address box, which
then repaints) and no tab opens; the next message goes only once the receiver
has answered the ping sent behind the one before (vel's receiving thread
answers as soon as it has taken the message in; the callback runs later on
the user-interface thread). A second run of empty addresses, which leave the
emptied address box as it is, shows the transport without the repaint. A
third run hands over the address of a page on the site, so that every
hand-off opens a tab that loads while the next ones arrive (fewer of them:
BENCH_TAB_HANDOFFS, 200 by default).
Prints the median and the 99th percentile (absolute milliseconds).

Run it from the repository: bench/run handoff  (or python3 bench/handoff.py
with BENCH_BIN naming another build's bin folder)."""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_common as common  # noqa: E402

HAND_OFFS = int(os.environ.get("BENCH_HANDOFFS", "1000"))
TAB_HAND_OFFS = int(os.environ.get("BENCH_TAB_HANDOFFS", "200"))
TITLE = "Lumora助手 - VEL浏览器官方网站 - 当前版本：v1.1"


def sender_path():
    build = os.path.dirname(common.BIN)
    if "BENCH_BIN" not in os.environ:
        subprocess.run([os.path.join(common.ROOT, "scripts", "build"), "handoff_test_sender"],
                       check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "tests", "handoff", "handoff_test_sender")


def hand_off(sender, env, count, address=" "):
    """The send-to-acknowledgement times in milliseconds; None until vel receives."""
    result = subprocess.run([sender, TITLE, address, "--repeat", str(count)], env=env,
                            capture_output=True, text=True, timeout=60 + count)
    if result.returncode == 2:
        return None
    times = [int(line.split()[1]) / 1000.0 for line in result.stdout.splitlines()
             if line.startswith("ack ")]
    if result.returncode != 0 or len(times) != count:
        raise RuntimeError("not every hand-off was acknowledged: " + result.stdout[-300:]
                           + result.stderr[-300:])
    return times


def wait_for_receiver(sender, env, process):
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise RuntimeError("vel ended with code %s" % process.returncode)
        if hand_off(sender, env, 1) is not None:
            return
        time.sleep(0.2)
    raise RuntimeError("vel never took a hand-off")


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def report(what, times):
    print("%s, %d in a row" % (what, len(times)))
    print("  median %.3f ms  99th percentile %.3f ms  (min %.3f, max %.3f)"
          % (statistics.median(times), percentile(times, 0.99), min(times), max(times)))


def main():
    common.require_display()
    sender = sender_path()
    site = common.Site()
    home = common.scratch_home("handoff")
    env = common.vel_env(site, home)
    process = common.start(common.vel_command("about:blank"), env)
    try:
        wait_for_receiver(sender, env, process)
        site.forget_requests()
        blank = hand_off(sender, env, HAND_OFFS)
        empty = hand_off(sender, env, HAND_OFFS, address="")
        requested = len(site.lines)
        tabs = hand_off(sender, env, TAB_HAND_OFFS, address=site.address + "/")
        if process.poll() is not None:
            raise RuntimeError("vel ended during the run")
        report("hand-off round trip, send to acknowledgement, blank address", blank)
        report("the same with empty addresses (no repaint)", empty)
        report("the same with a page's address (each opens a tab)", tabs)
        print("pages requested meanwhile: %d by blank and empty addresses (they open none)"
              % requested)
    finally:
        common.end_tree(process)
        site.stop()


if __name__ == "__main__":
    main()
