/*
 * Carries out the maker's review actions from the command line. Parse separates the options from
 * the action words. RunReviewCommand then opens a RegistrationDesk on the chosen data and root
 * directories and hands the work to List, Decide or Publish, which use the desk and its queue.
 * Each helper prints its own failure on stderr and returns the exit code, so RunReviewCommand only
 * picks the helper and passes its code on.
 */
#include "server/review_command.h"

#include <cstdio>
#include <optional>

#include "server/registration_desk.h"
#include "server/site_options.h"

namespace velsite {
namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

struct ReviewArguments {
  std::string root, data;
  std::vector<std::string> action;  // the action and its number
};

// Options may appear anywhere among the action words. Every argument that is neither an option nor
// an option's value is collected, in order, into action. A separate --root or --data with no
// non-empty value after it refuses the whole command line.
std::optional<ReviewArguments> Parse(const std::vector<std::string>& args,
                                     const std::string& defaultRoot) {
  ReviewArguments parsed{defaultRoot, DefaultDataDirectory(), {}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--root" || arg == "--data") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
      (arg == "--root" ? parsed.root : parsed.data) = args[++i];
    } else if (arg.starts_with("--root=")) {
      parsed.root = arg.substr(7);
    } else if (arg.starts_with("--data=")) {
      parsed.data = arg.substr(7);
    } else {
      parsed.action.push_back(arg);
    }
  }
  // approve and reject take exactly one number and every other action takes none; for example
  // "approve 123 456" gives three words where two are wanted, so it is refused. An unknown single
  // word passes this check and is refused only after the desk is opened.
  const std::size_t wanted =
      !parsed.action.empty() && (parsed.action[0] == "approve" || parsed.action[0] == "reject") ? 2
                                                                                               : 1;
  if (parsed.action.size() != wanted) return std::nullopt;
  return parsed;
}

int List(RegistrationDesk& desk) {
  const std::optional<std::vector<Player>> waiting = desk.Queue().Waiting();
  if (!waiting) {
    std::fprintf(stderr, "velsite: cannot read the review queue\n");
    return kFailed;
  }
  // Prints one tab-separated line per waiting application, in the order Waiting returns them.
  for (const Player& p : *waiting) {
    std::printf("%s\t%s\t%s\t%s\n", p.qq.c_str(), p.farmLevel.c_str(), p.pastureLevel.c_str(),
                p.condition.c_str());
  }
  return 0;
}

int Decide(RegistrationDesk& desk, const std::string& action, const std::string& qq) {
  // Only approve and reject reach this function, so anything other than approve means reject.
  // False means that no application with that number was waiting, or that the queue could not be
  // opened or changed.
  const bool done = action == "approve" ? desk.Queue().Approve(qq) : desk.Queue().Reject(qq);
  if (!done) std::fprintf(stderr, "velsite: no waiting application of %s\n", qq.c_str());
  return done ? 0 : kFailed;
}

int Publish(RegistrationDesk& desk) {
  if (!desk.Publish()) {
    std::fprintf(stderr, "velsite: cannot publish %s\n", desk.DirectoryFile().c_str());
    return kFailed;
  }
  std::printf("velsite: published %s\n", desk.DirectoryFile().c_str());
  return 0;
}

}  // namespace

int RunReviewCommand(const std::vector<std::string>& args, const std::string& defaultRoot) {
  const std::optional<ReviewArguments> parsed = Parse(args, defaultRoot);
  if (!parsed) {
    std::fputs(UsageText().c_str(), stderr);
    return kUsage;
  }
  RegistrationDesk desk(parsed->data, parsed->root);
  const std::string& action = parsed->action[0];
  if (action == "list") return List(desk);
  if (action == "approve" || action == "reject") return Decide(desk, action, parsed->action[1]);
  if (action == "publish") return Publish(desk);
  std::fputs(UsageText().c_str(), stderr);
  return kUsage;
}

}  // namespace velsite
