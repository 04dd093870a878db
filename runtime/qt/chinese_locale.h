// vel speaks Chinese: Qt's own texts (message box buttons, file dialogs) and
// the web engine's (context menus, error pages) come from their zh_CN
// translations. The engine's language is the profile's business
// (web_profile.h).
#pragma once

namespace vel::qt {

// Once the application exists: Qt's and the engine's zh_CN translations.
// Doing it again changes nothing.
void LoadChineseTranslations();

}  // namespace vel::qt
