// The maker's command: velsite review [--root DIR] [--data DIR] ACTION
//   list        the waiting applications, one a line: QQ, farm level,
//               pasture level and condition separated by tabs
//   approve QQ  lists the waiting player (from the next publish on)
//   reject QQ   drops the waiting application
//   publish     writes "/999/user.txt" from the approved players
#pragma once

#include <string>
#include <vector>

namespace velsite {

// args exclude "velsite review"; gives the exit code: 0 done, 1 failed (no
// such waiting application, the data could not be written), 2 usage.
int RunReviewCommand(const std::vector<std::string>& args, const std::string& defaultRoot);

}  // namespace velsite
