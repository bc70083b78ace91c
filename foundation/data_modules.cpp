/*
 * Owns the connections to the common, store, head-office, till, control, configuration and master
 * databases and runs SQL batches on them. Statements are gathered in gSQLMemo1 or gSQLMemo2, with
 * sg_AddSQL filling memo 1. Each execute routine passes runBatch an ExecRules that decides
 * transaction use, error reporting and whether the operator is shown the failure. Connect routines
 * disconnect first and raise EDatabaseError with any password masked. Each module lists its
 * queries so one call closes them all.
 */
#include "foundation/data_modules.h"

#include <cstdio>
#include <exception>

#include "foundation/common_dialogs.h"
#include "foundation/machine_config.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_trim.h"
#include "platform/os/program.h"
#include "platform/ui/ui_port.h"

namespace qvn {
namespace {

// A driver may echo parts of what it was given; a password must never travel on.
std::string withoutSecret(std::string text, const std::string& secret) {
  // An empty secret returns the text unchanged. Each occurrence becomes "****" and the search
  // resumes just past it, so "login pw1 failed" with pw1 gives "login **** failed".
  if (secret.empty()) return text;
  for (std::size_t pos = text.find(secret); pos != std::string::npos;
       pos = text.find(secret, pos + 4))
    text.replace(pos, secret.size(), "****");
  return text;
}

std::string reasonOf(const std::exception& e) { return e.what(); }

// The raised message names unit and routine, such as "DataUQVN.QuorvanConnect" (cut to 63
// characters by the buffer), then the database and the driver's reason without the password.
// ConnectDB_TIL gets a different separator before the reason.
void connectOrRaise(db::Connection& connection, const std::string& host,
                    const std::string& database, const std::string& user,
                    const std::string& password, const char* unit, const char* routine) {
  db::ConnectParams params;
  params.host = host;
  params.database = database;
  params.user = user;
  params.password = password;
  try {
    connection.connect(params);
  } catch (const std::exception& e) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s.%s", unit, routine);
    throw EDatabaseError(std::string(buf) + " - Failed to connect to database [" + database + "]" +
                         (std::string(routine) == "ConnectDB_TIL" ? ".\r: " : ". Reason: ") +
                         withoutSecret(reasonOf(e), password));
  }
}

// Memo 1 is gSQLMemo1; any other number selects gSQLMemo2.
TextLines& batchByNumber(int memoNo) { return memoNo == 1 ? gSQLMemo1 : gSQLMemo2; }

// How one execute routine behaves; the routines differ only in these points.
struct ExecRules {
  db::Connection& connection;
  TextLines& batch;
  std::string errorFile;
  // Defaults: run in a transaction, leave gErrorMessage untouched and show nothing, so only the
  // error file records a failure.
  bool transaction = true;
  bool clearErrorAtEntry = false;
  bool reasonToErrorMessage = false;
  bool showDialog = false;
  std::string errorPrefix;  // put before the reason in gErrorMessage
};

// An empty batch returns True without touching the connection. On failure the connection is rolled
// back and the whole batch is written to errorFile; only then are the message and dialog produced.
bool runBatch(const ExecRules& rules) {
  if (rules.clearErrorAtEntry) gErrorMessage.clear();
  if (rules.batch.empty()) return true;
  // The batch is taken whole and emptied before anything runs, whatever the outcome.
  const std::string text = rules.batch.text();
  rules.batch.clear();
  try {
    if (rules.transaction)
      rules.connection.executeInTransaction(text);
    else
      rules.connection.executeBatch(text);
    return true;
  } catch (const std::exception& e) {
    rules.connection.rollback();
    const std::string reason = withoutSecret(reasonOf(e), rules.connection.params().password);
    saveErrorFile(rules.errorFile, text);
    if (rules.reasonToErrorMessage) gErrorMessage = rules.errorPrefix + reason;
    if (rules.showDialog) {
      sys_LogMsg("SQL Error on " + rules.connection.name() + " : " + reason);
      ui::port().showMessage(
          {"", std::string("SQL Error") + CR + reason, ui::MessageIcon::Error, ui::MessageButtons::Ok});
    }
    return false;
  }
}

// The store and head-office routines: gErrorMessage cleared, then set to the reason,
// and the operator is shown the failure.
ExecRules storeRules(db::Connection& connection, int memoNo, const char* file, bool transaction) {
  // No errorPrefix, so gErrorMessage holds the bare reason.
  return {.connection = connection,
          .batch = batchByNumber(memoNo),
          .errorFile = sqlFolderFile(file),
          .transaction = transaction,
          .clearErrorAtEntry = true,
          .reasonToErrorMessage = true,
          .showDialog = true};
}

// Closes every query in list order; each pointer must be non-null.
void closeAll(const std::vector<db::Query*>& queries) {
  for (auto* q : queries) q->close();
}

}  // namespace

