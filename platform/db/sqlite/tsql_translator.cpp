#include "platform/db/sqlite/tsql_translator.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "platform/db/sql_error.h"

namespace qvn::db::sqlite {
namespace {

using Tokens = std::span<const Token>;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Bytes of multi-byte UTF-8 characters count as name characters, as SQLite takes them.
bool isWordStart(char c) { return isLetter(c) || c == '_' || c == '#' || static_cast<unsigned char>(c) >= 0x80; }
bool isWordChar(char c) { return isWordStart(c) || isDigit(c) || c == '$' || c == '@'; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

bool isSignificant(const Token& t) { return t.kind != TokenKind::Space && t.kind != TokenKind::Comment; }
bool isWord(const Token& t, std::string_view word) { return t.kind == TokenKind::Word && iequals(t.text, word); }
bool isSymbol(const Token& t, char c) { return t.kind == TokenKind::Symbol && t.text.size() == 1 && t.text[0] == c; }

// Index of the first significant token at or after `from`; tokens.size() when none.
std::size_t nextSignificant(Tokens tokens, std::size_t from) {
  while (from < tokens.size() && !isSignificant(tokens[from])) ++from;
  return from;
}

bool hasSignificant(Tokens tokens) { return nextSignificant(tokens, 0) < tokens.size(); }

// End of a quoted token whose closing character doubles as its escape ('', ]], "").
std::size_t closeQuoted(std::string_view sql, std::size_t pos, char close, const char* what) {
  for (std::size_t i = pos; i < sql.size(); ++i) {
    if (sql[i] != close) continue;
    if (i + 1 < sql.size() && sql[i + 1] == close) {
      ++i;
      continue;
    }
    return i + 1;
  }
  throw SqlError(std::string("Unclosed ") + what + " in the statement text");
}

std::string quoteLiteral(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

// Where text literals become parameters: nowhere (definitions: a DEFAULT takes no
// parameter), everywhere (UPDATE, DELETE, the test of an IF), from the top-level
// VALUES or SELECT of an INSERT on (before it are the names), or from the top-level
// FROM of a SELECT on (before it, a literal names its column).
enum class Lift { None, All, AfterValues, AfterFrom };

// Whether a literal after `previous` stands where a value goes. Anywhere else (after
// AS, FROM, INTO, or the X of a blob) SQLite may take it for a name.
bool isValuePosition(const Token* previous) {
  if (!previous) return false;
  if (previous->kind == TokenKind::Symbol) {
    static constexpr std::string_view kOperators = "=<>,(+-*/%|&~!";
    return kOperators.find(previous->text.front()) != std::string_view::npos;
  }
  if (previous->kind != TokenKind::Word) return false;
  for (std::string_view word : {"IN", "LIKE", "GLOB", "ESCAPE", "BETWEEN", "AND", "OR", "NOT", "IS", "CASE",
                                "WHEN", "THEN", "ELSE", "VALUES", "SELECT", "DISTINCT", "WHERE", "HAVING", "ON"})
    if (iequals(previous->text, word)) return true;
  return false;
}

// Above SQLite's oldest limit on parameter numbers the rest stay in the text.
constexpr std::size_t kMaxMarkers = 999;

std::string unquoteLiteral(std::string_view quoted) {
  if (quoted.front() != '\'') quoted.remove_prefix(1);  // N'..'
  quoted = quoted.substr(1, quoted.size() - 2);
  std::string text;
  text.reserve(quoted.size());
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    text += quoted[i];
    if (quoted[i] == '\'' && i + 1 < quoted.size() && quoted[i + 1] == '\'') ++i;
  }
  return text;
}

// The marker ?n for parameter slot n-1, appended to the text.
void appendMarker(std::string& sql, std::size_t index) {
  char marker[24] = {'?'};
  const auto written = std::to_chars(marker + 1, marker + sizeof marker, index + 1).ptr;
  sql.append(marker, static_cast<std::size_t>(written - marker));
}

// A statement without IF: dialect forms rewritten, parameters numbered. Works in one
// pass over the tokens, so its cost grows with the statement's length only.
PlainStatement translatePlain(Tokens tokens, const TranslateContext& context, Lift lift) {
  PlainStatement result;
  std::size_t length = 0;
  std::size_t markers = 0;  // at most one per literal or parameter
  for (const Token& t : tokens) {
    length += t.text.size();
    if (t.kind == TokenKind::String || t.kind == TokenKind::Parameter) ++markers;
  }
  result.sql.reserve(length + 16);
  markers = std::min(markers + 1, kMaxMarkers);  // + 1 for a current_timestamp
  result.paramNames.reserve(markers);
  result.literals.reserve(markers);
  // One level per open parenthesis: a TOP found at a level becomes the LIMIT at the
  // end of that level, which is where SQLite wants it (after ORDER BY). A level that
  // is a SELECT lifts its literals from its FROM on; any other level as its parent.
  struct Level {
    std::string limit;
    bool selectSeen = false;
    bool isSelect = false;
    bool lifting = false;
  };
  std::vector<Level> levels(1);
  levels.front().isSelect = lift == Lift::AfterFrom;
  levels.front().lifting = lift == Lift::All;
  const Token* previous = nullptr;  // last significant token written
  const auto liftHere = [&] {
    return levels.back().lifting && isValuePosition(previous) && result.paramNames.size() < kMaxMarkers;
  };

  auto closeLevel = [&](Level& level) {
    if (!level.limit.empty()) result.sql += " LIMIT " + level.limit;
  };

  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    switch (t.kind) {
      case TokenKind::Space:
        result.sql += t.text;
        continue;
      case TokenKind::Comment:
        // A blank keeps neighbours apart and a LIMIT appended later out of a comment.
        result.sql += ' ';
        continue;
      case TokenKind::String:
        if (liftHere()) {
          appendMarker(result.sql, result.paramNames.size());
          result.paramNames.emplace_back();
          result.literals.push_back(unquoteLiteral(t.text));
        } else {
          result.sql += (t.text.front() == '\'') ? t.text : t.text.substr(1);  // N'..' is '..'
        }
        break;
      case TokenKind::Parameter: {
        const std::string_view name = t.text.substr(1);
        std::size_t index = 0;
        while (index < result.paramNames.size() && !iequals(result.paramNames[index], name)) ++index;
        if (index == result.paramNames.size()) {
          result.paramNames.emplace_back(name);
          result.literals.emplace_back();
        }
        appendMarker(result.sql, index);
        break;
      }
      case TokenKind::Variable:
        if (iequals(t.text, "@@SPID"))
          result.sql += std::to_string(context.spid);
        else
          result.sql += t.text;
        break;
      case TokenKind::Symbol:
        // Markers are numbered here; one written by hand would bind the wrong value.
        if (isSymbol(t, '?')) throw SqlError("Parameters are written :name");
        if (isSymbol(t, '(')) {
          Level inner;
          const std::size_t next = nextSignificant(tokens, i + 1);
          inner.isSelect = lift == Lift::AfterFrom && next < tokens.size() && isWord(tokens[next], "SELECT");
          inner.lifting = !inner.isSelect && levels.back().lifting;
          levels.push_back(std::move(inner));
        } else if (isSymbol(t, ')') && levels.size() > 1) {
          closeLevel(levels.back());
          levels.pop_back();
        }
        result.sql += t.text;
        break;
      case TokenKind::Word: {
        if (isWord(t, "WITH")) {
          // Table hint WITH (NOLOCK): SQLite readers never block, so it has nothing to say.
          const std::size_t open = nextSignificant(tokens, i + 1);
          const std::size_t hint = nextSignificant(tokens, open + 1);
          const std::size_t close = nextSignificant(tokens, hint + 1);
          if (close < tokens.size() && isSymbol(tokens[open], '(') && isWord(tokens[hint], "NOLOCK") &&
              isSymbol(tokens[close], ')')) {
            result.sql += ' ';
            i = close;
            continue;
          }
        } else if (isWord(t, "TOP") && previous &&
                   (isWord(*previous, "SELECT") || isWord(*previous, "DISTINCT"))) {
          std::size_t at = nextSignificant(tokens, i + 1);
          const bool parenthesised = at < tokens.size() && isSymbol(tokens[at], '(');
          if (parenthesised) at = nextSignificant(tokens, at + 1);
          if (at >= tokens.size() || tokens[at].kind != TokenKind::Number)
            throw SqlError("TOP needs a row count");
          for (char c : tokens[at].text)
            if (!isDigit(c)) throw SqlError("TOP needs a whole row count");
          std::size_t end = at;
          if (parenthesised) {
            end = nextSignificant(tokens, at + 1);
            if (end >= tokens.size() || !isSymbol(tokens[end], ')'))
              throw SqlError("TOP ( needs its closing parenthesis");
          }
          levels.back().limit = std::string(tokens[at].text);
          result.sql += ' ';
          previous = &tokens[end];
          i = end;
          continue;
        } else if (isWord(t, "SELECT")) {
          // SQLite can only limit a whole compound select; T-SQL limits one member.
          if (levels.back().selectSeen && !levels.back().limit.empty())
            throw SqlError("TOP on one SELECT of a UNION is not supported by the embedded engine");
          levels.back().selectSeen = true;
        } else if (isWord(t, "current_timestamp")) {
          if (liftHere()) {
            appendMarker(result.sql, result.paramNames.size());
            result.paramNames.emplace_back();
            result.literals.push_back(context.timestamp);
          } else {
            result.sql += quoteLiteral(context.timestamp);
          }
          break;
        } else if (levels.back().isSelect && isWord(t, "FROM")) {
          levels.back().lifting = true;
        } else if (lift == Lift::AfterValues && levels.size() == 1 && (isWord(t, "VALUES") || isWord(t, "SELECT"))) {
          levels.back().lifting = true;
        }
        result.sql += t.text;
        break;
      }
      case TokenKind::QuotedName:
      case TokenKind::Number:
        result.sql += t.text;
        break;
    }
    previous = &t;
  }
  closeLevel(levels.front());
  return result;
}

// Index just past the ")" that closes the "(" at `open`.
std::size_t matchingClose(Tokens tokens, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < tokens.size(); ++i) {
    if (isSymbol(tokens[i], '(')) ++depth;
    if (isSymbol(tokens[i], ')') && --depth == 0) return i;
  }
  throw SqlError("IF EXISTS ( is missing its closing parenthesis");
}

// The ELSE that belongs to this IF: outside parentheses and CASE ... END.
std::size_t findElse(Tokens tokens) {
  int depth = 0;
  int caseDepth = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (isSymbol(t, '(')) ++depth;
    else if (isSymbol(t, ')')) --depth;
    else if (isWord(t, "CASE")) ++caseDepth;
    else if (isWord(t, "END") && caseDepth > 0) --caseDepth;
    else if (isWord(t, "ELSE") && depth == 0 && caseDepth == 0) return i;
  }
  return tokens.size();
}

