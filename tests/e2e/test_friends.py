"""The friend directory end to end: a player applies through RegistrationWindow,
the maker approves and publishes with velsite's review command, and "刷新"
shows the new player."""

import os
import subprocess
import unittest

import pyatspi

import vel_e2e as e2e

QQ = "73737373"


def click_at(node, button=1):
    """A mouse click in the middle of a control, as a user makes it."""
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", str(button)], check=True)


def shown_windows():
    """How many windows of the program are mapped; a pop-up menu adds one."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "vel"],
                           capture_output=True, text=True)
    return len(found.stdout.split())


def review(site, data, *action):
    return subprocess.run(
        [os.path.join(e2e.BIN_DIR, "velsite"), "review", "--root", site.root, "--data", data,
         *action], capture_output=True, text=True, timeout=30)


class FriendDirectoryTest(unittest.TestCase):
    def setUp(self):
        self.product = e2e.Product()
        self.data = os.path.join(self.product.scratch, "site-data")
        self.site = e2e.Site(e2e.demo_site_copy(self.product.scratch),
                             ("--data", self.data, "--registration-port", "0"))
        line = self.site.process.stdout.readline()
        self.assertIn("registrations on", line)
        self.registration = line.strip().split("registrations on ")[1]

    def tearDown(self):
        self.product.close()
        self.site.stop()

    def program_log(self):
        with open(os.path.join(self.product.scratch, "program.log"), errors="replace") as log:
            return "".join(line for line in log.readlines()[-30:] if not line.startswith(" "))

    def cells(self, app, name):
        return [node for node in e2e.find_all(app, name) if node.getRoleName() != "label"]

    def test_applying_approving_publishing_and_refreshing_lists_the_player(self):
        process = self.product.start(self.site.address, ["about:blank"],
                                     VEL_REGISTRATION=self.registration,
                                     VEL_DIALOG_ANSWERS="ok")
        try:
            app = e2e.application_of(process)
        except AssertionError as error:
            raise AssertionError("%s\n%s" % (error, self.program_log())) from None
        self.assertIsNotNone(app)
        self.assertIsNotNone(e2e.main_window(app))
        refresh = e2e.find_one(app, "刷新", "label")

        click_at(refresh)
        self.assertTrue(e2e.wait_until(lambda: self.cells(app, "10006"), 20),
                        "the sample players are listed")
        self.assertFalse(self.cells(app, QQ))

        # The pop-up menu is not on the accessibility bus (Qt leaves pop-ups
        # out): its last item, "申请加入", is chosen with the keyboard.
        windows = shown_windows()
        click_at(e2e.find_one(app, "10001"), button=3)
        self.assertTrue(e2e.wait_until(lambda: shown_windows() > windows, 20),
                        "右键菜单 did not pop up")
        subprocess.run(["xdotool", "key", "--delay", "100", "Up", "Return"], check=True)
        form = e2e.find_one(app, "申请加入:", timeout=20)
        for name, text in (("编辑框1", QQ), ("编辑框2", QQ), ("编辑框3", "66"), ("编辑框4", "55"),
                           ("编辑框5", "一起种菜")):
            box = e2e.find_one(form, name, "text")
            box.queryEditableText().setTextContents(text)
        e2e.press(e2e.find_one(form, "确认提交", "push button"))
        self.assertTrue(e2e.wait_until(lambda: self.product.dialogs(), 20), "no answer shown")
        self.assertEqual(self.product.dialogs()[0][2], "已提交，等待管理员审核!。")

        waiting = review(self.site, self.data, "list")
        self.assertEqual(waiting.returncode, 0, waiting.stderr)
        self.assertEqual(waiting.stdout, "%s\t66\t55\t一起种菜\n" % QQ)
        self.assertEqual(review(self.site, self.data, "approve", QQ).returncode, 0)
        self.assertEqual(review(self.site, self.data, "publish").returncode, 0)

        click_at(refresh)
        self.assertTrue(e2e.wait_until(lambda: self.cells(app, QQ), 20),
                        "the approved player is listed after 刷新")
        self.assertTrue(self.cells(app, "10006"), "the sample players stay listed")
        with open(os.path.join(self.data, "999", "user.txt"), "rb") as served, \
                open(self.product.path("qqzhe.edb"), "rb") as stored:
            self.assertEqual(stored.read(), served.read(), "qqzhe.edb is the served file")
        self.assertIsNone(process.poll())


NO_HANDLER = "未找到可以打开此链接的程序"


class ImLinkTest(unittest.TestCase):
    """"加为好友" hands a tencent: link to the desktop only when the desktop
    has a program for it. xdg-open is watched by a stand-in on the PATH that
    notes each link before it passes it on to the real one."""

    def setUp(self):
        self.product = e2e.Product()
        self.addCleanup(self.product.close)
        self.site = e2e.Site(e2e.demo_site_copy(self.product.scratch),
                             ("--data", os.path.join(self.product.scratch, "site-data"),
                              "--registration-port", "0"))
        self.addCleanup(self.site.stop)
        scratch = self.product.scratch
        self.handed = os.path.join(scratch, "xdg-open.txt")
        self.received = os.path.join(scratch, "im-client.txt")
        self.bin = os.path.join(scratch, "bin")
        self.write_script(os.path.join(self.bin, "xdg-open"),
                          'echo "$1" >>"%s"\nexec /usr/bin/xdg-open "$@"\n' % self.handed)
        self.system = os.path.join(scratch, "no-system-files")
        os.makedirs(self.system)

    def write_script(self, path, body):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as file:
            file.write("#!/bin/sh\n" + body)
        os.chmod(path, 0o755)

    def register_im_client(self):
        """A program for tencent: links in the test's own XDG_DATA_HOME."""
        client = os.path.join(self.product.scratch, "im-client.sh")
        self.write_script(client, 'echo "$1" >>"%s"\n' % self.received)
        entry = os.path.join(self.product.home, ".local", "share", "applications",
                             "vel-test-im.desktop")
        os.makedirs(os.path.dirname(entry), exist_ok=True)
        with open(entry, "w") as file:
            file.write("[Desktop Entry]\nType=Application\nName=IM\nExec=%s %%u\n"
                       "MimeType=x-scheme-handler/tencent;\n" % client)

    def lines(self, path):
        if not os.path.exists(path):
            return []
        with open(path) as file:
            return file.read().split()

    def add_first_player_as_friend(self):
        env = {"PATH": self.bin + os.pathsep + os.environ.get("PATH", ""),
               "XDG_DATA_DIRS": self.system, "XDG_CONFIG_DIRS": self.system,
               "XDG_CURRENT_DESKTOP": ""}
        process = self.product.start(self.site.address, ["about:blank"],
                                     VEL_DIALOG_ANSWERS="ok", **env)
        app = e2e.application_of(process)
        self.assertIsNotNone(app)
        self.assertIsNotNone(e2e.main_window(app))
        click_at(e2e.find_one(app, "刷新", "label"))
        self.assertTrue(e2e.wait_until(lambda: FriendDirectoryTest.cells(self, app, "10001"), 20))
        cell = FriendDirectoryTest.cells(self, app, "10001")[0]
        click_at(cell)
        windows = shown_windows()
        click_at(cell, button=3)
        self.assertTrue(e2e.wait_until(lambda: shown_windows() > windows, 20),
                        "右键菜单 did not pop up")
        subprocess.run(["xdotool", "key", "--delay", "100", "Down", "Return"], check=True)
        return process

    def test_without_a_program_for_the_link_the_user_is_told_and_nothing_is_handed_over(self):
        process = self.add_first_player_as_friend()
        self.assertTrue(e2e.wait_until(lambda: self.product.dialogs(), 20), "no box shown")
        self.assertEqual([[icon, text] for icon, _, text in self.product.dialogs()],
                         [["information", NO_HANDLER]])
        self.assertEqual(self.lines(self.handed), [])
        self.assertIsNone(process.poll())

    def test_with_a_program_for_the_link_it_reaches_that_program(self):
        self.register_im_client()
        process = self.add_first_player_as_friend()
        link = "tencent://message/?Cmd=2&Uin=10001"
        self.assertTrue(e2e.wait_until(lambda: self.lines(self.received), 30),
                        "the IM client did not get the link")
        self.assertEqual(self.lines(self.received), [link])
        self.assertEqual(self.lines(self.handed), [link])
        self.assertEqual(self.product.dialogs(), [])
        self.assertIsNone(process.poll())


if __name__ == "__main__":
    unittest.main()
