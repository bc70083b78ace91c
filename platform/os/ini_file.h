#pragma once
// INI files with the Windows reader's rules: sections and keys compare without regard
// to case, blanks around keys and values are dropped, a missing key gives the default.
#include <string>

namespace qvn::os {

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // An unreadable or missing file gives the default.
  std::string readString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // Creates the file or the section when missing; replaces the key's value. False
  // when the file cannot be written.
  bool writeString(const std::string& section, const std::string& key, const std::string& value);

 private:
  std::string path_;
};

}  // namespace qvn::os
