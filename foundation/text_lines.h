#pragma once
// A list of text lines: the hidden memos that hold the SQL batches and the run-log copy.
#include <cstddef>
#include <deque>
#include <string>

namespace qvn {

class TextLines {
 public:
  enum class Breaks { Keep, Split };
  // Keep: a text holding line breaks stays one entry, so SQL literals keep their
  // exact line breaks. Split: it becomes one line per break, as a memo shows it.
  explicit TextLines(Breaks breaks = Breaks::Keep, std::size_t maxLines = 0)
      : breaks_(breaks), maxLines_(maxLines) {}

  void clear() { lines_.clear(); }
  // Adds one entry (or, with Breaks::Split, one per line of the text).
  void add(const std::string& text);
  bool empty() const { return lines_.empty(); }
  std::size_t count() const { return lines_.size(); }
  const std::string& operator[](std::size_t i) const { return lines_[i]; }
  const std::deque<std::string>& lines() const { return lines_; }
  // Every line joined by line breaks.
  std::string text() const;

 private:
  void trim();
  std::deque<std::string> lines_;
  Breaks breaks_;
  std::size_t maxLines_;  // 0: no limit; otherwise only the newest lines are kept
};

}  // namespace qvn
