#include "platform/db/sqlite/tsql_translator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

#include "platform/db/sql_error.h"

namespace qvn::db::sqlite {
namespace {

enum class TokenKind {
  Space,       // blanks, tabs, line breaks
  Comment,     // -- to the end of the line, or /* ... */
  String,      // '...' with '' inside; N'...' included
  QuotedName,  // [...] with ]] inside, or "..."
  Word,        // keyword or plain name
  Number,
  Parameter,   // :name
  Variable,    // @@name or @name
  Symbol,      // any other single character
};

struct Token {
  TokenKind kind;
  std::string_view text;  // a view into the text read
};

using Tokens = std::span<const Token>;

// What each byte may be, looked up once per byte.
enum : unsigned char { kSpaceChar = 1, kDigitChar = 2, kLetterChar = 4, kWordStartChar = 8, kWordChar = 16 };
constexpr std::array<unsigned char, 256> kCharClass = [] {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    unsigned char k = 0;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') k |= kSpaceChar;
    if (c >= '0' && c <= '9') k |= kDigitChar | kWordChar;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) k |= kLetterChar;
    // Bytes of multi-byte UTF-8 characters count as name characters, as SQLite takes them.
    if ((k & kLetterChar) || c == '_' || c == '#' || c >= 0x80) k |= kWordStartChar | kWordChar;
    if (c == '$' || c == '@') k |= kWordChar;
    classes[static_cast<std::size_t>(c)] = k;
  }
  return classes;
}();
bool is(char c, unsigned char kind) { return (kCharClass[static_cast<unsigned char>(c)] & kind) != 0; }
bool isSpace(char c) { return is(c, kSpaceChar); }
bool isDigit(char c) { return is(c, kDigitChar); }
bool isLetter(char c) { return is(c, kLetterChar); }
bool isWordStart(char c) { return is(c, kWordStartChar); }
bool isWordChar(char c) { return is(c, kWordChar); }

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
  for (std::size_t i = sql.find(close, pos); i != std::string_view::npos; i = sql.find(close, i + 2)) {
    if (i + 1 < sql.size() && sql[i + 1] == close) continue;
    return i + 1;
  }
  throw SqlError(std::string("Unclosed ") + what + " in the statement text");
}

// Reads a text token by token. A copy is a bookmark: reading on from a copy leaves
// the original where it was, which is how the translation looks ahead.
class Lexer {
 public:
  // `batchStart`: the text is a whole batch, which may open with a byte-order mark.
  Lexer(std::string_view sql, bool batchStart) : sql_(sql) {
    if (batchStart && sql_.substr(0, 3) == "\xEF\xBB\xBF") bom_ = true;  // a file saved on Windows
  }

  std::size_t position() const { return pos_; }
  std::string_view text() const { return sql_; }

