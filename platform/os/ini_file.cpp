#include "platform/os/ini_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/os/ascii_text.h"

namespace qvn::os {
namespace {

// Blanks as the Windows profile reader drops them: spaces and tabs.
std::string trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

struct Document {
  std::vector<std::string> lines;  // without their line ends
  std::string lineEnd = "\r\n";
  bool exists = false;
};

Document load(const std::string& path) {
  Document doc;
  std::ifstream in(path, std::ios::binary);
  if (!in) return doc;
  doc.exists = true;
  std::ostringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  if (!text.empty() && text.find("\r\n") == std::string::npos) doc.lineEnd = "\n";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    doc.lines.push_back(std::move(line));
    start = end + 1;
  }
  return doc;
}

// "[name]" gives the trimmed name; anything else is not a section line.
std::optional<std::string> sectionName(const std::string& line) {
  const std::string t = trimmed(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  const std::size_t close = t.find(']');
  return trimmed(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

struct Entry {
  std::string key;
  std::string value;
};

std::optional<Entry> entryOf(const std::string& line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return Entry{trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1))};
}

// Index of the first line of the first section of that name; none when missing.
std::optional<std::size_t> findSection(const Document& doc, const std::string& section) {
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    const auto name = sectionName(doc.lines[i]);
    if (name && equalsIgnoringCase(*name, section)) return i;
  }
  return std::nullopt;
}

// One past the last line that belongs to the section starting at `header`.
std::size_t sectionEnd(const Document& doc, std::size_t header) {
  std::size_t i = header + 1;
  while (i < doc.lines.size() && !sectionName(doc.lines[i])) ++i;
  return i;
}

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
  const Document doc = load(path_);
  const auto header = findSection(doc, trimmed(section));
  if (!header) return defaultValue;
  // Key names are trimmed on both sides, so "BDActive " and "BDActive" are one key.
  const std::string wanted = trimmed(key);
  const std::size_t end = sectionEnd(doc, *header);
  for (std::size_t i = *header + 1; i < end; ++i) {
    const auto entry = entryOf(doc.lines[i]);
    if (entry && equalsIgnoringCase(entry->key, wanted)) return entry->value;
  }
  return defaultValue;
}

bool IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
  const std::string sec = trimmed(section);
  const std::string k = trimmed(key);
  // A name that would break the line structure cannot be stored as one entry.
  if (sec.empty() || k.empty() || hasLineBreak(sec) || sec.find(']') != std::string::npos ||
      hasLineBreak(k) || k.find('=') != std::string::npos || k.front() == '[')
    return false;
  // A line break in the value would start a new entry of the file: written as blanks.
  std::string v = value;
  for (char& c : v) {
    if (c == '\r' || c == '\n') c = ' ';
  }

  Document doc = load(path_);
  const auto header = findSection(doc, sec);
  if (!header) {
    if (!doc.lines.empty() && !trimmed(doc.lines.back()).empty()) doc.lines.emplace_back();
    doc.lines.push_back("[" + sec + "]");
    doc.lines.push_back(k + "=" + v);
  } else {
    const std::size_t end = sectionEnd(doc, *header);
    bool replaced = false;
    for (std::size_t i = *header + 1; i < end; ++i) {
      const auto entry = entryOf(doc.lines[i]);
      if (entry && equalsIgnoringCase(entry->key, k)) {
        doc.lines[i] = entry->key + "=" + v;  // the file's own spelling of the key stays
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      // After the section's last non-blank line, so a blank separator line stays last.
      std::size_t at = end;
      while (at > *header + 1 && trimmed(doc.lines[at - 1]).empty()) --at;
      doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), k + "=" + v);
    }
  }

  std::string text;
  for (const auto& line : doc.lines) text += line + doc.lineEnd;

  // Written beside the file and renamed over it, so a reader never sees half a file.
  const std::string temp = path_ + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path_, ec);
  if (ec) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace qvn::os
