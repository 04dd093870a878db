// The review queue of the registration server: every application with its
// state (waiting, approved, rejected), in an SQLite file beside the site's
// data. Several processes of the site may use the file at once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/player.h"

namespace velsite {

enum class ApplyOutcome { Added, AlreadyExists, StorageFailed };

class ReviewQueue {
 public:
  // `samples` are listed as approved when the file is first made.
  ReviewQueue(std::filesystem::path file, std::vector<Player> samples);

  // A number that is listed or waiting is refused; a rejected one may apply again.
  ApplyOutcome Apply(const Player& player);
  // Several applications in one transaction, in order (a number twice among
  // them: the second is refused). All are stored or none: when the
  // transaction fails, every one that would have been added failed.
  std::vector<ApplyOutcome> ApplyAll(const std::vector<Player>& players);
  std::optional<std::vector<Player>> Waiting();
  // Approved players in the order they were approved (samples first).
  std::optional<std::vector<Player>> Approved();
  // False when no waiting application has that number.
  bool Approve(const std::string& qq);
  bool Reject(const std::string& qq);

 private:
  class Connection;
  static std::optional<ApplyOutcome> ApplyWithin(Connection& db, const Player& player);
  std::optional<std::vector<Player>> PlayersIn(const std::string& state,
                                               const std::string& order);
  bool Decide(const std::string& qq, const std::string& state);

  std::filesystem::path file_;
  std::vector<Player> samples_;
};

}  // namespace velsite
