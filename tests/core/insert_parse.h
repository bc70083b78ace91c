#pragma once
// Reads back an INSERT built by a value class: its table, its column names and its
// quoted values, so that tests can check one column without restating the rest.
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvn::test {

struct ParsedInsert {
  std::string table;
  std::vector<std::string> columns;
  std::vector<std::string> values;  // unquoted
  std::string value(const std::string& column) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == column) return values.at(i);
    throw std::out_of_range("no column " + column);
  }
};

// "INSERT INTO T ( [A], [B] ) VALUES ( 'x','y')"
inline ParsedInsert parseInsert(const std::string& sql) {
  ParsedInsert p;
  const std::string head = "INSERT INTO ";
  if (sql.rfind(head, 0) != 0) throw std::runtime_error("not an INSERT: " + sql);
  std::size_t pos = head.size();
  const std::size_t open = sql.find(" ( ", pos);
  p.table = sql.substr(pos, open - pos);
  const std::size_t valuesAt = sql.find(" ) VALUES ( ", open);
  for (std::size_t i = open; i < valuesAt;) {
    const std::size_t a = sql.find('[', i);
    if (a == std::string::npos || a > valuesAt) break;
    const std::size_t b = sql.find(']', a);
    p.columns.push_back(sql.substr(a + 1, b - a - 1));
    i = b + 1;
  }
  pos = valuesAt + 12;
  while (pos < sql.size() && sql[pos] == '\'') {
    std::string v;
    ++pos;
    for (;;) {
      if (sql.at(pos) == '\'') {
        if (pos + 1 < sql.size() && sql[pos + 1] == '\'') {
          v += '\'';
          pos += 2;
          continue;
        }
        ++pos;
        break;
      }
      v += sql[pos++];
    }
    p.values.push_back(v);
    if (pos < sql.size() && sql[pos] == ',') ++pos;
  }
  if (sql.substr(pos) != ")") throw std::runtime_error("bad INSERT ending: " + sql.substr(pos));
  return p;
}

// "A, B, C" as a list.
inline std::vector<std::string> splitNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    names.push_back(name);
    start = end + 1;
  }
  return names;
}

}  // namespace qvn::test
