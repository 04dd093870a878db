// The names of MainWindow and of the controls that more than one part of the
// main program uses. The hidden edit boxes serve as text variables.
#pragma once

#include <string>

namespace vel::main_window {

inline constexpr const char* kWindowName = "MainWindow";

// The address row, the tab strip and the rest of the browser's chrome.
inline constexpr const char* kToolbar = "工具条_操作";
inline constexpr const char* kAddressBox = "编辑框_网址";
inline constexpr const char* kGoButton = "按钮_跳转";
inline constexpr const char* kTabStrip = "高级选择夹_网页";
inline constexpr const char* kTemplateBrowser = "WebBrowser1";
inline constexpr const char* kStatusBar = "状态条";

// The tool panel, its hide and refresh labels, and the button that shows it again.
inline constexpr const char* kToolPanel = "分组框1";
inline constexpr const char* kRefreshLabel = "标签13";
inline constexpr const char* kHideLabel = "标签14";
inline constexpr const char* kShowPanelButton = "按钮11";

// The tool panel's friend directory and the view that hands links to the IM client.
inline constexpr const char* kFriendList = "超级列表框1";
inline constexpr const char* kFriendMenu = "右键菜单";
inline constexpr const char* kLinkView = "超文本浏览框1";

// The hidden edit boxes: the start option, the server file's text, the
// selected plug-in's program, archive and folder, and the published version.
inline constexpr const char* kStartOptionBox = "编辑框1";
inline constexpr const char* kServerFileBox = "编辑框2";
inline constexpr const char* kPluginProgramBox = "编辑框4";
inline constexpr const char* kPluginArchiveBox = "编辑框5";
inline constexpr const char* kPluginFolderBox = "编辑框6";
inline constexpr const char* kVersionBox = "编辑框7";

// The tool panel's button of plug-in slot n (2 to 8).
inline std::string PluginButton(int slot) { return "按钮" + std::to_string(slot); }

}  // namespace vel::main_window
