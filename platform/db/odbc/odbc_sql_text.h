#pragma once
// Reading T-SQL batch text the way the server does: quoted literals ('...' and "..."),
// bracketed names ([...]) and comments (-- and /* */) are opaque, so a colon or a
// semicolon inside them means nothing.
#include <string>
#include <string_view>
#include <vector>

namespace qvn::db {

struct OdbcStatementText {
  std::string text;                         // with every :name replaced by ?
  std::vector<std::string> parameterNames;  // in order of appearance, repeats kept
};

// Turns the suite's named parameters (":CO") into ODBC markers. "::" (a scope
// qualifier) is left alone.
OdbcStatementText toOdbcMarkers(std::string_view sql);

// The statements of a batch, split at each ";" outside literals, brackets and
// comments, without the ";". Pieces holding nothing but blanks and comments are
// dropped.
std::vector<std::string> splitOdbcBatch(std::string_view sql);

// Whether the text holds anything besides blanks, semicolons and comments.
bool hasOdbcStatement(std::string_view sql);

}  // namespace qvn::db
