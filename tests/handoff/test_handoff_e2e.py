"""Hand-offs from other processes to the running main program: vel-handoff
opens an address in a new tab, and malformed messages from a real second
process change nothing."""

import os
import subprocess
import unittest

import vel_e2e as e2e

VEL_HANDOFF = os.path.join(e2e.BIN_DIR, "vel-handoff")
TEST_SENDER = os.environ.get("VEL_HANDOFF_TEST_SENDER", "")
BOUND = 20  # seconds for anything the browser does


class HandoffTest(unittest.TestCase):
    """One browser for all cases; every case looks at what it changed."""

    @classmethod
    def setUpClass(cls):
        cls.product = e2e.Product()
        cls.site = e2e.Site(e2e.demo_site_copy(cls.product.scratch))
        try:
            cls.process = cls.product.start(cls.site.address, ["about:blank"])
            cls.app = e2e.application_of(cls.process)
            if cls.app is None or e2e.main_window(cls.app) is None:
                raise AssertionError("MainWindow never showed up")
            cls.address_box = e2e.find_one(cls.app, "编辑框_网址", "text")
        except Exception:
            log = os.path.join(cls.product.scratch, "program.log")
            if os.path.exists(log):
                with open(log, errors="replace") as text:
                    print("program.log:\n" + text.read()[-4000:])
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.product.close()
        cls.site.stop()

    def tab_count(self):
        return len(e2e.find_all(self.app, role="page tab"))

    def address(self):
        return e2e.text_of(self.address_box)

    def run_sender(self, command):
        result = subprocess.run(command, env=self.product.env(self.site.address),
                                capture_output=True, text=True, timeout=30)
        return result.returncode, result.stdout + result.stderr

    def hand_off(self, address):
        return self.run_sender([VEL_HANDOFF, e2e.WINDOW_TITLE, address])

    def assert_opened(self, tabs_before, address, tabs_added=1):
        self.assertTrue(e2e.wait_until(lambda: self.tab_count() == tabs_before + tabs_added, BOUND),
                        "tabs: %d, expected %d" % (self.tab_count(), tabs_before + tabs_added))
        self.assertTrue(e2e.wait_until(lambda: self.address() == address, BOUND), self.address())

    def test_an_address_handed_off_opens_in_a_new_tab(self):
        tabs = self.tab_count()
        address = self.site.address + "/page2.html"
        code, output = self.hand_off(address)
        self.assertEqual(code, 0, output)  # 0: the byte 0x02 arrived
        self.assert_opened(tabs, address)
        self.assertTrue(self.site_requested("GET /page2.html"))

    def test_two_hand_offs_open_two_tabs_and_keep_the_second_address(self):
        tabs, loads = self.tab_count(), self.request_count("GET /page3.html")
        first, second = self.site.address + "/page3.html?n=1", self.site.address + "/page3.html?n=2"
        self.assertEqual(self.hand_off(first)[0], 0)
        self.assertEqual(self.hand_off(second)[0], 0)
        self.assert_opened(tabs, second, tabs_added=2)
        self.assertTrue(e2e.wait_until(
            lambda: self.request_count("GET /page3.html") == loads + 2, BOUND))

    def test_an_unknown_title_is_refused_by_the_sender(self):
        code, output = self.hand_off_to("没有这个窗口", self.site.address + "/page2.html")
        self.assertEqual(code, 1, output)

    def test_malformed_messages_change_nothing(self):
        dead = subprocess.Popen(["true"])
        dead.wait()
        cases = [
            ("descriptor 0", ["--descriptor", "0"]),
            ("1 alone", ["--descriptor", "1"]),
            ("k larger than the digits", ["--descriptor", "9123"]),
            ("H of 10,000", ["--descriptor", "{k}{pid}10000"]),
            ("header without $", ["--header", "{A}&{L}&{D}"]),
            ("header without &", ["--header", "{A}${L}{D}"]),
            ("header with letters", ["--header", "{A}$x{L}&{D}"]),
            ("header with a 30-digit number",
             ["--header", "{A}$123456789012345678901234567890&{D}"]),
            ("L of 2 GiB", ["--header", "{A}$2147483648&{D}"]),
            ("a dead process id", ["--pid", str(dead.pid)]),
        ]
        tabs, address = self.tab_count(), self.address()
        for name, arguments in cases:
            with self.subTest(name):
                code, output = self.run_sender(
                    [TEST_SENDER, e2e.WINDOW_TITLE, self.site.address + "/never.html", *arguments])
                # 1: the browser handled the message and did not acknowledge it.
                self.assertEqual(code, 1, output)
                self.assertIn("no-ack", output)
                self.assertIsNone(self.process.poll())
                self.assertEqual(self.address(), address)
                self.assertEqual(self.tab_count(), tabs)
        self.assertFalse(self.site_requested("never.html"))
        # The channel still works after all of them.
        self.assertEqual(self.hand_off(self.site.address + "/page2.html?after")[0], 0)
        self.assert_opened(tabs, self.site.address + "/page2.html?after")

    def hand_off_to(self, title, address):
        return self.run_sender([VEL_HANDOFF, title, address])

    def request_count(self, text):
        return sum(1 for line in self.site.requests() if text in line)

    def site_requested(self, text):
        return e2e.wait_until(lambda: any(text in line for line in self.site.requests()), BOUND)


if __name__ == "__main__":
    unittest.main()
