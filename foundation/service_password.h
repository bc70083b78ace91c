#pragma once
// The password with which the service user logs in: a setting of the service, never
// built into the program, never on the command line, never logged.
//
// Looked up in this order:
//   1. the environment variable QVN_SERVICE_PASSWORD;
//   2. the file "qvnBRServer-secrets.ini" in the program folder, section [Service],
//      key Password. The file must be readable by its owner only (mode 600 on Linux);
//      a file that others can read is refused.
#include <string>

namespace qvn {

inline constexpr const char* kServicePasswordVariable = "QVN_SERVICE_PASSWORD";
inline constexpr const char* kSecretsFileName = "qvnBRServer-secrets.ini";

struct ServicePasswordSetting {
  bool found = false;
  std::string password;
  std::string problem;  // why none was found; never holds the password
};

ServicePasswordSetting readServicePassword();

}  // namespace qvn