Statement translate(Tokens tokens, const TranslateContext& context);

Statement translateConditional(Tokens tokens, std::size_t ifAt, const TranslateContext& context) {
  Statement s;
  s.conditional = true;
  std::size_t at = nextSignificant(tokens, ifAt + 1);
  if (at < tokens.size() && isWord(tokens[at], "NOT")) {
    s.negated = true;
    at = nextSignificant(tokens, at + 1);
  }
  if (at >= tokens.size() || !isWord(tokens[at], "EXISTS"))
    throw SqlError("The embedded engine takes IF only as IF EXISTS ( <select> ) <statement> ELSE <statement>");
  const std::size_t open = nextSignificant(tokens, at + 1);
  if (open >= tokens.size() || !isSymbol(tokens[open], '('))
    throw SqlError("IF EXISTS must be followed by (");
  const std::size_t close = matchingClose(tokens, open);
  // The test's rows are only counted: none of its literals names anything.
  s.test = translatePlain(tokens.subspan(open + 1, close - open - 1), context, Lift::All);
  s.test.reusable = true;

  const Tokens rest = tokens.subspan(close + 1);
  const std::size_t elseAt = findElse(rest);
  const Tokens whenTrue = rest.first(elseAt);
  if (!hasSignificant(whenTrue)) throw SqlError("IF EXISTS ( ... ) needs a statement to run");
  const std::size_t firstOfTrue = nextSignificant(whenTrue, 0);
  if (isWord(whenTrue[firstOfTrue], "IF") && elseAt < rest.size())
    throw SqlError("A nested IF before ELSE is not supported by the embedded engine");
  s.whenTrue = std::make_unique<Statement>(translate(whenTrue, context));
  if (elseAt < rest.size()) {
    const Tokens whenFalse = rest.subspan(elseAt + 1);
    if (!hasSignificant(whenFalse)) throw SqlError("ELSE needs a statement to run");
    s.whenFalse = std::make_unique<Statement>(translate(whenFalse, context));
  }
  return s;
}

