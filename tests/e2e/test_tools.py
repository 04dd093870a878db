"""The settings window and the quick-launch window of the main program, used
as a user uses them, with the real files they leave behind."""

import os
import shutil
import stat
import subprocess
import unittest

import vel_e2e as e2e

DEFAULT_CLASSES = ("htmlfile", "HTTP", "https", "InternetShortcut", "mhtmlfile")
BROWSER_TYPES = ("x-scheme-handler/http", "x-scheme-handler/https", "text/html",
                 "application/x-mswinurl", "multipart/related")
UNRELATED_MIME_APPS = ("# kept as it is\n"
                       "[Default Applications]\n"
                       "image/png=eog.desktop;\n"
                       "\n"
                       "[Added Associations]\n"
                       "text/html=other.desktop;\n")
ANSWERS = ",".join(["ok"] * 20)


def click(node):
    """A real mouse click in the middle of a control: a toolbar button opens
    its window from inside the click, so it cannot be pressed over the bus."""
    extents = node.queryComponent().getExtents(0)
    subprocess.run(["xdotool", "mousemove", str(extents.x + extents.width // 2),
                    str(extents.y + extents.height // 2), "click", "1"], check=True)


def read_bytes(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as file:
        return file.read()


def read_text(path):
    data = read_bytes(path)
    return None if data is None else data.decode("utf-8")


class ToolsTestCase(unittest.TestCase):
    def setUp(self):
        self.product = e2e.Product()
        self.site = e2e.Site(e2e.demo_site_copy(self.product.scratch))

    def tearDown(self):
        self.product.close()
        self.site.stop()

    def start(self):
        process = self.product.start(self.site.address, ["about:blank"],
                                     VEL_DIALOG_ANSWERS=ANSWERS)
        app = e2e.application_of(process)
        self.assertIsNotNone(app, "the program never showed up on the accessibility bus")
        self.assertIsNotNone(e2e.main_window(app), "MainWindow never got its title")
        return process, app

    def texts_of_dialogs(self):
        return [entry[2] for entry in self.product.dialogs()]


class SettingsWindowTest(ToolsTestCase):
    def open_settings(self, app):
        toolbar_button = e2e.find_one(app, "设置", "push button")
        click(toolbar_button)
        button = e2e.find_one(app, "启动IE隐藏左边拦", "push button")
        self.assertTrue(e2e.wait_until(lambda: e2e.is_showing(button), 10))

    def press_and_wait_for_dialog(self, app, caption, text):
        count = self.texts_of_dialogs().count(text)
        e2e.press(e2e.find_one(app, caption, "push button"))
        self.assertTrue(e2e.wait_until(lambda: self.texts_of_dialogs().count(text) > count, 10),
                        "no %r after %s" % (text, caption))

    def assert_panel(self, app, shown):
        show = e2e.find_one(app, "显示", "push button")
        panel_button = e2e.find_one(app, "自定义软件", "push button")
        self.assertTrue(e2e.wait_until(lambda: e2e.is_showing(panel_button if shown else show), 10))
        self.assertFalse(e2e.is_showing(show if shown else panel_button))

    def test_start_option_buttons_write_the_file_that_the_next_start_reads(self):
        option = self.product.path("启动配置.ini")
        process, app = self.start()
        self.open_settings(app)
        self.press_and_wait_for_dialog(app, "启动IE隐藏左边拦", "设置成功")
        self.assertEqual(read_bytes(option), "[配置]\r\n启动=1".encode("gbk"))
        self.press_and_wait_for_dialog(app, "启动IE显示左边拦", "设置成功")
        self.assertEqual(read_bytes(option), "[配置]\r\n启动=0".encode("gbk"))
        self.assertEqual(self.texts_of_dialogs(), ["设置成功", "设置成功"])
        self.assert_panel(app, shown=True)  # the running window does not change
        e2e.end_process(process)

        process, app = self.start()
        self.assert_panel(app, shown=True)
        self.open_settings(app)
        self.press_and_wait_for_dialog(app, "启动IE隐藏左边拦", "设置成功")
        e2e.end_process(process)

        _, app = self.start()
        self.assert_panel(app, shown=False)

    def xdg_mime_default(self, mime_type):
        empty = os.path.join(self.product.scratch, "no-system-files")
        os.makedirs(empty, exist_ok=True)
        env = self.product.env(self.site.address, XDG_DATA_DIRS=empty, XDG_CONFIG_DIRS=empty)
        env.pop("XDG_CURRENT_DESKTOP", None)
        result = subprocess.run(["xdg-mime", "query", "default", mime_type], env=env,
                                capture_output=True, text=True, timeout=30)
        return result.stdout.strip()

    def test_default_browser_buttons_register_vel_in_the_store_and_on_the_desktop(self):
        config = os.path.join(self.product.home, ".config")
        mime_apps = os.path.join(config, "mimeapps.list")
        os.makedirs(config)
        with open(mime_apps, "w", encoding="utf-8") as file:
            file.write(UNRELATED_MIME_APPS)
        store = os.path.join(self.product.home, "registry.reg")
        entry = os.path.join(self.product.home, ".local", "share", "applications", "vel.desktop")
        program = self.product.path(e2e.MAIN_PROGRAM)

        _, app = self.start()
        self.open_settings(app)
        self.press_and_wait_for_dialog(app, "设置为默认浏览器",
                                       "设置默认浏览器时，360等软件会提示，请选择允许")
        self.assertTrue(e2e.wait_until(lambda: "vel.desktop" in (read_text(mime_apps) or ""), 10))
        registry = read_text(store)
        command = '@="\\"%s\\\\%s\\" \\"%%1\\""' % (self.product.dir, e2e.MAIN_PROGRAM)
        for browser_class in DEFAULT_CLASSES:
            self.assertIn("[HKEY_CLASSES_ROOT\\%s\\shell]\n@=\"e\"\n" % browser_class, registry)
            self.assertIn("[HKEY_CLASSES_ROOT\\%s\\shell\\e\\command]\n%s\n" % (browser_class, command),
                          registry)
        self.assertIn("\nExec=%s %%u\n" % program, read_text(entry))
        for mime_type in BROWSER_TYPES:
            self.assertEqual(self.xdg_mime_default(mime_type), "vel.desktop", mime_type)
        for line in UNRELATED_MIME_APPS.splitlines():
            self.assertIn(line, read_text(mime_apps).splitlines())

        self.press_and_wait_for_dialog(app, "取消为默认浏览器",
                                       "取消为默认浏览器时，360等软件会提示，请选择允许")
        self.assertTrue(e2e.wait_until(lambda: read_text(mime_apps) == UNRELATED_MIME_APPS, 10))
        for mime_type in BROWSER_TYPES:
            self.assertNotEqual(self.xdg_mime_default(mime_type), "vel.desktop", mime_type)
        registry = read_text(store)
        for browser_class in DEFAULT_CLASSES:
            self.assertIn("[HKEY_CLASSES_ROOT\\%s\\shell]\n@=\"open\"\n" % browser_class, registry)
            self.assertIn(command, registry)
        self.assertIn("\nExec=%s %%u\n" % program, read_text(entry), "the desktop entry stays")


class DefaultBrowserFromAFolderWithBlanksTest(ToolsTestCase):
    """xdg-utils cannot take a quoted program path from a desktop entry: from
    a folder whose path has blanks, vel is named through its starter link."""

    open_settings = SettingsWindowTest.open_settings
    press_and_wait_for_dialog = SettingsWindowTest.press_and_wait_for_dialog
    xdg_mime_default = SettingsWindowTest.xdg_mime_default

    def setUp(self):
        super().setUp()
        self.product.dir = os.path.join(self.product.scratch, "我的 程序 文件夹")
        os.makedirs(self.product.dir)
        for name in (e2e.MAIN_PROGRAM, "FTP.exe", "corert.fnr"):
            shutil.copy2(os.path.join(e2e.BIN_DIR, name), self.product.dir)
        data = os.path.join(self.product.home, ".local", "share")
        self.entry = os.path.join(data, "applications", "vel.desktop")
        self.link = os.path.join(data, "vel", "vel-browser")
        config = os.path.join(self.product.home, ".config")
        self.mime_apps = os.path.join(config, "mimeapps.list")
        other = os.path.join(data, "applications", "other.desktop")
        os.makedirs(os.path.dirname(other))
        with open(other, "w", encoding="utf-8") as file:
            file.write("[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %u\n")
        os.makedirs(config)
        with open(self.mime_apps, "w", encoding="utf-8") as file:
            file.write("[Default Applications]\nx-scheme-handler/http=other.desktop;\n")

    def test_xdg_mime_names_vel_after_setting_and_the_previous_browser_after_cancelling(self):
        self.assertEqual(self.xdg_mime_default("x-scheme-handler/http"), "other.desktop")
        _, app = self.start()
        self.open_settings(app)
        self.press_and_wait_for_dialog(app, "设置为默认浏览器",
                                       "设置默认浏览器时，360等软件会提示，请选择允许")
        self.assertTrue(e2e.wait_until(lambda: "vel.desktop" in (read_text(self.mime_apps) or ""),
                                       10))
        self.assertIn("\nExec=%s %%u\n" % self.link, read_text(self.entry))
        self.assertEqual(os.readlink(self.link), self.product.path(e2e.MAIN_PROGRAM))
        for mime_type in BROWSER_TYPES:
            self.assertEqual(self.xdg_mime_default(mime_type), "vel.desktop", mime_type)

        self.press_and_wait_for_dialog(app, "取消为默认浏览器",
                                       "取消为默认浏览器时，360等软件会提示，请选择允许")
        self.assertTrue(e2e.wait_until(
            lambda: "vel.desktop" not in (read_text(self.mime_apps) or "vel.desktop"), 10))
        self.assertEqual(self.xdg_mime_default("x-scheme-handler/http"), "other.desktop")


class QuickLaunchWindowTest(ToolsTestCase):
    def write_script(self, path, marker):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as file:
            file.write("#!/bin/sh\necho started > '%s'\n" % marker)
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)

    def open_quick_launch(self, app):
        e2e.press(e2e.find_one(app, "自定义软件", "push button"))
        windows = e2e.wait_until(lambda: e2e.find_all(app, "vel设置快速启动"), 10)
        self.assertTrue(windows, "QuickLaunchWindow did not open")
        return windows[0]

    def assert_closed(self, app):
        self.assertTrue(e2e.wait_until(lambda: not e2e.find_all(app, "vel设置快速启动"), 10),
                        "QuickLaunchWindow is still open")

    def type_into(self, window, box_name, text):
        box = e2e.find_one(window, box_name, "text")
        box.queryEditableText().insertText(0, text, len(text))
        self.assertTrue(e2e.wait_until(lambda: e2e.text_of(box) == text, 10))

    def test_saved_entries_start_their_programs_and_close_the_window(self):
        relative_marker = os.path.join(self.product.scratch, "relative.txt")
        absolute_marker = os.path.join(self.product.scratch, "absolute.txt")
        self.write_script(self.product.path("工具/标记.sh"), relative_marker)
        absolute_script = os.path.join(self.product.scratch, "elsewhere", "abs.sh")
        self.write_script(absolute_script, absolute_marker)
        _, app = self.start()

        window = self.open_quick_launch(app)
        e2e.press(e2e.find_one(window, "设置", "push button"))
        self.type_into(window, "编辑框3", "标记 三")      # entry 3
        self.type_into(window, "编辑框8", "\\工具\\标记.sh")
        self.type_into(window, "编辑框19", "绝对")        # entry 8
        self.type_into(window, "编辑框14", absolute_script)
        e2e.press(e2e.find_one(window, "保存", "push button"))
        self.assert_closed(app)
        self.assertEqual(self.texts_of_dialogs(), ["保存成功"])
        saved = read_bytes(self.product.path("自定标签.ini")).decode("gbk")
        self.assertIn("[按键3]\r\n名字=标记 三\r\n路径=\\工具\\标记.sh\r\n", saved)
        self.assertIn("[按键8]\r\n名字=绝对\r\n路径=%s\r\n" % absolute_script, saved)
        self.assertIn("[按键10]\r\n名字=\r\n路径=", saved)

        for caption, marker in (("标记 三", relative_marker), ("绝对", absolute_marker)):
            window = self.open_quick_launch(app)
            e2e.press(e2e.find_one(window, caption, "push button"))
            self.assertTrue(e2e.wait_until(lambda: os.path.exists(marker), 10),
                            "%s did not start its program" % caption)
            self.assert_closed(app)

        window = self.open_quick_launch(app)
        blank = [button for button in e2e.find_all(window, "", "push button")]
        self.assertTrue(blank, "the entries never saved have blank buttons")
        e2e.press(blank[0])
        self.assert_closed(app)


if __name__ == "__main__":
    unittest.main()
