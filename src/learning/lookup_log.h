#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "learning/database.h"
#include "learning/history.h"

// The log of look-ups beside the database. A look-up on the command line is a whole process of a
// few milliseconds, and opening SQLite, reading its log and committing would add more than one
// to each. So a look-up appends its items to a plain file beside the database, in one write
// under a shared lock, and the items are moved into the history later, in one transaction: by
// the next command that reads or clears the history, or by the look-up that finds the log grown
// to kLogMoveBytes.
//
// Moving claims the log by renaming it (look-ups then start a new one), waits for the look-ups
// still writing into it, and records the claimed file's name in the same transaction as its
// items; the file is removed after the commit. A mover stopped at any point leaves either the
// log, a claimed file not yet recorded (moved by the next mover), or one recorded (only
// removed): no item is lost or kept twice.
namespace ravelin::learning {

// How large the log grows before the look-up that reaches it moves it: some two hundred items.
inline constexpr std::size_t kLogMoveBytes = std::size_t{16} * 1024;

// "<database>-lookups".
std::string lookup_log_path(const std::string& database_path);

struct LogWrite {
  std::string error;  // why the items could not be written; empty when they were
  bool full = false;  // the log has reached kLogMoveBytes
};

// Appends the items to the log of the database at `database_path`, making the log and its
// folders when needed.
LogWrite append_to_lookup_log(const std::string& database_path,
                              const std::vector<HistoryItem>& items);

// True when the database has items waiting in a log.
bool has_lookup_log(const std::string& database_path);

// Moves every item waiting in the database's logs into its history, in one transaction;
// `keep` false drops them instead (the history is being cleared). Throws DatabaseError when a
// log cannot be read or the database written, and then moves nothing.
void move_lookup_log(Database& database, bool keep = true);

// The items in a log's bytes, in order. Lines that are not whole items (a write cut short by a
// full disk) are passed over.
std::vector<HistoryItem> parse_lookup_log(std::string_view bytes);
// The bytes that append `items` to a log.
std::string lookup_log_text(const std::vector<HistoryItem>& items);

}  // namespace ravelin::learning
