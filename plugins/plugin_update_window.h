// PluginUpdateWindow: downloads the selected plug-in's archive, unpacks it
// onto drive D and starts the plug-in.
#pragma once

#include "download/download_mechanism.h"
#include "main_window/main_window.h"

namespace vel {

FormDef PluginUpdateWindowForm(main_window::Context& m, DownloadMechanism& d);

void StartPluginDownload(main_window::Context& m, DownloadMechanism& d);
void RefreshPluginProgress(Runtime& rt, DownloadMechanism& d);
void FinishPluginUpdate(main_window::Context& m);

}  // namespace vel