// Nothing is added between gExePath and "SQL", so gExePath must already end with a separator.
std::string sqlFolderFile(const std::string& name) {
  return gExePath + "SQL" + os::kPathSeparator + name;
}

// Creates the folder of path first; a failed write is only logged and does not stop the caller.
void saveErrorFile(const std::string& path, const std::string& text) {
  const auto sep = path.find_last_of(os::kPathSeparator);
  if (sep != std::string::npos) os::createDirectory(path.substr(0, sep));
  if (!os::writePrivateFile(path, text))
    sys_LogMsg("Could not write the SQL error file " + path);
}

void setReadOptions(db::Query& query) {
  query.setOption("CursorType", "ctDefaultResultSet");
  query.setOption("FetchAll", "True");
}

// Leaves the query closed, with read options set and no SQL, ready for new addSql calls.
void prepareRead(db::Query& query) {
  query.close();
  setReadOptions(query);
  query.clearSql();
}

// Mode "NEW", in any case, starts a fresh batch; any other mode appends. Each statement gets " ;"
// added, and the result is always True.
bool sg_AddSQL(const std::string& Stmt, const std::string& Mode) {
  if (upperText(Mode) == "NEW") gSQLMemo1.clear();
  gSQLMemo1.add(Stmt + " ;");
  return true;
}

void sg_ClearSQL() { gSQLMemo1.clear(); }

// ---- common database ----

TcData::TcData()
    : queries_{&vcUpdSQL, &vcLoadQuery1, &vcQuery1, &vcQuery2,
               &vcQuery3, &qryServices,  &vcImages, &vcUpdTemplate} {
  QuorvanCommon.setLocalFailover(true);
}

// A failed connect raises rather than returning False; False comes only if connect returns without
// the connection being open.
bool TcData::ConnectDB_Common() {
  QuorvanCommon.disconnect();
  const auto& c = MachineConfig.Common;
  connectOrRaise(QuorvanCommon, c.Host, c.DBName, c.User, c.Pswd, "DataUCMN", "CommonConnect");
  return QuorvanCommon.connected();
}

void TcData::CloseDB_Common() { QuorvanCommon.disconnect(); }

void TcData::Close_Query_Common() { closeAll(queries_); }

// Runs memo 1 in a transaction; a failure is recorded only in the error file and the False result.
bool TcData::cmn_ExecSQL() {
  return runBatch({.connection = QuorvanCommon,
                   .batch = gSQLMemo1,
                   .errorFile = gExePath + "CMNSQLError.TXT"});
}

// ---- store and head-office databases ----

TgData::TgData()
    : storeQueries_{&vUpdSQL,     &vLoadQuery1, &vLoadQuery2,  &vQuery1,      &vQuery2,
                    &vQuery3,     &vQuery4,     &vQuery5,      &vQuery6,      &vQuery7,
                    &vQuery8,     &vQuery9,     &vQuery10,     &vQuery11,     &vQuery12,
                    &vQuery13,    &vQuery14,    &vQuery15,     &vQryTrig,     &vMstQuery1,
                    &vMstQuery2,  &vDebMstQuery, &vDebBalQuery, &vQrySerials, &vUpdTemplate,
                    &cds01,       &cds02,       &cds03,        &cds04,        &cds05,
                    &UniQuery3,   &qryBulk,     &qryCO,        &qryBranch,    &qryPreAudit,
                    &qryPostAudit, &qrySTKBalFix},
      remoteQueries_{&remUpdSQL, &remQryTrig, &remLoadQuery1, &remQuery1,  &remQuery2,
                     &remQuery3, &remQuery4,  &remQuery5,     &remQuery6,  &remQuery7,
                     &remQuery8, &remQuery9,  &remQuery10,    &remQuery11, &remQuery12,
                     &remQueryImages} {}

