// The demo's database tool: makes embedded databases from the schema files, runs SQL
// files on them, and prints the rows of a query as a table. It goes through the same
// engine as the service, so the demo's rows are read exactly as the service reads them.
//
//   qvnDemoDb create <folder> <database> <schema file>...
//   qvnDemoDb exec   <folder> <database> <sql file>
//   qvnDemoDb query  <folder> <database> <select statement>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/sqlite/sqlite_backend.h"
#include "platform/os/program.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: qvnDemoDb create <folder> <database> <schema file>...\n"
               "       qvnDemoDb exec   <folder> <database> <sql file>\n"
               "       qvnDemoDb query  <folder> <database> <select statement>\n");
  return 2;
}

void connect(qvn::db::Connection& connection, const std::string& folder, const std::string& database) {
  qvn::db::ConnectParams params;
  params.host = "sqlite:" + folder;
  params.database = database;
  connection.connect(params);
}

std::string readOrThrow(const std::string& path) {
  const std::string text = qvn::os::readFile(path);
  if (text.empty()) throw std::runtime_error("cannot read " + path);
  return text;
}

void printTable(const qvn::db::ResultSet& rs) {
  std::vector<std::size_t> widths;
  for (const auto& c : rs.columns) widths.push_back(c.size());
  std::vector<std::vector<std::string>> cells;
  for (const auto& row : rs.rows) {
    std::vector<std::string> line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line.push_back(row[i].asString());
      widths[i] = std::max(widths[i], line.back().size());
    }
    cells.push_back(std::move(line));
  }
  const auto printRow = [&](const std::vector<std::string>& values) {
    std::string out = "  ";
    for (std::size_t i = 0; i < values.size(); ++i) {
      std::string v = values[i];
      std::replace(v.begin(), v.end(), '\r', ' ');
      std::replace(v.begin(), v.end(), '\n', ' ');
      out += v + std::string(widths[i] - std::min(widths[i], values[i].size()) + 2, ' ');
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    std::printf("%s\n", out.c_str());
  };
  printRow(rs.columns);
  std::vector<std::string> rule;
  for (auto w : widths) rule.push_back(std::string(w, '-'));
  printRow(rule);
  for (const auto& line : cells) printRow(line);
  if (cells.empty()) std::printf("  (no rows)\n");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 5) return usage();
  const std::string command = argv[1];
  const std::string folder = argv[2];
  const std::string database = argv[3];
  try {
    qvn::db::Connection connection("demo");
    if (command == "create") {
      qvn::db::createEmbeddedDatabase(folder, database);
      connect(connection, folder, database);
      for (int i = 4; i < argc; ++i) connection.executeInTransaction(readOrThrow(argv[i]));
    } else if (command == "exec") {
      connect(connection, folder, database);
      connection.executeInTransaction(readOrThrow(argv[4]));
    } else if (command == "query") {
      connect(connection, folder, database);
      printTable(connection.select(argv[4]));
    } else {
      return usage();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qvnDemoDb %s %s: %s\n", command.c_str(), database.c_str(), e.what());
    return 1;
  }
  return 0;
}
