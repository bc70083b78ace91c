#pragma once
// A query bound to a connection: SQL text as lines, named parameters, open fetches
// every row at once, fields read by name.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/connection.h"

namespace qvn::db {

// A field refers to its query's current result set, like the value it reads.
class Field {
 public:
  Field(const std::string& name, const Value* value) : name_(&name), value_(value) {}
  const std::string& name() const { return *name_; }
  bool isNull() const { return value_ == nullptr || value_->isNull(); }
  std::string asString() const { return value_ ? value_->asString() : std::string(); }
  double asFloat() const { return value_ ? value_->asFloat() : 0.0; }
  std::int64_t asInteger() const { return value_ ? value_->asInteger() : 0; }
  const Value& value() const;

 private:
  const std::string* name_;
  const Value* value_;
};

class Query {
 public:
  Query() = default;
  explicit Query(Connection& connection, std::string name = {})
      : connection_(&connection), name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void setConnection(Connection& connection) { connection_ = &connection; }
  Connection* connection() const { return connection_; }

  // SQL text.
  void clearSql() { sql_.clear(); }
  void addSql(std::string line) { sql_.push_back(std::move(line)); }
  void setSql(std::string text);
  const std::vector<std::string>& sqlLines() const { return sql_; }
  std::string sqlText() const;  // lines joined by line breaks

  // Provider options ("CursorType", "FetchAll"): accepted; every open fetches all rows.
  void setOption(const std::string& name, const std::string& value);

  // Parameters by name (without the colon), kept until clearParams; new SQL text keeps
  // them, and only the names the text holds are bound.
  void setParam(const std::string& name, Value value);
  void clearParams() { params_.clear(); }

  void open();
  void close();
  bool active() const { return active_; }
  bool eof() const { return !active_ || row_ >= rows_.rows.size(); }
  bool isEmpty() const { return !active_ || rows_.rows.empty(); }
  void first() { row_ = 0; }
  void next() {
    if (row_ < rows_.rows.size()) ++row_;
  }
  std::size_t recordCount() const { return active_ ? rows_.rows.size() : 0; }
  const std::vector<std::string>& columns() const { return rows_.columns; }

  // The field of the current row; throws std::out_of_range naming a missing field.
  Field fieldByName(const std::string& name) const;
  bool hasField(const std::string& name) const;

  // Positions of a caller's list of fields in the current result set (-1: missing),
  // worked out by `find` once per result set; `key` tells the caller's lists apart.
  using PositionsKey = std::pair<const void*, const void*>;
  const std::vector<int>& positions(PositionsKey key, const std::function<std::vector<int>()>& find) const;
  // The position of a field in the current result set, -1 when it has none (the first
  // of that name). Fields asked for in the result's own order are found without a search.
  int position(const std::string& name) const;
  // The value at a position of the current row; NULL after the last row.
  const Value& valueAt(int position) const;

  // Runs the SQL text as a batch without a result set, in the caller's transaction if any.
  void execute();

 private:
  // Each name asked for is looked up once per result set.
  int columnIndex(const std::string& name) const;

  Connection* connection_ = nullptr;
  std::string name_;
  std::vector<std::string> sql_;
  Params params_;
  ResultSet rows_;
  mutable std::unordered_map<std::string, int> columnsByName_;  // as the caller wrote them
  mutable std::vector<std::pair<PositionsKey, std::vector<int>>> positions_;
  mutable std::size_t nextPosition_ = 0;  // where position() looks first
  mutable int distinctNames_ = -1;        // whether no two columns share a name; -1 unknown
  std::size_t row_ = 0;
  bool active_ = false;
};

}  // namespace qvn::db
