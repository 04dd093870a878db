// vel speaks Chinese: Qt's own texts (message box buttons, file dialogs) and
// the web engine's (context menus, error pages) come from their zh_CN
// translations, and pages are asked for in Chinese.
#pragma once

namespace vel::qt {

// Before the application starts: the default locale and the engine's
// language (--lang=zh-CN).
void PrepareChineseLocale();

// Once the application exists: Qt's and the engine's zh_CN translations.
// Doing it again changes nothing.
void LoadChineseTranslations();

}  // namespace vel::qt
