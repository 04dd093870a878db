#!/usr/bin/env python3
"""Memory benchmark: 20 pages opened one after the other, then the whole
process tree's memory once all 20 have rendered, for vel (pages typed into
the address box, through the accessibility bus) and for falkon (the same 20
pages handed one by one to the running falkon, each in a new tab). Two
cases: the 20 pages on one site, and each page on a site of its own (20
loopback addresses, 127.0.0.2 and on, each served by its own velsite).
Prints resident and proportional memory of each, the ratios vel/falkon, and
each tree's proportional memory by kind of process (the main one, renderers,
the others).

Run it from the repository: bench/run memory"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_common as common  # noqa: E402

PAGES = 20


def make_site():
    root = os.path.join(common.SCRATCH, "memory-site")
    os.makedirs(os.path.join(root, "img"), exist_ok=True)
    os.makedirs(os.path.join(root, "wg"), exist_ok=True)
    with open(os.path.join(root, "wg", "wg.txt"), "wb") as file:
        file.write("[bb]\r\n版本号=2\r\n".encode("gbk"))
    for n in range(1, PAGES + 1):
        with open(os.path.join(root, "p%d.html" % n), "w", encoding="utf-8") as page:
            page.write("<!doctype html><meta charset=utf-8><title>第%d页</title>"
                       "<h1>第%d页</h1>%s<img src='/img/end%d.svg'>"
                       % (n, n, "<p>测试文字。" * 200, n))
        with open(os.path.join(root, "img", "end%d.svg" % n), "w") as svg:
            svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>")
    return root


class ManySites:
    """One velsite per page, on 127.0.0.2, 127.0.0.3, ...: page n is on a
    site of its own. Waiting for a request waits on the site that serves it."""

    def __init__(self, root, count):
        self.sites = [common.Site(root, ("--bind", "127.0.0.%d" % (n + 1)))
                      for n in range(1, count + 1)]

    def pages(self):
        return [site.address + "/p%d.html" % n for n, site in enumerate(self.sites, start=1)]

    def wait_for(self, text, timeout):
        return self._site_of(text).wait_for(text, timeout)

    def count(self, text):
        return self._site_of(text).count(text)

    def forget_requests(self):
        for site in self.sites:
            site.forget_requests()

    def stop(self):
        for site in self.sites:
            site.stop()

    @property
    def address(self):
        return self.sites[0].address

    def _site_of(self, text):
        digits = "".join(c if c.isdigit() else " " for c in text.rsplit("/", 1)[-1]).split()
        return self.sites[int(digits[0]) - 1]


def rendered(site, n):
    return site.count("GET /img/end%d.svg" % n) > 0


def open_in_vel(site, pages):
    import pyatspi  # only vel's run needs the accessibility bus
    env = common.vel_env(site, common.scratch_home("memory-vel"))
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    process = common.start(common.vel_command(pages[0]), env)
    if not site.wait_for("GET /img/end1.svg", 60):
        raise RuntimeError("vel never rendered the first page")
    app = find_app(pyatspi, process.pid)
    address = find(app, "编辑框_网址")
    go = find(app, "跳转")
    for n, page in enumerate(pages[1:], start=2):
        address.queryEditableText().setTextContents(page)
        go.queryAction().doAction(0)  # a press lands a moment later
        if not site.wait_for("GET /p%d.html" % n, 60):
            raise RuntimeError("vel never asked for page %d" % n)
        # Once the page has loaded the browser writes its address into the
        # box; empty the box now so that the next typing comes after that.
        address.queryEditableText().setTextContents("")
        if not site.wait_for("GET /img/end%d.svg" % n, 60):
            raise RuntimeError("vel never rendered page %d" % n)
        settle = time.monotonic() + 30
        while text(address) != page and time.monotonic() < settle:
            time.sleep(0.05)
    return process


def text(node):
    content = node.queryText()
    return content.getText(0, content.characterCount)


def find_app(pyatspi, pid):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app and app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        time.sleep(0.1)
    raise RuntimeError("vel is not on the accessibility bus")


def find(node, name, depth=0):
    if node is None or depth > 10:
        return None
    try:
        if node.name == name:
            return node
        if node.getRoleName() == "document web":
            return None
        for index in range(node.childCount):
            found = find(node.getChildAtIndex(index), name, depth + 1)
            if found:
                return found
    except Exception:
        return None
    return None


def open_in_falkon(site, pages):
    """Each page handed to the running falkon, which opens it in a new tab."""
    home = common.scratch_home("memory-falkon")
    env = common.falkon_env(home)
    profile = "--profile=" + os.path.join(home, "falkon-profile")
    process = common.start(["falkon", profile, pages[0]], env)
    if not site.wait_for("GET /img/end1.svg", 60):
        raise RuntimeError("falkon never rendered page 1")
    for n, page in enumerate(pages[1:], start=2):
        subprocess.run(["falkon", profile, page], env=env, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not site.wait_for("GET /img/end%d.svg" % n, 60):
            raise RuntimeError("falkon never rendered page %d" % n)
    return process


def rollup_kib(pid, fields):
    """The named lines of a process's smaps_rollup, in KiB (0 when it is gone)."""
    found = dict.fromkeys(fields, 0)
    try:
        with open("/proc/%d/smaps_rollup" % pid) as rollup:
            for line in rollup:
                name = line.split(":", 1)[0]
                if name in found:
                    found[name] = int(line.split()[1])
    except OSError:
        pass
    return found


