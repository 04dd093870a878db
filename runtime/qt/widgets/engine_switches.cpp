#include "runtime/qt/widgets/engine_switches.h"

#include <algorithm>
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

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) Add(joined, word);
  return joined;
}

// The features a `--enable-features=A,B` or `--disable-features=A,B` lists.
std::vector<std::string> FeatureList(const std::string& word) {
  std::vector<std::string> features;
  std::istringstream in(word.substr(word.find('=') + 1));
  for (std::string feature; std::getline(in, feature, ',');) features.push_back(feature);
  return features;
}

bool Lists(const std::string& word, const std::string& prefix, const std::string& feature) {
  if (word.rfind(prefix, 0) != 0) return false;
  const std::vector<std::string> features = FeatureList(word);
  return std::find(features.begin(), features.end(), feature) != features.end();
}

// `feature` joins the user's --disable-features list, or a list of its own;
// a feature the user enables or disables already stays as the user has it.
void DisableFeature(std::vector<std::string>& words, const std::string& feature) {
  for (const std::string& word : words) {
    if (Lists(word, "--enable-features=", feature) || Lists(word, "--disable-features=", feature)) {
      return;
    }
  }
  for (std::string& word : words) {
    if (word.rfind("--disable-features=", 0) == 0) {
      word += (word.back() == '=' ? "" : ",") + feature;
      return;
    }
  }
  words.push_back("--disable-features=" + feature);
}

}  // namespace

std::string EngineSwitches(const std::string& given) {
  std::vector<std::string> words = Words(given);
  if (!Has(words, "--lang")) words.push_back("--lang=zh-CN");
  DisableFeature(words, kIntensiveTimerThrottling);
  std::string switches = Joined(words);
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