  // The next token; false at the end of the text.
  [[gnu::always_inline]] bool next(Token& token) {
    if (pos_ >= sql_.size()) return false;
    if (bom_) {
      bom_ = false;
      token = {TokenKind::Space, sql_.substr(0, 3)};
      pos_ = 3;
      return true;
    }
    const std::size_t i = pos_;
    const char c = sql_[i];
    const char n = i + 1 < sql_.size() ? sql_[i + 1] : '\0';
    std::size_t end = i + 1;
    TokenKind kind = TokenKind::Symbol;
    if (isSpace(c)) {
      while (end < sql_.size() && isSpace(sql_[end])) ++end;
      kind = TokenKind::Space;
    } else if (isWordStart(c) && !((c == 'N' || c == 'n') && n == '\'')) {
      while (end < sql_.size() && isWordChar(sql_[end])) ++end;
      kind = TokenKind::Word;
    } else if (isDigit(c) || (c == '.' && isDigit(n))) {
      while (end < sql_.size()) {
        const char d = sql_[end];
        const bool sign = (d == '+' || d == '-') && (sql_[end - 1] == 'e' || sql_[end - 1] == 'E') &&
                          isDigit(sql_[i]) && sql_.substr(i, 2) != "0x";
        if (!(isDigit(d) || isLetter(d) || d == '.' || d == '_' || sign)) break;
        ++end;
      }
      kind = TokenKind::Number;
    } else {
      switch (c) {
        case '\'':
          end = closeQuoted(sql_, i + 1, '\'', "quotation mark");
          kind = TokenKind::String;
          break;
        case 'N':
        case 'n':  // N'...'
          end = closeQuoted(sql_, i + 2, '\'', "quotation mark");
          kind = TokenKind::String;
          break;
        case '[':
          end = closeQuoted(sql_, i + 1, ']', "bracketed name");
          kind = TokenKind::QuotedName;
          break;
        case '"':
          end = closeQuoted(sql_, i + 1, '"', "quoted name");
          kind = TokenKind::QuotedName;
          break;
        case '-':
          if (n != '-') break;
          end = sql_.find('\n', i);
          if (end == std::string_view::npos) end = sql_.size();
          kind = TokenKind::Comment;
          break;
        case '/':
          if (n != '*') break;
          end = sql_.find("*/", i + 2);
          if (end == std::string_view::npos) throw SqlError("Unclosed comment in the statement text");
          end += 2;
          kind = TokenKind::Comment;
          break;
        case ':':
          if (!isLetter(n) && n != '_') break;
          while (end < sql_.size() && isWordChar(sql_[end])) ++end;
          kind = TokenKind::Parameter;
          break;
        case '@':
          if (n == '@') ++end;
          while (end < sql_.size() && isWordChar(sql_[end])) ++end;
          kind = TokenKind::Variable;
          break;
        default:
          break;
      }
    }
    token = {kind, std::string_view(sql_.data() + i, end - i)};
    pos_ = end;
    return true;
  }

  // The next significant token, read past; false at the end of the text or of the
  // statement (a ";", which is read past as well).
  bool nextSignificant(Token& token) {
    while (next(token)) {
      if (isSymbol(token, ';')) return false;
      if (isSignificant(token)) return true;
    }
    return false;
  }

  // The same without moving.
  bool peekSignificant(Token& token) const {
    Lexer ahead = *this;
    return ahead.nextSignificant(token);
  }

 private:
  std::string_view sql_;
  std::size_t pos_ = 0;
  bool bom_ = false;
};

