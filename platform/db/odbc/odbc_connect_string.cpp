/*
 * Builds the ODBC connect string and reads its settings from the environment: driver name, TDS
 * version and query timeout. DRIVER comes first, then SERVER, which parseOdbcHost splits into
 * server and port for FreeTDS, then DATABASE, UID and PWD. FreeTDS also gets TDS_Version, Timeout
 * and a fixed client charset. Values are brace-quoted unless the driver name contains "sqlite"; in
 * that case they are written plain, and ';', '{' or '}' is rejected. A NUL in any value throws
 * SqlError.
 */
#include "platform/db/odbc/odbc_connect_string.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/db/sql_error.h"

namespace qvn::db {

namespace {

// Compares through tolower byte by byte, so "tdsodbc" matches "libTDSODBC.so".
bool containsNoCase(std::string_view text, std::string_view part) {
  auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

void appendAttribute(std::string& out, std::string_view key, std::string_view value,
                     bool plain, const std::string& driver) {
  // A NUL would end the text early for every C driver.
  bool unreadable = value.find('\0') != std::string_view::npos;
  // Plain values have no quoting, so ';' would end the attribute early and a brace would open a
  // quoted one.
  if (plain) unreadable = unreadable || value.find_first_of(";{}") != std::string_view::npos;
  if (unreadable) {
    throw SqlError("The " + std::string(key) + " value holds a character that the ODBC driver \"" +
                   driver + "\" cannot take");
  }
  out.append(key);
  out.push_back('=');
  if (plain) {
    out.append(value);
  } else {
    out.append(odbcBraceQuote(value));
  }
  out.push_back(';');
}

}  // namespace

std::string odbcDriverName() {
  const char* setting = std::getenv("QVN_ODBC_DRIVER");
  // An empty setting counts as unset, the same as a missing one.
  if (setting != nullptr && *setting != '\0') return setting;
#ifdef _WIN32
  return "SQL Server";
#else
  return "FreeTDS";
#endif
}

std::string odbcTdsVersion() {
  const char* setting = std::getenv("QVN_TDS_VERSION");
  if (setting != nullptr && *setting != '\0') return setting;
  return "7.4";
}

// Explicit parameters win over the environment, which wins over 120. "30" gives 30, while "30s",
// "0" or "90000" fall back to 120.
int odbcQueryTimeoutSeconds(const ConnectParams& params) {
  if (params.queryTimeoutSeconds > 0) return params.queryTimeoutSeconds;
  if (const char* setting = std::getenv("QVN_ODBC_QUERY_TIMEOUT")) {
    char* end = nullptr;
    const long seconds = std::strtol(setting, &end, 10);
    if (end != setting && *end == '\0' && seconds > 0 && seconds <= 86400)
      return static_cast<int>(seconds);
  }
  return 120;
}

bool odbcDriverIsFreeTds(std::string_view driver) {
  return containsNoCase(driver, "freetds") || containsNoCase(driver, "tdsodbc");
}

OdbcServerAddress parseOdbcHost(const std::string& host) {
  // The last comma separates the port. "db1\\SQLEXPRESS,1500" gives "db1" and "1500";
  // "db1\\SQLEXPRESS" gives an empty port, so no PORT is written; plain "db1" gets 1433.
  const std::size_t comma = host.rfind(',');
  if (comma != std::string::npos) {
    const std::string port = host.substr(comma + 1);
    const bool digits = !port.empty() && port.size() <= 5 &&
                        std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); });
    // At most five digits keeps stoi from overflowing; "0" and "70000" throw.
    if (!digits || std::stoi(port) == 0 || std::stoi(port) > 65535) {
      throw SqlError("The port of the database host \"" + host + "\" is not a port number");
    }
    // A port given names the server's listener; an instance name before it adds nothing.
    std::string server = host.substr(0, comma);
    if (const std::size_t slash = server.find('\\'); slash != std::string::npos) server.resize(slash);
    return {server, port};
  }
  if (host.find('\\') != std::string::npos) return {host, ""};
  return {host, "1433"};
}

// Each '}' is doubled so it cannot close the quote early: "a}b" becomes "{a}}b}".
std::string odbcBraceQuote(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 2);
  out.push_back('{');
  for (char c : value) {
    out.push_back(c);
    if (c == '}') out.push_back('}');
  }
  out.push_back('}');
  return out;
}

bool odbcDriverTakesPlainValues(std::string_view driver) { return containsNoCase(driver, "sqlite"); }

std::string buildOdbcConnectString(const std::string& driver, const ConnectParams& params) {
  const bool plain = odbcDriverTakesPlainValues(driver);
  std::string out;
  // The driver manager itself reads DRIVER and understands braces there.
  if (driver.find('\0') != std::string::npos) {
    throw SqlError("The ODBC driver name (setting QVN_ODBC_DRIVER) holds a NUL character");
  }
  // DRIVER is brace-quoted even for plain drivers.
  out.append("DRIVER=").append(odbcBraceQuote(driver)).push_back(';');
  const bool freeTds = odbcDriverIsFreeTds(driver);
  if (freeTds) {
    const OdbcServerAddress address = parseOdbcHost(params.host);
    appendAttribute(out, "SERVER", address.server, plain, driver);
    if (!address.port.empty()) appendAttribute(out, "PORT", address.port, plain, driver);
  } else {
    appendAttribute(out, "SERVER", params.host, plain, driver);
  }
  appendAttribute(out, "DATABASE", params.database, plain, driver);
  appendAttribute(out, "UID", params.user, plain, driver);
  appendAttribute(out, "PWD", params.password, plain, driver);
  if (freeTds) {
    appendAttribute(out, "TDS_Version", odbcTdsVersion(), plain, driver);
    // FreeTDS's own limit on every wait for the server, also the commands it sends by
    // itself (transaction mode, commit, rollback), which no statement time-out covers.
    appendAttribute(out, "Timeout", std::to_string(odbcQueryTimeoutSeconds(params)), plain, driver);
    // FreeTDS otherwise converts texts to the character set of its own configuration;
    // the program works in UTF-8 throughout.
    out.append("ClientCharset={UTF-8};");
  }
  return out;
}

}  // namespace qvn::db
