#include "learning/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/shared_file.h"

namespace ravelin::learning {
namespace {

// The schema, one step per version: step i brings a file of version i to version i + 1. A step
// is never edited once released; a change of the schema is a new step.
const std::vector<std::string_view> kMigrations = {
    // 0 -> 1: the history, the saved words with their schedule, and every review answered.
    R"sql(
CREATE TABLE history (
  id INTEGER PRIMARY KEY,
  at INTEGER NOT NULL,            -- seconds since 1970
  kind TEXT NOT NULL,             -- look-up, define, info, english
  query TEXT NOT NULL,
  first_entry TEXT NOT NULL DEFAULT ''
);
CREATE TABLE words (
  simplified TEXT PRIMARY KEY,
  traditional TEXT NOT NULL,      -- each entry's, a line each
  pinyin TEXT NOT NULL,           -- each entry's numbered reading, a line each
  definitions TEXT NOT NULL,      -- each entry's senses joined by "/", a line each
  saved_at INTEGER NOT NULL,
  due INTEGER,                    -- null while the word is new
  stability REAL,
  difficulty REAL,
  last_review INTEGER,
  reviews INTEGER NOT NULL DEFAULT 0,
  lapses INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX words_by_due ON words (due);
CREATE INDEX words_by_saved ON words (saved_at);
CREATE TABLE reviews (
  id INTEGER PRIMARY KEY,
  simplified TEXT NOT NULL,
  at INTEGER NOT NULL,
  rating INTEGER NOT NULL,        -- 1 again, 2 hard, 3 good, 4 easy
  was_new INTEGER NOT NULL,
  stability REAL NOT NULL,
  difficulty REAL NOT NULL,
  interval_days INTEGER NOT NULL
);
CREATE INDEX reviews_by_time ON reviews (at);
)sql",
    // 1 -> 2: the new cards in the order they were saved, so that a review finds its first new
    // cards without reading every card.
    R"sql(
CREATE INDEX words_new ON words (saved_at) WHERE due IS NULL;
)sql",
    // 2 -> 3: the look-up logs already moved into the history (see lookup_log.h), by file name,
    // so that a log whose mover stopped before removing it is not moved twice; and what a word
    // showed when it was saved, in an index of its own, so that a listing reads nothing else.
    R"sql(
CREATE TABLE moved_logs (name TEXT PRIMARY KEY);
-- What a saved word showed when it was saved (see SavedWord): its headword and readings as a
-- listing shows them, and its HSK level; null where they were not kept.
ALTER TABLE words ADD COLUMN shown TEXT;
ALTER TABLE words ADD COLUMN level TEXT;
-- The order in which words were added, the row's number (an index cannot name the rowid), so
-- that one index holds a listing whole, in the order of saving: the listing reads it alone,
-- never the rows with their definitions. It serves every order by the time of saving.
ALTER TABLE words ADD COLUMN added INTEGER;
UPDATE words SET added = rowid;
CREATE INDEX words_listing ON words (saved_at, added, shown, level, due);
DROP INDEX words_by_saved;
)sql",
};

std::string sqlite_message(sqlite3* db) {
  return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

std::int64_t pragma_number(sqlite3* db, const char* sql, int& code) {
  sqlite3_stmt* statement = nullptr;
  code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  std::int64_t value = 0;
  if (code == SQLITE_OK) {
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      value = sqlite3_column_int64(statement, 0);
      code = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return value;
}

struct Header {
  std::int64_t application_id = 0;
  std::int64_t version = 0;
  std::int64_t objects = 0;  // tables, indexes, views and triggers
};

// Reads what the file says it is, writing nothing. The SQLite error code when it cannot. The
// three figures come from one snapshot: read apart, a file another process is making could show
// its tables but not yet its mark, and look foreign.
int read_header(sqlite3* db, Header& header) {
  const bool own_transaction = sqlite3_get_autocommit(db) != 0;
  if (own_transaction) {
    if (const int code = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); code != SQLITE_OK) {
      return code;
    }
  }
  int code = SQLITE_OK;
  header.application_id = pragma_number(db, "PRAGMA application_id", code);
  if (code == SQLITE_OK) header.version = pragma_number(db, "PRAGMA user_version", code);
  if (code == SQLITE_OK) {
    header.objects = pragma_number(db, "SELECT count(*) FROM sqlite_master", code);
  }
  if (own_transaction) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return code;
}

bool is_blank(const Header& header) {
  return header.application_id == 0 && header.version == 0 && header.objects == 0;
}

// The reason a file is refused, or empty when it is ours and this program can use it.
std::string refusal(const std::string& path, const Header& header) {
  if (is_blank(header)) return "";
  if (header.application_id != kApplicationId) {
    return path + " is not a Ravelin database; it is left as it is";
  }
  if (header.version > kSchemaVersion) {
    return path + " comes from a newer Ravelin (schema " + std::to_string(header.version) +
           ", this one knows " + std::to_string(kSchemaVersion) + "); it is left as it is";
  }
  return "";
}

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() {
    if (db != nullptr) sqlite3_close_v2(db);
  }
  sqlite3* release() {
    sqlite3* owned = db;
    db = nullptr;
    return owned;
  }
};

