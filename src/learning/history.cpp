/*
 * Reads and writes the history table through prepared statements. insert_history adds rows inside
 * a transaction the caller has already begun, and add_history wraps that call in its own
 * transaction. recent_history reads the newest rows and returns them oldest first, and
 * clear_history empties the table in one transaction.
 */
#include "learning/history.h"

#include <algorithm>
#include <limits>

namespace ravelin::learning {

void insert_history(Database& database, const std::vector<HistoryItem>& items) {
  if (items.empty()) return;
  // One statement serves every item: it is reset after each run so that it can be bound again for
  // the next row.
  Statement insert = database.prepare(
      "INSERT INTO history (at, kind, query, first_entry) VALUES (?1, ?2, ?3, ?4)");
  for (const HistoryItem& item : items) {
    insert.bind(1, item.at).bind(2, item.kind).bind(3, item.query).bind(4, item.first_entry);
    insert.run();
    insert.reset();
  }
}

void add_history(Database& database, const std::vector<HistoryItem>& items) {
  if (items.empty()) return;
  database.transaction([&] { insert_history(database, items); });
}

std::vector<HistoryItem> recent_history(Database& database, std::size_t count) {
  Statement select = database.prepare(
      "SELECT at, kind, query, first_entry FROM history ORDER BY id DESC LIMIT ?1");
  // Clamped so that a very large std::size_t count does not wrap to a negative number when cast to
  // std::int64_t.
  const auto most = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
  select.bind(1, static_cast<std::int64_t>(std::min(count, most)));
  std::vector<HistoryItem> items;
  while (select.step()) {
    items.push_back({select.integer(0), select.text(1), select.text(2), select.text(3)});
  }
  // Rows arrive newest first by id, so reversing them gives the oldest-first order the header
  // promises.
  std::reverse(items.begin(), items.end());
  return items;
}

void clear_history(Database& database) {
  database.transaction([&] { database.execute("DELETE FROM history"); });
}

}  // namespace ravelin::learning
