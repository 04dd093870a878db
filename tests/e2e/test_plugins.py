"""The update prompts and the plug-in buttons with the real executables: the
site publishes a newer version or a plug-in that drive D lacks, and message
boxes are answered through VEL_DIALOG_ANSWERS."""

import os
import socket
import stat
import subprocess
import unittest
import urllib.request
import zipfile

import vel_e2e as e2e

UPDATE_TEXT = "Lumora助手vel浏览器有新版本，更新后能获得更多体验与功能"
PLUGIN_TEXT = "发现有新的版本确认要立刻更新吗？"
PLUGINS_GBK = "外挂".encode("gbk")


def write_script(path, body):
    """A shell script that stands in for a program; it notes that it ran."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as file:
        file.write("#!/bin/sh\n" + body)
    os.chmod(path, 0o755)


MARK_RAN = 'echo ran >"$(dirname "$0")/ran.txt"\n'


def start_site(product, root, *args):
    return e2e.Site(root, ["--registration-port", "0",
                           "--data", os.path.join(product.scratch, "site-data"), *args])


def make_plugin_archive(folder, slot):
    """An archive made as on a Chinese system: GBK entry names without the
    UTF-8 mark, the plug-in with its run bit."""
    work = os.path.join(folder.encode(), b"archive-" + slot.encode())
    write_script(os.path.join(work, PLUGINS_GBK, slot.encode(), b"run.exe"), MARK_RAN)
    archive = os.path.join(folder, "test-%s.zip" % slot.lower())
    subprocess.run(["zip", "-q", "-X", "-r", archive, PLUGINS_GBK], cwd=work, check=True)
    return archive


class VersionPromptTest(unittest.TestCase):
    """The demo site's variant server file publishes version 3."""

    def setUp(self):
        self.product = e2e.Product()
        variant = os.path.join(e2e.SOURCE_DIR, "server", "site_variants", "wg-version3.txt")
        self.site = start_site(self.product, e2e.demo_site_copy(self.product.scratch),
                               "--wg-file", variant)

    def tearDown(self):
        self.product.close()
        self.site.stop()

    def test_ok_starts_the_updater_and_the_browser_ends_with_code_zero(self):
        write_script(self.product.path("FTP.exe"), MARK_RAN)
        process = self.product.start(self.site.address, ["about:blank"], VEL_DIALOG_ANSWERS="ok")
        self.assertEqual(process.wait(timeout=60), 0)
        self.assertTrue(e2e.wait_until(lambda: os.path.exists(self.product.path("ran.txt")), 10),
                        "the stand-in FTP.exe ran")
        self.assertEqual(self.product.dialogs(), [["none", "更新提示", UPDATE_TEXT]])


class OfflineVersionTest(unittest.TestCase):
    """A start that cannot reach the site keeps the last server file, whose
    captions still show, but offers no update that could not be fetched."""

    def test_a_kept_newer_version_without_the_site_gives_no_prompt(self):
        product = e2e.Product()
        self.addCleanup(product.close)
        with open(product.path("wg.ini"), "wb") as file:
            file.write("[bb]\r\n版本号=3\r\n[Q2]\r\nm=上次的按钮\r\n".encode("gbk"))
        with socket.socket() as unused:
            unused.bind(("127.0.0.1", 0))
            refused = "http://127.0.0.1:%d" % unused.getsockname()[1]
        process = product.start(refused, ["about:blank"], VEL_DIALOG_ANSWERS="cancel")
        app = e2e.application_of(process)
        self.assertIsNotNone(e2e.main_window(app))
        button = e2e.find_one(app, "上次的按钮", "push button")
        self.assertTrue(e2e.wait_until(lambda: e2e.is_showing(button), 10))
        self.assertEqual(product.dialogs(), [])
        self.assertIsNone(process.poll())


