#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// The learner's database: one SQLite file that holds the history, the saved words and their
// reviews. The SQLite C API is used directly through the two small owners below. Every change
// runs in one transaction (BEGIN IMMEDIATE, so that writers queue on the busy timeout instead of
// failing midway); the journal is a write-ahead log; the schema's version is PRAGMA user_version
// and the file is marked as Ravelin's by PRAGMA application_id, so that a file of another program
// is never mistaken for ours.
namespace ravelin::learning {

// The schema this program writes; a file of a higher version is refused, untouched.
inline constexpr int kSchemaVersion = 3;
// "RVLN": the mark of a Ravelin database in its header.
inline constexpr std::int32_t kApplicationId = 0x52564C4E;
// How long a process waits for another's transaction before it gives up.
inline constexpr int kBusyTimeoutMs = 10000;
// The write-ahead log's size, in pages, from which a closing connection copies it into the file.
inline constexpr int kCheckpointPages = 64;
// The same for a connection that stays open for many changes (a review, the prompt): SQLite's
// own automatic checkpoint.
inline constexpr int kLongCheckpointPages = 1000;

// A failure of the database, with a message that names the file.
struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql, const std::string& path);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;

  // Binds from position 1 on; each returns the statement for chaining.
  Statement& bind(int position, std::int64_t value);
  Statement& bind(int position, double value);
  Statement& bind(int position, std::string_view text);
  Statement& bind_null(int position);

  // The next row: true while there is one.
  bool step();
  // Runs a statement that returns no row.
  void run();
  void reset();

  std::int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  // The same without a copy, valid until the next step or reset.
  std::string_view view(int column) const;
  // The same, or nothing for a null.
  std::optional<std::string_view> view_or_null(int column) const;
  bool is_null(int column) const;

 private:
  void check(int code, std::string_view what) const;

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  std::string path_;
};

// Why a database could not be used.
enum class OpenStatus {
  opened,
  absent,   // no file yet (or an empty one) and none was to be made
  refused,  // a file that is not ours, damaged, or newer: left as it is
  failed,   // it could not be opened or made (a read-only folder, a full disk)
};

class Database;

struct OpenResult {
  std::unique_ptr<Database> database;  // set when `status` is opened
  OpenStatus status = OpenStatus::failed;
  std::string message;  // one line naming the file, when not opened
};

class Database {
 public:
  // Opens the file at `path`. With `create`, a missing file is made (with its folders), and the
  // schema brought to the current version; without, a missing file is `absent`.
  static OpenResult open(const std::string& path, bool create);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& path() const { return path_; }
  Statement prepare(std::string_view sql) { return Statement(db_, sql, path_); }
  void execute(std::string_view sql);
  // Rows changed by the last statement.
  int changes() const;
  // The schema of the file: kSchemaVersion, or older in a file that may only be read.
  int schema_version() const { return schema_version_; }

  // Runs `change` in one immediate transaction: committed when it returns, rolled back when it
  // throws (and the exception passed on).
  template <typename Change>
  void transaction(Change change);

 private:
  void use_write_ahead_log();
  Database(sqlite3* db, std::string path);
  static int count_log_pages(void* self, sqlite3* db, const char* schema, int pages);
  void migrate();
  void rollback() noexcept;

  sqlite3* db_;
  std::string path_;
  int log_pages_ = 0;  // in the write-ahead log after this connection's last commit
  int schema_version_ = kSchemaVersion;
};

template <typename Change>
void Database::transaction(Change change) {
  execute("BEGIN IMMEDIATE");
  try {
    change();
  } catch (...) {
    rollback();
    throw;
  }
  execute("COMMIT");
}

// Why the file at `path` would be refused, read from its first bytes without SQLite (a few
// system calls, for the look-ups that only append to the log beside it): the message of
// Database::open, or empty when the file is absent, empty, or may be ours. A file whose mark is
// still in its write-ahead log reads as blank here; Database::open has the last word.
std::string header_refusal(const std::string& path);

// Where the database lives: $RAVELIN_DB, else $XDG_DATA_HOME/ravelin/ravelin.sqlite3, else
// ~/.local/share/ravelin/ravelin.sqlite3. Empty when none of these can be made out (no HOME).
std::string database_path();

}  // namespace ravelin::learning