// The first and last parameters are not used.
bool TgData::ConnectDB_QVN(const std::string&, const std::string& xHost, const std::string& xDBase,
                           const std::string& xUser, const std::string& xPswd,
                           const std::string&) {
  Quorvan.disconnect();
  connectOrRaise(Quorvan, xHost, xDBase, xUser, xPswd, "DataUQVN", "QuorvanConnect");
  return Quorvan.connected();
}

bool TgData::ConnectDB_Remote(const std::string&, const std::string& xHost,
                              const std::string& xDBase, const std::string& xUser,
                              const std::string& xPswd, const std::string&) {
  RemoteDB.disconnect();
  connectOrRaise(RemoteDB, xHost, xDBase, xUser, xPswd, "DataUQVN", "QuorvanConnect");
  return RemoteDB.connected();
}

void TgData::CloseDB_QVN() { Quorvan.disconnect(); }
void TgData::CloseDB_Remote() { RemoteDB.disconnect(); }
void TgData::Close_Query_QVN() { closeAll(storeQueries_); }
void TgData::Close_Query_Remote() { closeAll(remoteQueries_); }

bool TgData::qvn_ExecSQL(int xMemoNo) {
  return runBatch(storeRules(Quorvan, xMemoNo, "SQLError-Quorvan.TXT", true));
}

// Same reporting as qvn_ExecSQL, but the batch goes through executeBatch instead of a transaction.
bool TgData::qvn_ExecSQL_NoTrans(int xMemoNo) {
  return runBatch(storeRules(Quorvan, xMemoNo, "SQLError-Quorvan.TXT", false));
}

bool TgData::rem_ExecSQL(int xMemoNo) {
  return runBatch(storeRules(RemoteDB, xMemoNo, "SQLError-RemoteDB.TXT", true));
}

// Returns the server session id of the store connection as text; a read error is shown and raised
// again.
std::string TgData::QVN_GetSPID() {
  db::Query query(Quorvan, "QVN_GetSPID");
  try {
    query.addSql("SELECT @@SPID AS SPID");
    query.open();
    return query.fieldByName("SPID").asString();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error on Table: SPID :-") + CR + reasonOf(e),
                       kQueryUnitName, "QVN_GetSPID");
    throw;
  }
}

// ---- till database ----

TtData::TtData()
    : queries_{&tUpdSQL,  &tLoadQuery1, &tLoadQuery2, &tQuery1,  &tQuery2,  &tQuery3,
               &tQuery4,  &tQuery5,     &tQuery6,     &tQuery7,  &tQuery8,  &tQuery9,
               &tQuery10, &tQuery11,    &tQuery12,    &cds01,    &cds02} {
  QuorvanTILL.setLocalFailover(true);
}

bool TtData::ConnectDB_TIL() {
  QuorvanTILL.disconnect();
  const auto& l = MachineConfig.Local;
  connectOrRaise(QuorvanTILL, l.Host, l.DBName, l.User, l.Pswd, "DataUTIL", "ConnectDB_TIL");
  const bool connected = QuorvanTILL.connected();
  // OnConnectionResult is called only on success; this routine never reports False through it.
  if (connected && OnConnectionResult) OnConnectionResult(true);
  return connected;
}

void TtData::Disconnect_TIL() { QuorvanTILL.disconnect(); }