class PluginButtonsTest(unittest.TestCase):
    """Slot 5 is missing from drive D and downloads, slot 6 is missing and
    falls back to the copy beside the program, slot 7 is installed."""

    def setUp(self):
        self.product = e2e.Product()
        root = os.path.join(self.product.scratch, "site")
        os.makedirs(os.path.join(root, "wg"))
        self.archive = make_plugin_archive(os.path.join(root, "wg"), "Q5")
        self.site = start_site(self.product, root)
        lines = ["[bb]", "版本号=3"]
        for n, caption in ((5, "测试五号"), (6, "测试六号"), (7, "测试七号")):
            lines += ["[Q%d]" % n, "m=" + caption, "bh=外挂\\Q%d\\run.exe" % n,
                      "ftp=  %s/wg/test-q%d.zip  " % (self.site.address, n), "ml=外挂\\Q%d" % n]
        with open(os.path.join(root, "wg", "wg.txt"), "wb") as file:
            file.write("\r\n".join(lines).encode("gbk"))
        self.drive = os.path.join(self.product.scratch, "drive_d")
        write_script(os.path.join(self.drive, "外挂", "Q7", "run.exe"), MARK_RAN)
        write_script(os.path.join(self.product.scratch, "程序外挂", "Q6", "run.exe"), MARK_RAN)

    def tearDown(self):
        self.product.close()
        self.site.stop()

    def ran(self, *parts):
        return lambda: os.path.exists(os.path.join(*parts, "ran.txt"))

    def test_installed_missing_and_fallback_plugins(self):
        process = self.product.start(self.site.address, ["about:blank"],
                                     VEL_DIALOG_ANSWERS="cancel,ok,ok,ok,cancel")
        app = e2e.application_of(process)
        self.assertIsNotNone(e2e.main_window(app), "Cancel on the update prompt goes on")
        self.assertEqual(self.product.dialogs(), [["none", "更新提示", UPDATE_TEXT]])

        e2e.press(e2e.find_one(app, "测试七号", "push button"))
        self.assertTrue(e2e.wait_until(self.ran(self.drive, "外挂", "Q7"), 20))
        self.assertEqual(len(self.product.dialogs()), 1, "an installed plug-in starts unasked")

        e2e.press(e2e.find_one(app, "测试五号", "push button"))
        plugin = os.path.join(self.drive, "外挂", "Q5")
        self.assertTrue(e2e.wait_until(self.ran(plugin), 60), "the downloaded plug-in started")
        self.assertTrue(os.stat(os.path.join(plugin, "run.exe")).st_mode & stat.S_IXUSR)
        dialogs = self.product.dialogs()
        self.assertEqual(dialogs[1:3], [["none", "更新提示", PLUGIN_TEXT],
                                        ["information", "提示", "下载完成"]])
        self.assertEqual([dialogs[3][0], dialogs[3][2]], ["information", "更新完成！"])
        self.assertEqual(len(dialogs), 4, "no failure message")
        cached = os.path.join(self.product.home, ".cache", "vel", "ftp.zip")
        with open(cached, "rb") as got, open(self.archive, "rb") as served:
            self.assertEqual(got.read(), served.read())

        e2e.press(e2e.find_one(app, "测试六号", "push button"))
        self.assertTrue(e2e.wait_until(self.ran(self.product.scratch, "程序外挂", "Q6"), 20),
                        "Cancel starts the program directory followed by bh")
        self.assertEqual(self.product.dialogs()[4:], [["none", "更新提示", PLUGIN_TEXT]])
        self.assertIsNone(process.poll())


class DemoArchivesTest(unittest.TestCase):
    """The demo site serves the plug-in archives made at build time."""

    def test_each_slot_has_its_plugin_under_a_gbk_name_with_its_run_bit(self):
        product = e2e.Product()
        site = start_site(product, e2e.demo_site_copy(product.scratch))
        try:
            for n in range(2, 9):
                path = os.path.join(product.scratch, "q%d.zip" % n)
                urllib.request.urlretrieve("%s/wg/q%d.zip" % (site.address, n), path)
                with zipfile.ZipFile(path) as archive:
                    entry = archive.infolist()[-1]
                name = entry.filename.encode("cp437").decode("gbk")
                self.assertEqual(name, "外挂/Q%d/run.exe" % n)
                self.assertFalse(entry.flag_bits & 0x800)
                self.assertEqual((entry.external_attr >> 16) & 0o777, 0o755)
        finally:
            site.stop()
            product.close()


if __name__ == "__main__":
    unittest.main()