Statement translate(Tokens tokens, const TranslateContext& context) {
  const std::size_t first = nextSignificant(tokens, 0);
  if (first < tokens.size() && isWord(tokens[first], "IF")) return translateConditional(tokens, first, context);
  Lift lift = Lift::None;
  bool reusable = false;
  if (first < tokens.size()) {
    const Token& verb = tokens[first];
    if (isWord(verb, "INSERT")) {
      lift = Lift::AfterValues;
      reusable = true;
    } else if (isWord(verb, "UPDATE") || isWord(verb, "DELETE")) {
      lift = Lift::All;
      reusable = true;
    } else if (isWord(verb, "SELECT")) {
      lift = Lift::AfterFrom;
      reusable = true;
    }
  }
  Statement s;
  s.plain = translatePlain(tokens, context, lift);
  s.plain.reusable = reusable;
  return s;
}

}  // namespace

std::vector<Token> tokenize(std::string_view sql) {
  std::vector<Token> tokens;
  tokenizeInto(sql, tokens);
  return tokens;
}

void tokenizeInto(std::string_view sql, std::vector<Token>& tokens) {
  tokens.clear();
  tokens.reserve(sql.size() / 2 + 16);  // the service's statements run about one token in two or three characters
  std::size_t i = 0;
  if (sql.substr(0, 3) == "\xEF\xBB\xBF") {  // a byte-order mark from a file saved on Windows
    tokens.push_back({TokenKind::Space, sql.substr(0, 3)});
    i = 3;
  }
  auto add = [&](TokenKind kind, std::size_t end) {
    tokens.push_back({kind, sql.substr(i, end - i)});
    i = end;
  };
  while (i < sql.size()) {
    const char c = sql[i];
    const char n = i + 1 < sql.size() ? sql[i + 1] : '\0';
    if (isSpace(c)) {
      std::size_t end = i;
      while (end < sql.size() && isSpace(sql[end])) ++end;
      add(TokenKind::Space, end);
    } else if (c == '-' && n == '-') {
      const std::size_t end = sql.find('\n', i);
      add(TokenKind::Comment, end == std::string_view::npos ? sql.size() : end);
    } else if (c == '/' && n == '*') {
      const std::size_t end = sql.find("*/", i + 2);
      if (end == std::string_view::npos) throw SqlError("Unclosed comment in the statement text");
      add(TokenKind::Comment, end + 2);
    } else if (c == '\'') {
      add(TokenKind::String, closeQuoted(sql, i + 1, '\'', "quotation mark"));
    } else if ((c == 'N' || c == 'n') && n == '\'') {
      add(TokenKind::String, closeQuoted(sql, i + 2, '\'', "quotation mark"));
    } else if (c == '[') {
      add(TokenKind::QuotedName, closeQuoted(sql, i + 1, ']', "bracketed name"));
    } else if (c == '"') {
      add(TokenKind::QuotedName, closeQuoted(sql, i + 1, '"', "quoted name"));
    } else if (isWordStart(c)) {
      std::size_t end = i + 1;
      while (end < sql.size() && isWordChar(sql[end])) ++end;
      add(TokenKind::Word, end);
    } else if (isDigit(c) || (c == '.' && isDigit(n))) {
      std::size_t end = i + 1;
      while (end < sql.size()) {
        const char d = sql[end];
        const bool sign = (d == '+' || d == '-') && (sql[end - 1] == 'e' || sql[end - 1] == 'E') &&
                          isDigit(sql[i]) && sql.substr(i, 2) != "0x";
        if (!(isDigit(d) || isLetter(d) || d == '.' || d == '_' || sign)) break;
        ++end;
      }
      add(TokenKind::Number, end);
    } else if (c == ':' && (isLetter(n) || n == '_')) {
      std::size_t end = i + 1;
      while (end < sql.size() && isWordChar(sql[end])) ++end;
      add(TokenKind::Parameter, end);
    } else if (c == '@') {
      std::size_t end = i + 1;
      if (n == '@') ++end;
      while (end < sql.size() && isWordChar(sql[end])) ++end;
      add(TokenKind::Variable, end);
    } else {
      add(TokenKind::Symbol, i + 1);
    }
  }
}