// Set once, before SQLite starts (it refuses later). The page cache would otherwise lay out a
// block of 20 pages at a connection's first read, writing into each: some 20 page faults that
// a one-shot look-up, which reads a handful of pages, pays for nothing. Without the block each
// page is allocated as it is needed. Nor does SQLite count its memory (no one asks), which
// took a lock at every allocation.
void configure_sqlite() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  static_cast<void>(configured);
}

bool file_exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql, const std::string& path)
    : db_(db), path_(path) {
  check(sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr),
        "prepare");
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      statement_(std::exchange(other.statement_, nullptr)),
      path_(std::move(other.path_)) {}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

void Statement::check(int code, std::string_view what) const {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  std::string message = "the database " + path_;
  if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
    message += " is damaged (" + sqlite_message(db_) + "); it is left as it is";
  } else {
    message += " failed to " + std::string(what) + ": " + sqlite_message(db_);
  }
  throw DatabaseError(message);
}

Statement& Statement::bind(int position, std::int64_t value) {
  check(sqlite3_bind_int64(statement_, position, value), "bind");
  return *this;
}

Statement& Statement::bind(int position, double value) {
  check(sqlite3_bind_double(statement_, position, value), "bind");
  return *this;
}

Statement& Statement::bind(int position, std::string_view text) {
  check(sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT),
        "bind");
  return *this;
}

Statement& Statement::bind_null(int position) {
  check(sqlite3_bind_null(statement_, position), "bind");
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(statement_);
  check(code, "read or write");
  return code == SQLITE_ROW;
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
  return sqlite3_column_double(statement_, column);
}