// Does nothing when not connected; otherwise it closes the queries before the connection.
// Disconnect_TIL, by contrast, leaves the queries alone.
void TtData::CloseDB_TIL() {
  if (!QuorvanTILL.connected()) return;
  Close_Query_TIL();
  QuorvanTILL.disconnect();
}

void TtData::Close_Query_TIL() { closeAll(queries_); }

// Unlike the other routines, it checks the connection itself, sets a prefixed message on failure
// and shows no dialog. An empty batch returns True even when disconnected.
bool TtData::til_ExecSQL(int xMemoNo) {
  TextLines& batch = batchByNumber(xMemoNo);
  if (batch.empty()) return true;
  // Checked before runBatch, which would empty the batch.
  if (!QuorvanTILL.connected()) {
    // The batch is kept for a later try.
    gErrorMessage = "DataUTIL.til_ExecSQL - Not connected to the TILL database.";
    return false;
  }
  return runBatch({.connection = QuorvanTILL,
                   .batch = batch,
                   .errorFile = gSQLDir + "SQLError-TILL.log",
                   .reasonToErrorMessage = true,
                   .errorPrefix = std::string(kQueryUnitName) +
                                  ".til_ExecSQL - Error Executing SQL Command. Reason: "});
}

// ---- control and configuration databases ----

TcfgData::TcfgData() {
  ControlDB.setLocalFailover(true);
  ConfigDB.setLocalFailover(true);
}

bool TcfgData::ConnectDB_CON(const std::string&, const std::string& xHost,
                             const std::string& xDBase, const std::string& xUser,
                             const std::string& xPswd, const std::string&) {
  ControlDB.disconnect();
  connectOrRaise(ControlDB, xHost, xDBase, xUser, xPswd, "DataUCFG", "QuorvanConnect");
  return ControlDB.connected();
}

bool TcfgData::ConnectDB_CFG(const std::string&, const std::string& xHost,
                             const std::string& xDBase, const std::string& xUser,
                             const std::string& xPswd, const std::string&) {
  ConfigDB.disconnect();
  connectOrRaise(ConfigDB, xHost, xDBase, xUser, xPswd, "DataUCFG", "QuorvanConnect");
  return ConfigDB.connected();
}

// Control and configuration failures write to the same error file name; gErrorMessage is not
// touched.
bool TcfgData::con_ExecSQL(int xMemoNo) {
  return runBatch({.connection = ControlDB,
                   .batch = batchByNumber(xMemoNo),
                   .errorFile = sqlFolderFile("SQLError-Config.TXT")});
}

bool TcfgData::cfg_ExecSQL(int xMemoNo) {
  return runBatch({.connection = ConfigDB,
                   .batch = batchByNumber(xMemoNo),
                   .errorFile = sqlFolderFile("SQLError-Config.TXT")});
}

// ---- master database ----

TmData::TmData() { MasterDB.setLocalFailover(true); }

bool TmData::ConnectDB_MST(const std::string&, const std::string& xHost,
                           const std::string& xDBase, const std::string& xUser,
                           const std::string& xPswd, const std::string&) {
  MasterDB.disconnect();
  connectOrRaise(MasterDB, xHost, xDBase, xUser, xPswd, "DataUMST", "QuorvanConnect");
  return MasterDB.connected();
}

void TmData::Disconnect_MST() { MasterDB.disconnect(); }

// Always runs memo 1; gErrorMessage is cleared at entry but not filled on failure.
bool TmData::mst_ExecSQL() {
  return runBatch({.connection = MasterDB,
                   .batch = gSQLMemo1,
                   .errorFile = gExePath + "MasterDBError.TXT",
                   .clearErrorAtEntry = true});
}

// Replaces any modules already created.
void createDataModules() {
  cData = std::make_unique<TcData>();
  gData = std::make_unique<TgData>();
  tData = std::make_unique<TtData>();
  cfgData = std::make_unique<TcfgData>();
  mData = std::make_unique<TmData>();
}

// Destroys the modules in the reverse of their creation order.
void destroyDataModules() {
  mData.reset();
  cfgData.reset();
  tData.reset();
  gData.reset();
  cData.reset();
}

}  // namespace qvn
