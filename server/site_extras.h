// What velsite serves beside its root: a chosen variant of the server file,
// a published main program, and the files made at build time (the demo
// plug-in archives).
#pragma once

#include "server/http_site.h"
#include "server/site_options.h"

namespace velsite {

// "/wg/wg.txt" from options.wgFile and "/wg/vel.exe" from options.velExeFile,
// read at each request (404 while missing); every file below
// options.generatedRoot under its own path.
void ServeExtras(HttpSite& http, const SiteOptions& options);

}  // namespace velsite
