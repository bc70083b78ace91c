/*
 * Query keeps SQL as lines and parameters as a list. open hands the joined text and parameters to
 * the connection's select and holds the whole result set in memory; execute sends the same text as
 * a batch. Column lookups are cached per result set: columnIndex remembers each name as written,
 * position tries the column after the last hit first, and positions stores caller lists by key.
 * close clears all of these, and open calls close first.
 */
#include "platform/db/query.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "platform/os/ascii_text.h"

namespace qvn::db {
namespace {

const Value& nullValue() {
  static const Value v;
  return v;
}

// Whether no two names are equal without regard to case. Compares hashes of the folded
// names: a collision only answers "maybe not", which is always safe.
bool namesDistinct(const std::vector<std::string>& names) {
  // Each name is hashed byte by byte after folding A-Z to a-z, so "Id" and "ID" hash alike and
  // count as a repeat.
  std::vector<std::uint64_t> hashes;
  hashes.reserve(names.size());
  for (const auto& name : names) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    hashes.push_back(h);
  }
  std::sort(hashes.begin(), hashes.end());
  return std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end();
}

}  // namespace

// A Field made without a value, as past the last row, reads as the shared default Value.
const Value& Field::value() const { return value_ ? *value_ : nullValue(); }

// The text is kept as it is: a literal's own line breaks must reach the database unchanged.
void Query::setSql(std::string text) {
  sql_.clear();
  sql_.push_back(std::move(text));
}

std::string Query::sqlText() const {
  std::string text;
  for (std::size_t i = 0; i < sql_.size(); ++i) {
    if (i) text += '\n';
    text += sql_[i];
  }
  return text;
}

void Query::setOption(const std::string&, const std::string&) {}

void Query::setParam(const std::string& name, Value value) {
  std::string key = name;
  // ":CO" and "CO" name the same parameter; a case-insensitive match replaces the value in place,
  // keeping the first spelling.
  if (!key.empty() && key.front() == ':') key.erase(0, 1);
  for (auto& p : params_) {
    if (os::equalsIgnoringCase(p.first, key)) {
      p.second = std::move(value);
      return;
    }
  }
  params_.emplace_back(std::move(key), std::move(value));
}

void Query::open() {
  if (!connection_) throw SqlError("Query " + name_ + " has no connection");
  close();
  rows_ = connection_->select(sqlText(), params_);
  row_ = 0;
  active_ = true;
}

void Query::close() {
  active_ = false;
  rows_ = {};
  columnsByName_.clear();
  positions_.clear();
  nextPosition_ = 0;
  // -1 makes position() check the next result's column names for repeats again.
  distinctNames_ = -1;
  row_ = 0;
}

const std::vector<int>& Query::positions(PositionsKey key, const std::function<std::vector<int>()>& find) const {
  for (const auto& [k, list] : positions_)
    if (k == key) return list;
  // find runs only on the first call with a given key per result set; keys are compared in a
  // linear search.
  positions_.emplace_back(key, find());
  return positions_.back().second;
}

int Query::position(const std::string& name) const {
  if (!active_) return -1;
  const auto& columns = rows_.columns;
  // The shortcut needs distinct names: with a repeat, the column after the last hit could be the
  // second of that name, while columnIndex returns the first.
  if (distinctNames_ < 0) distinctNames_ = namesDistinct(columns) ? 1 : 0;
  // With columns A, B, C, asking A, B, C hits 0, 1, 2 without a search; asking C then A searches
  // for A and sets the guess to 1.
  if (distinctNames_ == 1 && nextPosition_ < columns.size() && os::equalsIgnoringCase(columns[nextPosition_], name))
    return static_cast<int>(nextPosition_++);
  const int found = columnIndex(name);
  if (found >= 0) nextPosition_ = static_cast<std::size_t>(found) + 1;
  return found;
}

const Value& Query::valueAt(int position) const {
  // A closed query, a negative position or a row past the last reads as the shared default Value.
  if (!active_ || position < 0 || row_ >= rows_.rows.size()) return nullValue();
  return rows_.rows[row_][static_cast<std::size_t>(position)];
}

int Query::columnIndex(const std::string& name) const {
  // Misses are cached as -1 too, and the key is the caller's spelling, so "id" and "ID" each get
  // their own entry.
  const auto known = columnsByName_.find(name);
  if (known != columnsByName_.end()) return known->second;
  int index = -1;
  for (std::size_t i = 0; i < rows_.columns.size() && index < 0; ++i)
    if (os::equalsIgnoringCase(rows_.columns[i], name)) index = static_cast<int>(i);
  columnsByName_.emplace(name, index);
  return index;
}

bool Query::hasField(const std::string& name) const { return active_ && columnIndex(name) >= 0; }

Field Query::fieldByName(const std::string& name) const {
  const int index = active_ ? columnIndex(name) : -1;
  if (index < 0) throw std::out_of_range(name_ + ": Field '" + name + "' not found");
  // Past the last row the field keeps the column's name but has no value, reading as NULL, empty
  // text or zero.
  if (row_ >= rows_.rows.size()) return Field(rows_.columns[index], nullptr);
  return Field(rows_.columns[index], &rows_.rows[row_][index]);
}

void Query::execute() {
  if (!connection_) throw SqlError("Query " + name_ + " has no connection");
  // Unlike open, this leaves the current result set and its caches as they are.
  connection_->executeBatch(sqlText(), params_);
}

}  // namespace qvn::db
