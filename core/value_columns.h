#pragma once
// Column tables of the value classes that build one INSERT per row: each column's
// name, the property that holds it and the width its text is cut to. A statement is
// built, an object reset and a source row copied by walking one list, so the order
// of the columns is written once.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/sql_columns.h"
#include "core/trigger_dispatch.h"
#include "foundation/sql_text.h"
#include "platform/db/query.h"
#include "platform/db/value.h"

namespace qvn {

// Column names compare without regard to case.
bool sameColumnName(std::string_view a, std::string_view b);
// Today's local date as the process writes it, "yyyy/mm/dd".
std::string localDateText();

template <class Owner>
struct ValueColumn {
  using Member = std::variant<std::string Owner::*, double Owner::*, std::int32_t Owner::*>;
  std::string_view name;
  Member member;
  std::size_t width = 0;  // text columns: characters kept; 0 writes the whole text
};

template <class Owner>
class ValueColumns {
 public:
  ValueColumns(std::initializer_list<ValueColumn<Owner>> columns) : columns_(columns) {
    for (const auto& c : columns_) {
      if (!names_.empty()) names_ += ", ";
      names_ += '[';
      names_ += c.name;
      names_ += ']';
    }
  }

  const std::vector<ValueColumn<Owner>>& list() const { return columns_; }

  const ValueColumn<Owner>* find(std::string_view name) const {
    for (const auto& c : columns_)
      if (sameColumnName(c.name, name)) return &c;
    return nullptr;
  }

  // Each column's name with the kind its member is read and written as, for a
  // statement that copies the row without the class (no width cut).
  std::vector<SqlColumn> sqlColumns() const {
    // In the order of the member variant's alternatives.
    constexpr ColumnKind kinds[] = {ColumnKind::Text, ColumnKind::Float, ColumnKind::Integer};
    std::vector<SqlColumn> out;
    for (const auto& c : columns_) out.push_back({c.name, kinds[c.member.index()]});
    return out;
  }

  // "[CO], [Branch], ..." in table order.
  const std::string& bracketedNames() const { return names_; }

  // Every value as a quoted literal, separated by "," with no blank: texts cut to
  // their width first, numbers in the general decimal form.
  std::string quotedValues(const Owner& owner) const {
    std::string out;
    for (const auto& c : columns_) {
      if (!out.empty()) out += ',';
      out += sqlValue(owner, c);
    }
    return out;
  }

  // A text of the named column as the INSERT writes it: cut to the column's width
  // and quoted, so that a statement looking for a written row finds it.
  std::string textLiteral(std::string_view name, const std::string& text) const {
    const auto* c = find(name);
    if (!c) throw std::out_of_range("No column " + std::string(name));
    return sqlQuote(c->width ? firstCharacters(text, c->width) : text);
  }

  // "INSERT INTO <table> ( [A], [B] ) VALUES ( 'a','b')"
  std::string insertSQL(std::string_view table, const Owner& owner) const {
    return sqlInsert(table, names_, quotedValues(owner));
  }

  // Texts empty, numbers 0.
  void clear(Owner& owner) const {
    for (const auto& c : columns_)
      std::visit([&](auto m) { owner.*m = {}; }, c.member);
  }

  static std::string sqlValue(const Owner& owner, const ValueColumn<Owner>& c) {
    return std::visit(
        [&](auto m) -> std::string {
          const auto& v = owner.*m;
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>)
            return sqlQuote(c.width ? firstCharacters(v, c.width) : v);
          else if constexpr (std::is_same_v<T, double>)
            return sqlQuote(floatToText(v));
          else
            return sqlQuote(std::to_string(v));
        },
        c.member);
  }

  // Stores a value read from a database as the property's type: a text as text, a
  // number as number; NULL gives "" or 0. A text that is no number throws.
  static void assign(Owner& owner, const ValueColumn<Owner>& c, const db::Value& value) {
    std::visit(
        [&](auto m) {
          auto& v = owner.*m;
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>)
            v = value.asString();
          else if constexpr (std::is_same_v<T, double>)
            v = value.asFloat();
          else
            v = static_cast<std::int32_t>(value.asInteger());
        },
        c.member);
  }

  static db::Value value(const Owner& owner, const ValueColumn<Owner>& c) {
    return std::visit(
        [&](auto m) -> db::Value {
          const auto& v = owner.*m;
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::int32_t>)
            return db::Value(static_cast<std::int64_t>(v));
          else
            return db::Value(v);
        },
        c.member);
  }

  bool set(Owner& owner, std::string_view name, const db::Value& v) const {
    const auto* c = find(name);
    if (!c) return false;
    assign(owner, *c, v);
    return true;
  }

  db::Value get(const Owner& owner, std::string_view name) const {
    const auto* c = find(name);
    if (!c) throw std::out_of_range("No column " + std::string(name));
    return value(owner, *c);
  }

  // Copies every column except those in `skip` from the query's current row, each
  // read as its property's type. A column missing from the row throws. The columns'
  // positions are found once per result set.
  void copyRow(Owner& owner, const db::Query& query,
               std::span<const std::string_view> skip = {}) const {
    constexpr int kSkipped = -2;
    const auto& at = query.positions({this, skip.data()}, [&] {
      std::vector<int> positions;
      positions.reserve(columns_.size());
      for (const auto& c : columns_) {
        bool skipped = false;
        for (auto s : skip)
          if (s.size() == c.name.size() && sameColumnName(s, c.name)) skipped = true;
        positions.push_back(skipped ? kSkipped : query.position(std::string(c.name)));
      }
      return positions;
    });
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (at[i] == kSkipped) continue;
      if (at[i] < 0) query.fieldByName(std::string(columns_[i].name));  // throws, naming the field
      assign(owner, columns_[i], query.valueAt(at[i]));
    }
  }

 private:
  std::vector<ValueColumn<Owner>> columns_;
  std::string names_;
};

}  // namespace qvn
