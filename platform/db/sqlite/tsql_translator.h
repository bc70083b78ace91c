#pragma once
// Turns the T-SQL that the suite writes into statements SQLite runs with SQL
// Server's meaning, in one pass over the text; literals, bracketed names and comments
// are whole tokens, so nothing inside them is ever taken for syntax.
#include <cstdint>
#include <forward_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvn::db::sqlite {

// What the translation fills in from the running connection.
struct TranslateContext {
  std::string timestamp;  // current_timestamp, "yyyy/mm/dd hh:mm:ss"
  std::int64_t spid = 0;  // @@SPID
};

// One statement SQLite can prepare: parameters are written ?1, ?2 ... and
// paramNames[i] is the name (without colon) that ?(i+1) stands for. Text literals
// whose place holds no name of the result are lifted out as parameters too, so that
// statements of one shape share one prepared form: for them paramNames[i] is empty
// and literals[i] holds the text (quotes removed). Names and literals are views into
// the batch's text, or into `owned` for a text the translation made itself: the
// statement is run while the batch's text lives.
struct PlainStatement {
  std::string sql;
  std::vector<std::string_view> paramNames;
  std::vector<std::string_view> literals;
  std::forward_list<std::string> owned;  // its texts stay where they are when the statement moves
  // INSERT, UPDATE, DELETE or SELECT: worth keeping prepared for the next statement
  // of its shape.
  bool reusable = false;
};

// IF [NOT] EXISTS ( <select> ) <statement> [ELSE <statement>] becomes a test and two
// branches that the engine runs itself; anything else is one plain statement.
struct Statement {
  PlainStatement plain;
  bool conditional = false;
  bool negated = false;  // IF NOT EXISTS
  PlainStatement test;
  std::unique_ptr<Statement> whenTrue;
  std::unique_ptr<Statement> whenFalse;  // null when there is no ELSE
};

// Every statement of a batch, split at ";" outside literals, names and comments (those
// with nothing but blanks and comments are dropped), and translated. Throws SqlError
// for an unclosed literal, name or comment, or a form the engine does not take.
std::vector<Statement> translateBatch(std::string_view sql, const TranslateContext& context);

}  // namespace qvn::db::sqlite
