/*
 * Resolves special-folder selectors: only the scratch folder gives a path, with trailing
 * separators stripped but a lone separator kept.
 */
#include "runtime/shared/scratch_folder.h"

namespace vel::shared {

std::string SpecialFolder(int selector, const std::function<std::string()>& scratchFolder) {
  if (selector != kSpecialFolderUserScratch) return {};
  std::string folder = scratchFolder();
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace vel::shared
