#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "learning/database.h"

// The look-ups a learner made on the command line, each with its time and the first entry it
// answered with.
namespace ravelin::learning {

struct HistoryItem {
  std::int64_t at = 0;  // seconds since 1970
  std::string kind;     // "look-up", "define", "info" or "english"
  std::string query;
  std::string first_entry;  // the answer's first line; empty when it found nothing
};

// Records the items in one transaction.
void add_history(Database& database, const std::vector<HistoryItem>& items);
// The same inside a transaction already begun.
void insert_history(Database& database, const std::vector<HistoryItem>& items);

// The last `count` items, oldest first.
std::vector<HistoryItem> recent_history(Database& database, std::size_t count);

void clear_history(Database& database);

}  // namespace ravelin::learning
