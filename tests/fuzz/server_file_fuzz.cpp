// The server file as served ("/wg/wg.txt", kept as wg.ini): the input is its
// body, any bytes. MainWindow starts on the fake runtime with the site
// answering it. Promises: the copy is the body byte for byte; each plug-in
// slot's caption and the version box hold what the profile rules read from
// the body; the update prompt comes exactly when a version other than ours
// is published.
#include <string>

#include "main_window/control_names.h"
#include "plugins/server_ini.h"
#include "runtime/core/ini_profile.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/plugins/plugin_harness.h"

namespace {

using vel::plugintest::PluginHarness;

std::string Read(PluginHarness& test, const std::string& body, const std::string& section,
                 const std::string& key) {
  return test.runtime.FromGbk(
      vel::ini::ReadValue(body, test.runtime.ToGbk(section), test.runtime.ToGbk(key)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(vel::fuzz::Bytes(data, size));
  PluginHarness test;
  test.runtime.SetHttpBody(vel::plugintest::kServerFileUrl, body);
  test.Start({vel::MessageAnswer::Cancel});

  FUZZ_PROMISE(test.runtime.files.Read("C:\\vel\\wg.ini") == body);
  for (int slot = 2; slot <= 8; ++slot) {
    FUZZ_PROMISE(test.Field(vel::main_window::PluginButton(slot)) ==
                 Read(test, body, "Q" + std::to_string(slot), "m"));
  }
  const std::string version = Read(test, body, "bb", "版本号");
  FUZZ_PROMISE(test.Field(vel::main_window::kVersionBox) == version);
  const bool offered = !version.empty() && version != vel::CurrentVersionNumber;
  FUZZ_PROMISE(test.TakeMessages().size() == (offered ? 1u : 0u));
  return 0;
}