// The tokens of one statement's text (no ";" in it), for the forms that need to find
// their parts before translating them.
std::vector<Token> tokensOf(std::string_view sql) {
  std::vector<Token> tokens;
  Lexer lexer(sql, false);
  Token t;
  while (lexer.next(t)) tokens.push_back(t);
  return tokens;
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
bool isValuePosition(const Token& previous) {
  if (previous.kind == TokenKind::Symbol) {
    switch (previous.text.front()) {
      case '=': case '<': case '>': case ',': case '(': case '+': case '-':
      case '*': case '/': case '%': case '|': case '&': case '~': case '!':
        return true;
      default:
        return false;
    }
  }
  if (previous.kind != TokenKind::Word) return false;
  for (std::string_view word : {"IN", "LIKE", "GLOB", "ESCAPE", "BETWEEN", "AND", "OR", "NOT", "IS", "CASE",
                                "WHEN", "THEN", "ELSE", "VALUES", "SELECT", "DISTINCT", "WHERE", "HAVING", "ON"})
    if (iequals(previous.text, word)) return true;
  return false;
}

// Above SQLite's oldest limit on parameter numbers the rest stay in the text.
constexpr std::size_t kMaxMarkers = 999;

// The text of a literal without its quotes: a view into it, or, when it holds '' for
// a quotation mark, its unescaped copy kept in `owned`.
std::string_view literalText(std::string_view quoted, std::forward_list<std::string>& owned) {
  if (quoted.front() != '\'') quoted.remove_prefix(1);  // N'..'
  quoted = quoted.substr(1, quoted.size() - 2);
  if (quoted.find('\'') == std::string_view::npos) return quoted;
  std::string& text = owned.emplace_front();
  text.reserve(quoted.size());
  for (std::size_t at = quoted.find('\''); at != std::string_view::npos; at = quoted.find('\'')) {
    text.append(quoted.data(), at + 1);
    quoted.remove_prefix(at + 2);
  }
  text.append(quoted);
  return text;
}

// The marker ?n for parameter slot n-1, appended to the text.
void appendMarker(std::string& sql, std::size_t index) {
  char marker[24] = {'?'};
  const auto written = std::to_chars(marker + 1, marker + sizeof marker, index + 1).ptr;
  sql.append(marker, static_cast<std::size_t>(written - marker));
}

// A statement without IF, read from `lexer` up to and past its ";" (or the end of the
// text): dialect forms rewritten, parameters numbered. Works in one pass over the
// text, so its cost grows with the statement's length only; what stays as it was is
// copied a run at a time.
PlainStatement translatePlain(Lexer& lexer, const TranslateContext& context, Lift lift) {
  PlainStatement result;
  const std::string_view rest = lexer.text().substr(lexer.position());
  // Room for the statement up to the next ";" (one inside a literal only costs a
  // growth), and for a marker in every few characters of it.
  const std::size_t length = std::min(rest.find(';'), rest.size());
  result.sql.reserve(length + 16);
  result.paramNames.reserve(std::min(length / 16 + 4, kMaxMarkers));
  result.literals.reserve(std::min(length / 16 + 4, kMaxMarkers));
  const char* copied = rest.data();  // the text before this is in result.sql
  const auto copyTo = [&](const char* end) {
    result.sql.append(copied, static_cast<std::size_t>(end - copied));
    copied = end;
  };
  // The text from `token` up to `end` is left out; what replaces it is appended next.
  const auto replace = [&](const Token& token, const char* end) {
    copyTo(token.text.data());
    copied = end;
  };
  const auto endOf = [](const Token& token) { return token.text.data() + token.text.size(); };

  // One level per open parenthesis: a TOP found at a level becomes the LIMIT at the
  // end of that level, which is where SQLite wants it (after ORDER BY). A level that
  // is a SELECT lifts its literals from its FROM on; any other level as its parent.
  struct Level {
    std::string_view limit;  // the row count of its TOP
    bool selectSeen = false;
    bool isSelect = false;
    bool lifting = false;
  };
  std::vector<Level> levels;
  levels.reserve(8);
  levels.emplace_back();
  levels.front().isSelect = lift == Lift::AfterFrom;
  levels.front().lifting = lift == Lift::All;
  // The last significant token written (Space: none yet). Kept as three plain values:
  // a copy of the whole token would read back in one wide load what the lexer has just
  // written field by field, and stall on every token.
  TokenKind previousKind = TokenKind::Space;
  const char* previousText = nullptr;
  std::size_t previousSize = 0;
  const auto previous = [&] { return Token{previousKind, {previousText, previousSize}}; };
  const auto liftHere = [&] {
    return levels.back().lifting && isValuePosition(previous()) && result.paramNames.size() < kMaxMarkers;
  };
  // A literal's text becomes the parameter that is bound in its place.
  const auto liftOut = [&](const Token& token, std::string_view text) {
    replace(token, endOf(token));
    appendMarker(result.sql, result.paramNames.size());
    result.paramNames.emplace_back();
    result.literals.push_back(text);
  };
  // A LIMIT goes where its level ends, before the ")" or ";" at `at`.
  const auto closeLevel = [&](Level& level, const char* at) {
    if (level.limit.empty()) return;
    copyTo(at);
    result.sql += " LIMIT ";
    result.sql += level.limit;
  };
  const auto finish = [&](const char* end) {
    closeLevel(levels.front(), end);
    copyTo(end);
    return std::move(result);
  };

  Token t;
  while (lexer.next(t)) {
    switch (t.kind) {
      case TokenKind::Space:
        continue;
      case TokenKind::Comment:
        // A blank keeps neighbours apart and a LIMIT appended later out of a comment.
        replace(t, endOf(t));
        result.sql += ' ';
        continue;
      case TokenKind::String:
        if (liftHere())
          liftOut(t, literalText(t.text, result.owned));
        else if (t.text.front() != '\'')
          replace(t, t.text.data() + 1);  // N'..' is '..'
        break;
      case TokenKind::Parameter: {
        const std::string_view name = t.text.substr(1);
        std::size_t index = 0;
        while (index < result.paramNames.size() && !iequals(result.paramNames[index], name)) ++index;
        if (index == result.paramNames.size()) {
          result.paramNames.emplace_back(name);
          result.literals.emplace_back();
        }
        replace(t, endOf(t));
        appendMarker(result.sql, index);
        break;
      }
      case TokenKind::Variable:
        if (iequals(t.text, "@@SPID")) {
          replace(t, endOf(t));
          result.sql += std::to_string(context.spid);
        }
        break;
      case TokenKind::Symbol:
        if (isSymbol(t, ';')) return finish(t.text.data());
        // Markers are numbered here; one written by hand would bind the wrong value.
        if (isSymbol(t, '?')) throw SqlError("Parameters are written :name");
        if (isSymbol(t, '(')) {
          Level inner;
          Token next;
          inner.isSelect = lift == Lift::AfterFrom && lexer.peekSignificant(next) && isWord(next, "SELECT");
          inner.lifting = !inner.isSelect && levels.back().lifting;
          levels.push_back(std::move(inner));
        } else if (isSymbol(t, ')') && levels.size() > 1) {
          closeLevel(levels.back(), t.text.data());
          levels.pop_back();
        }
        break;
      case TokenKind::Word: {
        if (isWord(t, "WITH")) {
          // Table hint WITH (NOLOCK): SQLite readers never block, so it has nothing to say.
          Lexer ahead = lexer;
          Token open, hint, close;
          if (ahead.nextSignificant(open) && isSymbol(open, '(') && ahead.nextSignificant(hint) &&
              isWord(hint, "NOLOCK") && ahead.nextSignificant(close) && isSymbol(close, ')')) {
            replace(t, endOf(close));
            result.sql += ' ';
            lexer = ahead;
            continue;
          }
        } else if (isWord(t, "TOP") && (isWord(previous(), "SELECT") || isWord(previous(), "DISTINCT"))) {
          Lexer ahead = lexer;
          Token count;
          bool found = ahead.nextSignificant(count);
          const bool parenthesised = found && isSymbol(count, '(');
          if (parenthesised) found = ahead.nextSignificant(count);
          if (!found || count.kind != TokenKind::Number) throw SqlError("TOP needs a row count");
          for (char c : count.text)
            if (!isDigit(c)) throw SqlError("TOP needs a whole row count");
          Token end = count;
          if (parenthesised && !(ahead.nextSignificant(end) && isSymbol(end, ')')))
            throw SqlError("TOP ( needs its closing parenthesis");
          levels.back().limit = count.text;
          replace(t, endOf(end));
          result.sql += ' ';
          previousKind = end.kind;
          previousText = end.text.data();
          previousSize = end.text.size();
          lexer = ahead;
          continue;
        } else if (isWord(t, "SELECT")) {
          // SQLite can only limit a whole compound select; T-SQL limits one member.
          if (levels.back().selectSeen && !levels.back().limit.empty())
            throw SqlError("TOP on one SELECT of a UNION is not supported by the embedded engine");
          levels.back().selectSeen = true;
        } else if (isWord(t, "current_timestamp")) {
          if (liftHere()) {
            liftOut(t, result.owned.emplace_front(context.timestamp));
          } else {
            replace(t, endOf(t));
            result.sql += quoteLiteral(context.timestamp);
          }
        } else if (levels.back().isSelect && isWord(t, "FROM")) {
          levels.back().lifting = true;
        } else if (lift == Lift::AfterValues && levels.size() == 1 && (isWord(t, "VALUES") || isWord(t, "SELECT"))) {
          levels.back().lifting = true;
        }
        break;
      }
      case TokenKind::QuotedName:
      case TokenKind::Number:
        break;
    }
    previousKind = t.kind;
    previousText = t.text.data();
    previousSize = t.text.size();
  }
  return finish(lexer.text().data() + lexer.text().size());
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

Statement translate(std::string_view sql, const TranslateContext& context);

// The text from token `from` up to token `to` of a statement's tokens.
std::string_view textBetween(Tokens tokens, std::size_t from, std::size_t to, std::string_view sql) {
  const auto offset = [&](std::size_t i) {
    return i < tokens.size() ? static_cast<std::size_t>(tokens[i].text.data() - sql.data()) : sql.size();
  };
  return sql.substr(offset(from), offset(to) - offset(from));
}

Statement translateConditional(std::string_view sql, const TranslateContext& context) {
  const std::vector<Token> all = tokensOf(sql);
  const Tokens tokens(all);
  Statement s;
  s.conditional = true;
  std::size_t at = nextSignificant(tokens, nextSignificant(tokens, 0) + 1);  // past the IF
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
  Lexer test(textBetween(tokens, open + 1, close, sql), false);
  s.test = translatePlain(test, context, Lift::All);
  s.test.reusable = true;

  const std::size_t elseAt = close + 1 + findElse(tokens.subspan(close + 1));
  const Tokens whenTrue = tokens.subspan(close + 1, elseAt - close - 1);
  if (!hasSignificant(whenTrue)) throw SqlError("IF EXISTS ( ... ) needs a statement to run");
  const std::size_t firstOfTrue = nextSignificant(whenTrue, 0);
  if (isWord(whenTrue[firstOfTrue], "IF") && elseAt < tokens.size())
    throw SqlError("A nested IF before ELSE is not supported by the embedded engine");
  s.whenTrue = std::make_unique<Statement>(translate(textBetween(tokens, close + 1, elseAt, sql), context));
  if (elseAt < tokens.size()) {
    if (!hasSignificant(tokens.subspan(elseAt + 1))) throw SqlError("ELSE needs a statement to run");
    s.whenFalse =
        std::make_unique<Statement>(translate(textBetween(tokens, elseAt + 1, tokens.size(), sql), context));
  }
  return s;
}

// How a statement that opens with `verb` lifts its literals, and whether it is kept prepared.
std::pair<Lift, bool> liftFor(const Token& verb) {
  if (isWord(verb, "INSERT")) return {Lift::AfterValues, true};
  if (isWord(verb, "UPDATE") || isWord(verb, "DELETE")) return {Lift::All, true};
  if (isWord(verb, "SELECT")) return {Lift::AfterFrom, true};
  return {Lift::None, false};
}

// The statement that starts at the lexer's place, read up to and past its ";". `verb`
// is its first significant token.
Statement translateNext(Lexer& lexer, const Token& verb, const TranslateContext& context) {
  if (isWord(verb, "IF")) {
    const std::size_t start = lexer.position();
    std::size_t stop = lexer.text().size();
    Token t;
    while (lexer.next(t))
      if (isSymbol(t, ';')) {
        stop = static_cast<std::size_t>(t.text.data() - lexer.text().data());
        break;
      }
    return translateConditional(lexer.text().substr(start, stop - start), context);
  }
  const auto [lift, reusable] = liftFor(verb);
  Statement s;
  s.plain = translatePlain(lexer, context, lift);
  s.plain.reusable = reusable;
  return s;
}

Statement translate(std::string_view sql, const TranslateContext& context) {
  Lexer lexer(sql, false);
  Token verb;
  lexer.peekSignificant(verb);
  return translateNext(lexer, verb, context);
}

}  // namespace

std::vector<Statement> translateBatch(std::string_view sql, const TranslateContext& context) {
  std::vector<Statement> out;
  Lexer lexer(sql, true);
  for (;;) {
    Lexer start = lexer;
    Token verb;
    if (!lexer.nextSignificant(verb)) {
      if (lexer.position() >= sql.size()) break;  // nothing but blanks left
      continue;                                   // a statement of nothing but blanks and comments
    }
    out.push_back(translateNext(start, verb, context));
    lexer = start;
  }
  return out;
}

}  // namespace qvn::db::sqlite