def process_kind(pid, root):
    """main, renderer or other (zygotes, helpers): what the breakdown groups by."""
    if pid == root:
        return "main"
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
            # The engine's helpers rewrite their command line as one string.
            words = cmdline.read().replace(b"\0", b" ").split()
    except OSError:
        return "other"
    return "renderer" if b"--type=renderer" in words else "other"


def tree_pss_kib(pid):
    """The tree's PSS, and per kind of process its PSS and anonymous PSS."""
    total, kinds = 0, {}
    for member in common.tree_pids(pid):
        found = rollup_kib(member, ("Pss", "Pss_Anon"))
        total += found["Pss"]
        kind = kinds.setdefault(process_kind(member, pid), [0, 0, 0])
        kind[0] += 1
        kind[1] += found["Pss"]
        kind[2] += found["Pss_Anon"]
    return total, kinds


def breakdown(kinds):
    return ", ".join("%s %d: %.1f MiB (anonymous %.1f)" % (kind, count, pss / 1024, anon / 1024)
                     for kind, (count, pss, anon) in sorted(kinds.items()))


def pages_of(site):
    if isinstance(site, ManySites):
        return site.pages()
    return [site.address + "/p%d.html" % n for n in range(1, PAGES + 1)]


def measure(site, opener):
    pages = pages_of(site)
    site.forget_requests()
    process = opener(site, pages)
    try:
        time.sleep(2)  # let the last page settle before reading memory
        return (common.tree_rss_kib(process.pid),) + tree_pss_kib(process.pid)
    finally:
        common.end_tree(process)


def compare(what, site):
    vel_rss, vel_pss, vel_kinds = measure(site, open_in_vel)
    falkon_rss, falkon_pss, falkon_kinds = measure(site, open_in_falkon)
    print("memory of the process tree with %d rendered pages, %s" % (PAGES, what))
    print("  vel    RSS %7.1f MiB  PSS %7.1f MiB" % (vel_rss / 1024, vel_pss / 1024))
    print("  falkon RSS %7.1f MiB  PSS %7.1f MiB" % (falkon_rss / 1024, falkon_pss / 1024))
    print("  ratio vel/falkon: RSS %.2f  PSS %.2f" % (vel_rss / falkon_rss, vel_pss / falkon_pss))
    print("  vel    PSS by process: " + breakdown(vel_kinds))
    print("  falkon PSS by process: " + breakdown(falkon_kinds))


def main():
    common.require_display()
    root = make_site()
    for what, make in (("one site", lambda: common.Site(root)),
                       ("%d different sites" % PAGES, lambda: ManySites(root, PAGES))):
        site = make()
        try:
            compare(what, site)
        finally:
            site.stop()


if __name__ == "__main__":
    main()
