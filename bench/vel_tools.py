"""Where the benchmarks find vel_bench_tools: in the build beside the product
(BENCH_BIN's parent, else build/), built first unless BENCH_BIN names a
build made elsewhere."""

import os
import subprocess

import bench_common as common


def tool_path():
    if "BENCH_BIN" not in os.environ:
        subprocess.run([os.path.join(common.ROOT, "scripts", "build"), "vel_bench_tools"],
                       check=True, stdout=subprocess.DEVNULL)
    path = os.path.join(os.path.dirname(common.BIN), "bench", "vel_bench_tools")
    if not os.path.exists(path):
        raise SystemExit("no %s: build the target vel_bench_tools first" % path)
    return path
