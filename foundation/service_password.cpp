/*
 * Finds the service password. A non-empty environment variable wins. Otherwise the secrets file in
 * the program folder is read, and on systems other than Windows that file is refused when its
 * group or others hold any permission bit. The result carries either the password or, in problem,
 * the reason none was found.
 */
#include "foundation/service_password.h"

#include <cstdlib>

#include "platform/os/ini_file.h"
#include "platform/os/program.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace qvn {

ServicePasswordSetting readServicePassword() {
  ServicePasswordSetting setting;
  // An empty variable counts as unset, so the file is read instead.
  if (const char* value = std::getenv(kServicePasswordVariable); value && *value) {
    setting.found = true;
    setting.password = value;
    return setting;
  }
  const std::string path = os::joinPath(os::programFolder(), kSecretsFileName);
  if (!os::fileExists(path)) {
    setting.problem = std::string("The service password is not set: set ") + kServicePasswordVariable +
                      " or write it to " + path + " ([Service] Password=...).";
    return setting;
  }
#ifndef _WIN32
  struct stat info {};
  // A file that cannot be examined is refused as well, and mode 640 is refused for its group read
  // bit.
  if (::stat(path.c_str(), &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    setting.problem = "The settings file " + path + " can be read by others: make it readable by its owner only (chmod 600).";
    return setting;
  }
#endif
  setting.password = os::IniFile(path).readString("Service", "Password", "");
  // An empty Password key counts as not found.
  setting.found = !setting.password.empty();
  if (!setting.found) setting.problem = "The settings file " + path + " holds no [Service] Password.";
  return setting;
}

}  // namespace qvn