namespace {

// The statements of a batch as views into its tokens, without copying them.
std::vector<Tokens> statementSpans(const std::vector<Token>& tokens) {
  std::vector<Tokens> statements;
  const Tokens all(tokens);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= all.size(); ++i) {
    if (i < all.size() && !isSymbol(all[i], ';')) continue;
    const Tokens statement = all.subspan(start, i - start);
    if (hasSignificant(statement)) statements.push_back(statement);
    start = i + 1;
  }
  return statements;
}

}  // namespace

std::vector<std::vector<Token>> splitStatements(const std::vector<Token>& tokens) {
  std::vector<std::vector<Token>> statements;
  for (const Tokens statement : statementSpans(tokens)) statements.emplace_back(statement.begin(), statement.end());
  return statements;
}

Statement translateStatement(const std::vector<Token>& tokens, const TranslateContext& context) {
  return translate(Tokens(tokens), context);
}

std::vector<Statement> translateBatch(std::string_view sql, const TranslateContext& context) {
  std::vector<Token> tokens;
  return translateBatch(sql, context, tokens);
}

std::vector<Statement> translateBatch(std::string_view sql, const TranslateContext& context,
                                      std::vector<Token>& tokens) {
  tokenizeInto(sql, tokens);
  std::vector<Statement> out;
  for (const Tokens statement : statementSpans(tokens)) out.push_back(translate(statement, context));
  // Room for the service's batches is kept; that of a rare huge script is given back.
  constexpr std::size_t kKeptTokens = 1 << 16;
  if (tokens.capacity() > kKeptTokens) std::vector<Token>().swap(tokens);
  return out;
}

}  // namespace qvn::db::sqlite
