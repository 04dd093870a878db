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


if __name__ == "__main__":
    unittest.main()
