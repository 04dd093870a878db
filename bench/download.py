#!/usr/bin/env python3
"""Download benchmark: a 256 MiB file from a loopback server, fetched by vel's
downloader (the runtime's service as a command-line tool) and by `curl -o`,
alternating, several runs each. Prints the median times, the throughputs and
the ratio of vel's throughput to curl's (the goal: at least 0.9).

Run it from the repository: bench/run download  (or python3 bench/download.py)."""

import http.server
import os
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_common as common  # noqa: E402
import vel_tools  # noqa: E402

RUNS = int(os.environ.get("BENCH_RUNS", "5"))
SIZE = 256 * 1024 * 1024


class FileHandler(http.server.BaseHTTPRequestHandler):
    """Serves the one file with its Content-Length, straight from the page cache."""

    protocol_version = "HTTP/1.1"
    path_served = None

    def do_GET(self):
        with open(self.path_served, "rb") as file:
            size = os.fstat(file.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", "application/zip")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            self.wfile.flush()
            self.connection.sendfile(file)

    def log_message(self, *args):
        pass


def make_file(path):
    with open(path, "wb") as file:
        for _ in range(SIZE // (1 << 20)):
            file.write(os.urandom(1 << 20))


def time_one(command, target):
    if os.path.exists(target):
        os.remove(target)
    began = time.monotonic()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    elapsed = time.monotonic() - began
    if os.path.getsize(target) != SIZE:
        raise RuntimeError("incomplete download: " + " ".join(command))
    os.remove(target)
    return elapsed


def main():
    tool = vel_tools.tool_path()
    source = os.path.join(common.SCRATCH, "big.zip")
    make_file(source)
    FileHandler.path_served = source
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), FileHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/big.zip" % server.server_address[1]
    target = os.path.join(common.SCRATCH, "ftp.zip")
    try:
        time_one(["curl", "-s", "-o", target, url], target)  # warms the page cache
        vel, curl = [], []
        for _ in range(RUNS):
            vel.append(time_one([tool, "download", url, target], target))
            curl.append(time_one(["curl", "-s", "-o", target, url], target))
        vel_median, curl_median = statistics.median(vel), statistics.median(curl)
        mib = SIZE / (1 << 20)
        print("download of 256 MiB from loopback, %d runs each, alternating" % RUNS)
        print("  vel  median %.3f s  %6.0f MiB/s  (runs: %s)" % (vel_median, mib / vel_median,
                                                               common.fmt(vel)))
        print("  curl median %.3f s  %6.0f MiB/s  (runs: %s)" % (curl_median, mib / curl_median,
                                                               common.fmt(curl)))
        print("  throughput ratio vel/curl: %.2f" % (curl_median / vel_median))
    finally:
        server.shutdown()
        os.remove(source)


if __name__ == "__main__":
    main()
