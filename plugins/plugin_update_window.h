// PluginUpdateWindow: downloads the selected plug-in's archive, unpacks it
// onto drive D and starts the plug-in.
#pragma once

#include "browser/program.h"

namespace vel {

FormDef PluginUpdateWindowForm(Program& p);

void StartPluginDownload(Program& p);
void RefreshPluginProgress(Program& p);
void FinishPluginUpdate(Program& p);

}  // namespace vel
