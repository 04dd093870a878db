#!/usr/bin/env python3
"""Companion site under load: the registration server's throughput with 100
clients applying at once (applications per second, each answered "ok" once
its transaction is committed), and how many idle connections (clients that
connect and say nothing) it holds while a good client is still answered
within one second. Absolute figures: no other program speaks the
registration protocol to compare with. Prints the median of the runs. For
comparison, the HTTP site's answer to a good client while 64 idle HTTP
connections are open (its workers wait up to a second on each).

Run it from the repository: bench/run site-load  (or python3
bench/site-load.py with BENCH_BIN naming another build's bin folder)."""

import asyncio
import os
import re
import resource
import shutil
import socket
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_common as common  # noqa: E402

RUNS = int(os.environ.get("BENCH_RUNS", "3"))
APPLICATIONS = int(os.environ.get("BENCH_APPLICATIONS", "3000"))
CLIENTS = int(os.environ.get("BENCH_CLIENTS", "100"))
IDLE_STEPS = [1000, 2000, 4000, 8000, 16000, 32000, 64000]  # then the ceiling itself
ANSWER_WITHIN = 1.0
HTTP_IDLE = 64
TIMEOUT_MS = 60000  # idle connections stay held while a step is measured

REGISTER = "注册|".encode("gbk")
ACCEPTED = "ok|成功".encode("gbk")


class RegistrationSite:
    """velsite with its registration server on free ports and a fresh data folder."""

    def __init__(self, name):
        data = os.path.join(common.SCRATCH, name)
        shutil.rmtree(data, ignore_errors=True)
        self.log = os.path.join(common.SCRATCH, name + ".log")
        with open(self.log, "w") as log:
            self.process = subprocess.Popen(
                [os.path.join(common.BIN, "velsite"), "--root",
                 os.path.join(common.ROOT, "server", "site"), "--http-port", "0",
                 "--registration-port", "0", "--registration-timeout-ms", str(TIMEOUT_MS),
                 "--data", data],
                stdout=subprocess.PIPE, stderr=log, text=True)
        first = self.process.stdout.readline()
        self.http = int(re.search(r"http://[0-9.]+:(\d+)", first).group(1))
        second = self.process.stdout.readline()
        self.port = int(re.search(r"registrations on [0-9.]+:(\d+)", second).group(1))

    def holds(self):
        with open(self.log) as log:
            found = re.search(r"holds up to (\d+) connections", log.read())
        return int(found.group(1)) if found else 0

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def request(number):
    return REGISTER + b"%d|10|5|bench" % number


async def apply_one(port, number):
    reader, writer = await asyncio.open_connection("127.0.0.1", port)
    writer.write(request(number))
    writer.write_eof()
    answer = await asyncio.wait_for(reader.read(), 30)
    writer.close()
    return answer == ACCEPTED


async def apply_all(port, numbers):
    """CLIENTS clients, each applying with the next number as soon as answered."""
    pending = list(numbers)
    accepted = 0

    async def client():
        nonlocal accepted
        while pending:
            ok = await apply_one(port, pending.pop())
            accepted += ok

    await asyncio.gather(*(client() for _ in range(CLIENTS)))
    return accepted


def registration_throughput(run):
    site = RegistrationSite("registrations-%d" % run)
    try:
        began = time.monotonic()
        accepted = asyncio.run(apply_all(site.port, range(1000000, 1000000 + APPLICATIONS)))
        elapsed = time.monotonic() - began
    finally:
        site.stop()
    if accepted != APPLICATIONS:
        raise SystemExit("only %d of %d applications were accepted" % (accepted, APPLICATIONS))
    return APPLICATIONS / elapsed


def good_client_answer_time(port, number):
    began = time.monotonic()
    with socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT_MS / 1000) as client:
        client.sendall(request(number))
        client.shutdown(socket.SHUT_WR)
        answer = b""
        while True:
            got = client.recv(256)
            if not got:
                break
            answer += got
    if answer != ACCEPTED:
        return None
    return time.monotonic() - began


def open_idle(port, count):
    idle = []
    for _ in range(count):
        idle.append(socket.create_connection(("127.0.0.1", port), timeout=10))
    return idle


def idle_connections_held(run):
    """The largest step of idle connections during which a good client was
    answered within a second, and the answer time at each step."""
    site = RegistrationSite("idle-%d" % run)
    own_limit = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
    resource.setrlimit(resource.RLIMIT_NOFILE, (own_limit, own_limit))
    # This process's own descriptors bound the steps as much as the site's.
    ceiling = min(site.holds(), own_limit - 100)
    held, times = 0, []
    try:
        steps = [c for c in IDLE_STEPS if c < ceiling] + [ceiling]
        for step, count in enumerate(steps):
            idle = open_idle(site.port, count)
            answered = good_client_answer_time(site.port, 2000000 + step)
            for connection in idle:
                connection.close()
            times.append((count, answered))
            if answered is None or answered > ANSWER_WITHIN:
                break
            held = count
    finally:
        site.stop()
    return held, times, site.holds()


def http_answer_time(port, idle_count):
    """Seconds until a good client has the server file with idle_count idle
    HTTP connections open."""
    idle = open_idle(port, idle_count)
    try:
        began = time.monotonic()
        with socket.create_connection(("127.0.0.1", port), timeout=120) as client:
            client.sendall(b"GET /wg/wg.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                           b"Connection: close\r\n\r\n")
            while client.recv(65536):
                pass
        return time.monotonic() - began
    finally:
        for connection in idle:
            connection.close()


def http_idle_figures():
    site = RegistrationSite("http-idle")
    try:
        return http_answer_time(site.http, 0), http_answer_time(site.http, HTTP_IDLE)
    finally:
        site.stop()


def main():
    throughputs, helds = [], []
    for run in range(RUNS):
        throughputs.append(registration_throughput(run))
        held, times, holds = idle_connections_held(run)
        helds.append(held)
        print("run %d: %.0f applications/s; idle held with a good client answered within 1 s: "
              "%d (%s); velsite says it holds up to %d"
              % (run + 1, throughputs[-1], held,
                 ", ".join("%d: %s" % (c, "no answer" if t is None else "%.0f ms" % (t * 1000))
                           for c, t in times), holds))
    print("registration throughput, %d clients at once: %.0f applications/s (median of %d: %s)"
          % (CLIENTS, statistics.median(throughputs), RUNS, common.fmt(throughputs)))
    print("idle connections held while a good client is answered within 1 s: %d (median of %d)"
          % (statistics.median(helds), RUNS))
    alone, beside_idle = http_idle_figures()
    print("HTTP site, a good client's download: %.0f ms alone, %.0f ms beside %d idle connections"
          % (alone * 1000, beside_idle * 1000, HTTP_IDLE))


if __name__ == "__main__":
    main()
