#pragma once
// The attribute string handed to SQLDriverConnect. Built one attribute at a time so
// that a value (a password holding ";" or "}") can never add or change an attribute.
#include <string>
#include <string_view>

#include "platform/db/backend.h"

namespace qvn::db {

// The driver named by the setting QVN_ODBC_DRIVER (environment variable). Without
// it: "SQL Server" on Windows (the driver every Windows has), "FreeTDS" elsewhere
// (the name unixODBC's FreeTDS package registers in odbcinst.ini).
std::string odbcDriverName();

// The TDS protocol version FreeTDS is told to speak (setting QVN_TDS_VERSION, default
// "7.4"). Pinned, because FreeTDS left to choose retries a server that does not answer
// with older versions and the last try has no time limit.
std::string odbcTdsVersion();

// Seconds one statement may wait: the connection's own value when above 0, else the
// setting QVN_ODBC_QUERY_TIMEOUT when it is a number above 0, else 120.
int odbcQueryTimeoutSeconds(const ConnectParams& params);

// Whether the driver is FreeTDS (by its registered name or its library file).
bool odbcDriverIsFreeTds(std::string_view driver);

// A host as the suite's configuration writes it: "host" (port 1433), "host,port" or
// "host\instance" (the server's browser service names the port).
struct OdbcServerAddress {
  std::string server;  // "host" or "host\instance"
  std::string port;    // digits; empty for a named instance
};
OdbcServerAddress parseOdbcHost(const std::string& host);

// {value} with every "}" doubled: the ODBC form that keeps ";", "=" and braces
// inside the value.
std::string odbcBraceQuote(std::string_view value);

// The SQLite ODBC driver (used by the tests) reads values up to the next ";" and
// knows no braces: its values go plain, and one that could not be read back whole
// is refused.
bool odbcDriverTakesPlainValues(std::string_view driver);

// "DRIVER=...;SERVER=...;DATABASE=...;UID=...;PWD=...;" for the given driver; for
// FreeTDS the host is split into SERVER and PORT and the protocol version and the
// character set are given too.
// Throws SqlError for a value the driver could not take as written; the error names
// the attribute, never its value.
std::string buildOdbcConnectString(const std::string& driver, const ConnectParams& params);

}  // namespace qvn::db
