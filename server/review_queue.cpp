/*
 * Keeps the registration applications in an SQLite file. Every public call opens a fresh
 * Connection, which is closed again when the call returns. The first time the file's user_version
 * is still 0, the connection creates the table and the approved sample players inside one
 * immediate transaction. ApplyAll checks and writes each player within one transaction, Waiting
 * and Approved read rows by state, and Approve and Reject change only a row that is still waiting.
 */
#include "server/review_queue.h"

#include "server/sqlite_db.h"

namespace velsite {

// An open queue file, made and filled with the samples on first use.
class ReviewQueue::Connection : public SqliteDb {
 public:
  Connection(const std::filesystem::path& file, const std::vector<Player>& samples)
      : SqliteDb(WithDirectory(file)) {
    if (!Valid()) return;
    // BEGIN IMMEDIATE takes the write lock before the version is read, so two processes opening a
    // new file cannot both create the table. If any step fails, the setup is rolled back and Ready
    // stays false.
    ready_ = Exec("BEGIN IMMEDIATE") && Prepare(samples) && Exec("COMMIT");
    if (!ready_) Exec("ROLLBACK");
  }
  bool Ready() const { return ready_; }

 private:
  static std::string WithDirectory(const std::filesystem::path& file) {
    std::error_code error;
    // Any error here is stored and ignored, so only the open that follows decides whether the
    // handle is valid.
    std::filesystem::create_directories(file.parent_path(), error);
    return file.string();
  }

  bool Prepare(const std::vector<Player>& samples) {
    const auto version = Run("PRAGMA user_version");
    if (!version || version->empty()) return false;
    // A user_version other than 0 means the table and the samples already exist; 0 means the file
    // is new.
    if (version->front().front() != "0") return true;
    if (!Exec("CREATE TABLE applications (qq TEXT PRIMARY KEY, farm TEXT, pasture TEXT, "
              "condition TEXT, state TEXT NOT NULL, listed INTEGER)")) {
      return false;
    }
    for (const Player& p : samples) {
      // Samples get ascending listed numbers 1, 2, 3 in the given order, which puts them first in
      // Approved. A number repeated among the samples is ignored after its first appearance.
      if (!Exec("INSERT OR IGNORE INTO applications VALUES (?, ?, ?, ?, 'approved', "
                "(SELECT coalesce(max(listed), 0) + 1 FROM applications))",
                {p.qq, p.farmLevel, p.pastureLevel, p.condition})) {
        return false;
      }
    }
    return Exec("PRAGMA user_version = 1");
  }

  bool ready_ = false;
};

ReviewQueue::ReviewQueue(std::filesystem::path file, std::vector<Player> samples)
    : file_(std::move(file)), samples_(std::move(samples)) {}

ApplyOutcome ReviewQueue::Apply(const Player& player) { return ApplyAll({player}).front(); }

std::vector<ApplyOutcome> ReviewQueue::ApplyAll(const std::vector<Player>& players) {
  std::vector<ApplyOutcome> outcomes(players.size(), ApplyOutcome::StorageFailed);
  Connection db(file_, samples_);
  // Every outcome starts as StorageFailed, so if the file cannot be opened or the transaction
  // cannot begin, every player is reported as failed.
  if (!db.Ready() || !db.Exec("BEGIN IMMEDIATE")) return outcomes;
  for (std::size_t i = 0; i < players.size(); ++i) {
    const std::optional<ApplyOutcome> outcome = ApplyWithin(db, players[i]);
    // A storage failure on any player undoes the players already written in this transaction.
    // Every player, including those found to exist already, is then reported as StorageFailed.
    if (!outcome) {
      db.Exec("ROLLBACK");
      return std::vector<ApplyOutcome>(players.size(), ApplyOutcome::StorageFailed);
    }
    outcomes[i] = *outcome;
  }
  if (!db.Exec("COMMIT")) {
    db.Exec("ROLLBACK");
    return std::vector<ApplyOutcome>(players.size(), ApplyOutcome::StorageFailed);
  }
  return outcomes;
}

// One application inside an open transaction; nothing when the file failed.
std::optional<ApplyOutcome> ReviewQueue::ApplyWithin(Connection& db, const Player& player) {
  const auto state = db.Run("SELECT state FROM applications WHERE qq = ?", {player.qq});
  if (!state) return std::nullopt;
  // A number that is waiting or approved is refused. A rejected row is replaced with the new
  // details and set back to waiting. A number that appears twice in one batch finds the waiting
  // row written by its first appearance, so the second is refused.
  if (!state->empty() && state->front().front() != "rejected") return ApplyOutcome::AlreadyExists;
  if (!db.Exec("INSERT OR REPLACE INTO applications VALUES (?, ?, ?, ?, 'waiting', NULL)",
               {player.qq, player.farmLevel, player.pastureLevel, player.condition})) {
    return std::nullopt;
  }
  return ApplyOutcome::Added;
}

std::optional<std::vector<Player>> ReviewQueue::Waiting() {
  return PlayersIn("waiting", "rowid");
}

std::optional<std::vector<Player>> ReviewQueue::Approved() {
  return PlayersIn("approved", "listed");
}

bool ReviewQueue::Approve(const std::string& qq) { return Decide(qq, "approved"); }

bool ReviewQueue::Reject(const std::string& qq) { return Decide(qq, "rejected"); }

std::optional<std::vector<Player>> ReviewQueue::PlayersIn(const std::string& state,
                                                          const std::string& order) {
  Connection db(file_, samples_);
  if (!db.Ready()) return std::nullopt;
  // order is placed into the SQL text as a column name. rowid keeps waiting applications in the
  // order they were last inserted, and listed keeps approved ones in the order they were approved.
  const auto rows = db.Run("SELECT qq, farm, pasture, condition FROM applications WHERE state = ? "
                           "ORDER BY " + order, {state});
  if (!rows) return std::nullopt;
  std::vector<Player> players;
  for (const TextRow& row : *rows) players.push_back({row[0], row[1], row[2], row[3]});
  return players;
}

// Only a waiting row changes. On approval the row gets max(listed) + 1, so after listed numbers 1
// to 3 it gets 4; on rejection listed becomes NULL because the CASE has no ELSE. Checking
// Changes() == 1 turns a missing or non-waiting number into false.
bool ReviewQueue::Decide(const std::string& qq, const std::string& state) {
  Connection db(file_, samples_);
  return db.Ready() &&
         db.Exec("UPDATE applications SET state = ?, listed = CASE WHEN ? = 'approved' THEN "
                 "(SELECT coalesce(max(listed), 0) + 1 FROM applications) END "
                 "WHERE qq = ? AND state = 'waiting'",
                 {state, state, qq}) &&
         db.Changes() == 1;
}

}  // namespace velsite
