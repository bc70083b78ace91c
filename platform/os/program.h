#pragma once
// Where the program lives and what it is called.
#include <string>

namespace qvn::os {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Folder of the executable, with a trailing separator. Tests may point it elsewhere.
std::string programFolder();
void overrideProgramFolder(const std::string& folder);  // empty: back to the executable's
// The suite's tables key programs by this name on every platform.
inline constexpr const char* kProgramFileName = "qvnBRServer.exe";

// The folder that stands for the system drive "C:\" (setting QVN_SYSTEM_ROOT;
// default "/" here, "C:\" on Windows), with a trailing separator.
std::string systemRoot();

// a + separator + b, with exactly one separator between them.
std::string joinPath(const std::string& a, const std::string& b);

bool directoryExists(const std::string& path);
bool fileExists(const std::string& path);
// Creates the folder (and its parents); false when it could not.
bool createDirectory(const std::string& path);
// Writes the text, replacing the file; the file is readable by its owner only.
bool writePrivateFile(const std::string& path, const std::string& text);
std::string readFile(const std::string& path);

}  // namespace qvn::os
