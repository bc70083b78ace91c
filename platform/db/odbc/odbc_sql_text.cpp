/*
 * Scans T-SQL text one character at a time. opaqueSpan skips each literal, bracketed name and
 * comment whole, so only colons and semicolons outside them are acted on. toOdbcMarkers copies
 * those spans unchanged and swaps each bare :name for ?, recording the names in order.
 * splitOdbcBatch cuts at bare semicolons and keeps a piece only if it holds a literal or a
 * non-blank character outside comments. hasOdbcStatement runs that split and asks only whether it
 * came back empty.
 */
#include "platform/db/odbc/odbc_sql_text.h"

#include <cctype>

namespace qvn::db {

namespace {

bool isNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The end of a literal closed by `close`, where a doubled `close` stands for itself.
// An unclosed one runs to the end of the text.
std::size_t endOfQuoted(std::string_view s, std::size_t start, char close) {
  // For 'it''s' (7 characters, start 0), the quotes at 3 and 4 are skipped as a pair and the one
  // at 6 ends it, returning 7.
  for (std::size_t i = start + 1; i < s.size(); ++i) {
    if (s[i] != close) continue;
    if (i + 1 < s.size() && s[i + 1] == close) {
      ++i;
      continue;
    }
    return i + 1;
  }
  return s.size();
}

// SQL Server nests block comments.
std::size_t endOfBlockComment(std::string_view s, std::size_t start) {
  int depth = 0;
  std::size_t i = start;
  while (i < s.size()) {
    if (s.compare(i, 2, "/*") == 0) {
      ++depth;
      i += 2;
    } else if (s.compare(i, 2, "*/") == 0) {
      i += 2;
      if (--depth == 0) return i;
    } else {
      ++i;
    }
  }
  return s.size();
}

enum class Span { None, Literal, Comment };

// When a literal, bracketed name or comment starts at i: its kind and its end.
Span opaqueSpan(std::string_view s, std::size_t i, std::size_t& end) {
  switch (s[i]) {
    case '\'':
      end = endOfQuoted(s, i, '\'');
      return Span::Literal;
    case '"':
      end = endOfQuoted(s, i, '"');
      return Span::Literal;
    case '[':
      end = endOfQuoted(s, i, ']');
      return Span::Literal;
    case '-':
      // A lone '-' is an operator; "--" runs past its newline, so the newline stays part of the
      // span.
      if (s.compare(i, 2, "--") != 0) return Span::None;
      end = s.find('\n', i);
      end = end == std::string_view::npos ? s.size() : end + 1;
      return Span::Comment;
    case '/':
      if (s.compare(i, 2, "/*") != 0) return Span::None;
      end = endOfBlockComment(s, i);
      return Span::Comment;
    default:
      return Span::None;
  }
}

}  // namespace

OdbcStatementText toOdbcMarkers(std::string_view sql) {
  OdbcStatementText out;
  out.text.reserve(sql.size());
  std::size_t i = 0;
  while (i < sql.size()) {
    std::size_t end = 0;
    // Spans are copied unchanged, so a colon inside a literal, bracket or comment never becomes a
    // marker.
    if (opaqueSpan(sql, i, end) != Span::None) {
      out.text.append(sql.substr(i, end - i));
      i = end;
      continue;
    }
    // A colon at the very end is copied as itself; "::" is copied as a pair so its second colon is
    // never read as a parameter start.
    if (sql[i] == ':' && i + 1 < sql.size()) {
      if (sql[i + 1] == ':') {
        out.text.append("::");
        i += 2;
        continue;
      }
      // ":CO, 1" yields parameter "CO" and text "?, 1".
      if (isNameStart(sql[i + 1])) {
        std::size_t nameEnd = i + 2;
        while (nameEnd < sql.size() && isNameChar(sql[nameEnd])) ++nameEnd;
        out.parameterNames.emplace_back(sql.substr(i + 1, nameEnd - i - 1));
        out.text.push_back('?');
        i = nameEnd;
        continue;
      }
    }
    out.text.push_back(sql[i]);
    ++i;
  }
  return out;
}

std::vector<std::string> splitOdbcBatch(std::string_view sql) {
  std::vector<std::string> statements;
  std::size_t pieceStart = 0;
  // A literal sets this, so a piece holding only '' is kept, while one of blanks and comments is
  // not.
  bool significant = false;
  auto finishPiece = [&](std::size_t pieceEnd) {
    if (significant) statements.emplace_back(sql.substr(pieceStart, pieceEnd - pieceStart));
    significant = false;
  };
  std::size_t i = 0;
  while (i < sql.size()) {
    std::size_t end = 0;
    Span span = opaqueSpan(sql, i, end);
    if (span != Span::None) {
      if (span == Span::Literal) significant = true;
      i = end;
      continue;
    }
    if (sql[i] == ';') {
      finishPiece(i);
      pieceStart = i + 1;
    } else if (!isBlank(sql[i])) {
      significant = true;
    }
    ++i;
  }
  // The text after the last ';' is a piece too; "a;;b;" gives "a" and "b".
  finishPiece(sql.size());
  return statements;
}

bool hasOdbcStatement(std::string_view sql) { return !splitOdbcBatch(sql).empty(); }

}  // namespace qvn::db
