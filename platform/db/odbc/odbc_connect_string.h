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

// {value} with every "}" doubled: the ODBC form that keeps ";", "=" and braces
// inside the value.
std::string odbcBraceQuote(std::string_view value);

// The SQLite ODBC driver (used by the tests) reads values up to the next ";" and
// knows no braces: its values go plain, and one that could not be read back whole
// is refused.
bool odbcDriverTakesPlainValues(std::string_view driver);

// "DRIVER=...;SERVER=...;DATABASE=...;UID=...;PWD=...;" for the given driver.
// Throws SqlError for a value the driver could not take as written; the error names
// the attribute, never its value.
std::string buildOdbcConnectString(const std::string& driver, const ConnectParams& params);

}  // namespace qvn::db