std::string Statement::text(int column) const {
  const auto* bytes = sqlite3_column_text(statement_, column);
  if (bytes == nullptr) return "";
  return std::string(reinterpret_cast<const char*>(bytes),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::string_view Statement::view(int column) const {
  const auto* bytes = sqlite3_column_text(statement_, column);
  if (bytes == nullptr) return {};
  return {reinterpret_cast<const char*>(bytes),
          static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::optional<std::string_view> Statement::view_or_null(int column) const {
  // Text is never a null pointer, even empty; only a null is.
  const auto* bytes = sqlite3_column_text(statement_, column);
  if (bytes == nullptr) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(bytes),
                          static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool Statement::is_null(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Database::Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {
  sqlite3_wal_hook(db_, &Database::count_log_pages, this);
}

// Called after each commit with the pages now in the log. It stands in for SQLite's automatic
// checkpoint (which the hook replaces) for connections that commit many times.
int Database::count_log_pages(void* self, sqlite3* db, const char* schema, int pages) {
  static_cast<Database*>(self)->log_pages_ = pages;
  if (pages >= kLongCheckpointPages) sqlite3_wal_checkpoint(db, schema);
  return SQLITE_OK;
}

Database::~Database() {
  // A process that opens the file first rebuilds the log's index by reading the whole log, and
  // a log copied by a checkpoint counts as uncopied again then; only a closing connection that
  // has the file to itself copies it and removes it. So a one-command process leaves the log to
  // the next one (no disk flush for a look-up) until it has grown, and then copies it: the
  // flushes come once in many look-ups and the reading at open stays small.
  if (log_pages_ >= kCheckpointPages) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }
  sqlite3_close_v2(db_);
}

void Database::execute(std::string_view sql) {
  char* error = nullptr;
  const std::string statements(sql);
  const int code = sqlite3_exec(db_, statements.c_str(), nullptr, nullptr, &error);
  if (code == SQLITE_OK) return;
  std::string message = "the database " + path_;
  const std::string reason = error != nullptr ? error : sqlite_message(db_);
  sqlite3_free(error);
  if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
    message += " is damaged (" + reason + "); it is left as it is";
  } else {
    message += " failed: " + reason;
  }
  throw DatabaseError(message);
}

int Database::changes() const {
  return sqlite3_changes(db_);
}

void Database::rollback() noexcept {
  // A failed statement may already have ended the transaction; that is no further error.
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Switching a new file to WAL needs it to itself, and SQLite does not wait for that as it waits
// for a write: processes that make the file at the same moment take turns here.
void Database::use_write_ahead_log() {
  constexpr int kAttempts = 500;
  for (int attempt = 1;; ++attempt) {
    const int code = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (code != SQLITE_BUSY && code != SQLITE_LOCKED) break;
    if (attempt == kAttempts) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusyTimeoutMs / kAttempts));
  }
  // The mode now in force, whoever set it; a file that is still not in WAL mode works, only
  // readers then wait for writers.
  execute("PRAGMA journal_mode");
}

void Database::migrate() {
  transaction([this] {
    // Another process may have made or migrated the file since it was looked at.
    Header header;
    if (const int code = read_header(db_, header); code != SQLITE_OK) {
      throw DatabaseError("the database " + path_ + " cannot be read: " + sqlite_message(db_));
    }
    if (std::string refused = refusal(path_, header); !refused.empty()) {
      throw DatabaseError(refused);
    }
    for (auto version = static_cast<std::size_t>(header.version); version < kMigrations.size();
         ++version) {
      execute(kMigrations[version]);
    }
    execute("PRAGMA application_id = " + std::to_string(kApplicationId));
    execute("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  });
}

OpenResult Database::open(const std::string& path, bool create) {
  OpenResult result;
  if (path.empty()) {
    result.message = "no place for the learning database: set RAVELIN_DB or HOME";
    return result;
  }
  if (!file_exists(path)) {
    if (!create) {
      result.status = OpenStatus::absent;
      return result;
    }
    if (std::string folder; !make_parent_folders(path, &folder)) {
      result.message = "cannot make the database " + path + ": cannot make the folder " + folder +
                       ": " + std::strerror(errno);
      return result;
    }
  }
  configure_sqlite();
  Connection connection;
  // A connection serves one thread only, so SQLite need not take its lock at every call.
  int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  int code = sqlite3_open_v2(path.c_str(), &connection.db, flags, nullptr);
  if (code != SQLITE_OK && !create) {
    // A file that may only be read still lists its words.
    sqlite3_close_v2(connection.release());
    code = sqlite3_open_v2(path.c_str(), &connection.db, SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_READONLY,
                           nullptr);
  }
  if (code != SQLITE_OK) {
    result.message = "cannot open the database " + path + ": " + sqlite_message(connection.db);
    return result;
  }
  sqlite3_extended_result_codes(connection.db, 0);
  // The last connection to close would copy the log into the file and sync it: a look-up would
  // pay a disk flush for its history. The log is copied when it has grown instead (see
  // ~Database), and a killed process leaves it to the next one, as always.
  sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(connection.db, kBusyTimeoutMs);

  // What the file is, before anything is written to it.
  Header header;
  code = read_header(connection.db, header);
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
    result.status = OpenStatus::refused;
    result.message =
        code == SQLITE_NOTADB
            ? path + " is not a Ravelin database; it is left as it is"
            : path + " is damaged (" + sqlite_message(connection.db) + "); it is left as it is";
    return result;
  }
  if (code != SQLITE_OK) {
    result.message = "cannot read the database " + path + ": " + sqlite_message(connection.db);
    return result;
  }
  if (std::string refused = refusal(path, header); !refused.empty()) {
    result.status = OpenStatus::refused;
    result.message = std::move(refused);
    return result;
  }
  if (is_blank(header) && !create) {
    result.status = OpenStatus::absent;
    return result;
  }

  std::unique_ptr<Database> database(new Database(connection.release(), path));
  try {
    // From version 1 on, later versions only add indexes and what moving look-up logs writes:
    // a file that may only be read is read as it is.
    const bool readable_as_is = header.version >= 1 && header.application_id == kApplicationId &&
                                sqlite3_db_readonly(database->db_, "main") == 1;
    if (readable_as_is) database->schema_version_ = static_cast<int>(header.version);
    if ((header.version < kSchemaVersion || header.application_id != kApplicationId) &&
        !readable_as_is) {
      // A write-ahead log lets readers go on while a writer commits; a process killed midway
      // leaves the last committed state. Its journal mode is kept in the file.
      database->use_write_ahead_log();
      database->migrate();
    }
    // In WAL mode NORMAL still keeps every commit through a killed process; only a power cut
    // may cost the last ones, never consistency.
    database->execute("PRAGMA synchronous = NORMAL");
  } catch (const DatabaseError& error) {
    result.status = std::string_view(error.what()).ends_with("left as it is") ? OpenStatus::refused
                                                                              : OpenStatus::failed;
    result.message = error.what();
    return result;
  }
  result.database = std::move(database);
  result.status = OpenStatus::opened;
  return result;
}

std::string header_refusal(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  // SQLite's file header: 100 bytes, the version at 60 and the mark at 68, big-endian.
  unsigned char bytes[100];
  ssize_t count = 0;
  do {
    count = ::pread(fd, bytes, sizeof bytes, 0);
  } while (count < 0 && errno == EINTR);
  ::close(fd);
  if (count <= 0) return "";
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  if (count < static_cast<ssize_t>(sizeof bytes) ||
      std::string_view(reinterpret_cast<const char*>(bytes), kMagic.size()) != kMagic) {
    return refusal(path, Header{.application_id = 1, .version = 0, .objects = 1});
  }
  const auto number = [&bytes](std::size_t at) {
    const std::uint32_t value = (std::uint32_t{bytes[at]} << 24) |
                                (std::uint32_t{bytes[at + 1]} << 16) |
                                (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    return static_cast<std::int64_t>(static_cast<std::int32_t>(value));
  };
  Header header{.application_id = number(68), .version = number(60), .objects = 1};
  // Blank here may still be ours, marked in the write-ahead log only.
  if (header.application_id == 0 && header.version == 0) return "";
  return refusal(path, header);
}

std::string database_path() {
  if (const char* set = std::getenv("RAVELIN_DB"); set != nullptr && *set != '\0') return set;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
    return std::string(data) + "/ravelin/ravelin.sqlite3";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/share/ravelin/ravelin.sqlite3";
  }
  return "";
}

}  // namespace ravelin::learning
