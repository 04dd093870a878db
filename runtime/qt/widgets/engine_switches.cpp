#include "runtime/qt/widgets/engine_switches.h"

#include <sstream>
#include <vector>

namespace vel::qt {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// True when a switch in `words` is `name` itself or `name=...`.
bool Has(const std::vector<std::string>& words, const std::string& name) {
  for (const std::string& word : words) {
    if (word == name || word.rfind(name + "=", 0) == 0) return true;
  }
  return false;
}

bool HasAny(const std::vector<std::string>& words, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (Has(words, name)) return true;
  }
  return false;
}

void Add(std::string& switches, const std::string& item) {
  if (!switches.empty()) switches += ' ';
  switches += item;
}

}  // namespace

std::string EngineSwitches(const std::string& given) {
  const std::vector<std::string> words = Words(given);
  std::string switches = given;
  if (!Has(words, "--lang")) Add(switches, "--lang=zh-CN");
  // A process model the user chose stays as it is.
  if (HasAny(words, {"--single-process", "--process-per-tab", "--process-per-site",
                     "--site-per-process"})) {
    return switches;
  }
  Add(switches, "--process-per-site");
  if (!Has(words, "--renderer-process-limit")) {
    Add(switches, "--renderer-process-limit=" + std::to_string(kRendererProcessLimit));
  }
  // Without this the engine gives every site a renderer of its own whatever
  // the limit says.
  if (!Has(words, "--disable-site-isolation-trials")) {
    Add(switches, "--disable-site-isolation-trials");
  }
  return switches;
}

}  // namespace vel::qt
