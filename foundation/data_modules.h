/*
 * Declares one data-module class per database, each holding its db::Connection members and the
 * named db::Query members built on them, plus the global module pointers and the helpers their
 * reads and writes share. Every query is constructed with a reference to a connection declared
 * above it in the same class. Members are built in declaration order and destroyed in reverse, so
 * a connection must stay above its queries. A write is queued with sg_AddSQL and then run by an
 * execute routine; the log-in, for example, queues one statement and calls gData->qvn_ExecSQL(1).
 */
#pragma once
// The data modules: one per database of the suite, each with its connections, its
// named queries, its connect and close routines and its execute routine. Writes are
// collected in SQL batch no. 1 and run as one command in one transaction.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace qvn {

// Fixed name of the data-access layer, used where the suite names the query class's unit.
inline constexpr const char* kQueryUnitName = "qvnDBQuery";

// A connect routine that could not connect. The text never holds a password.
class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// gExePath + "SQL" + separator + name: where the error files of the company databases go.
std::string sqlFolderFile(const std::string& name);
// Keeps a failed batch, exactly, in its error file (owner-only); a file that cannot be
// written is logged.
void saveErrorFile(const std::string& path, const std::string& text);

// The provider options every read is opened with: "CursorType" "ctDefaultResultSet"
// and "FetchAll" "True".
void setReadOptions(db::Query& query);
// A shared named query made ready for a new read: closed, read options set, SQL emptied.
void prepareRead(db::Query& query);

// Queues one statement for the next execute call; Mode defaults to empty, and the log-in passes
// "NEW" when it queues a single statement right before executing batch 1.
bool sg_AddSQL(const std::string& Stmt, const std::string& Mode = "");
void sg_ClearSQL();

// Module of the common database: the log-in reads the vcSettings row through QuorvanCommon, and
// that row supplies the connector, host, database, user and password that TgData::ConnectDB_QVN
// then receives; the vcMainMenu list is read here too.
class TcData {
 public:
  TcData();
  // Declared before the queries below so it already exists when each of them is constructed with a
  // reference to it.
  db::Connection QuorvanCommon{"QuorvanCommon"};
  db::Query vcUpdSQL{QuorvanCommon, "vcUpdSQL"};
  db::Query vcLoadQuery1{QuorvanCommon, "vcLoadQuery1"};
  db::Query vcQuery1{QuorvanCommon, "vcQuery1"};
  db::Query vcQuery2{QuorvanCommon, "vcQuery2"};
  db::Query vcQuery3{QuorvanCommon, "vcQuery3"};
  db::Query qryServices{QuorvanCommon, "qryServices"};
  db::Query vcImages{QuorvanCommon, "vcImages"};
  db::Query vcUpdTemplate{QuorvanCommon, "vcUpdTemplate"};

  bool ConnectDB_Common();
  void CloseDB_Common();
  void Close_Query_Common();
  bool cmn_ExecSQL();

 private:
  std::vector<db::Query*> queries_;
};

// Module of the company database Quorvan plus a remote database; every log-in read after the
// settings row goes through Quorvan, so ConnectDB_QVN must have succeeded first.
class TgData {
 public:
  TgData();
  // Both connections come first, because each query below binds to one of them at construction:
  // the v queries to Quorvan and the rem queries to RemoteDB.
  db::Connection Quorvan{"Quorvan"};
  db::Connection RemoteDB{"RemoteDB"};

  db::Query vUpdSQL{Quorvan, "vUpdSQL"};
  db::Query vLoadQuery1{Quorvan, "vLoadQuery1"};
  db::Query vLoadQuery2{Quorvan, "vLoadQuery2"};
  db::Query vQuery1{Quorvan, "vQuery1"};
  db::Query vQuery2{Quorvan, "vQuery2"};
  db::Query vQuery3{Quorvan, "vQuery3"};
  db::Query vQuery4{Quorvan, "vQuery4"};
  db::Query vQuery5{Quorvan, "vQuery5"};
  db::Query vQuery6{Quorvan, "vQuery6"};
  db::Query vQuery7{Quorvan, "vQuery7"};
  db::Query vQuery8{Quorvan, "vQuery8"};
  db::Query vQuery9{Quorvan, "vQuery9"};
  db::Query vQuery10{Quorvan, "vQuery10"};
  db::Query vQuery11{Quorvan, "vQuery11"};
  db::Query vQuery12{Quorvan, "vQuery12"};
  db::Query vQuery13{Quorvan, "vQuery13"};
  db::Query vQuery14{Quorvan, "vQuery14"};
  db::Query vQuery15{Quorvan, "vQuery15"};
  db::Query vQryTrig{Quorvan, "vQryTrig"};
  db::Query vMstQuery1{Quorvan, "vMstQuery1"};
  db::Query vMstQuery2{Quorvan, "vMstQuery2"};
  db::Query vDebMstQuery{Quorvan, "vDebMstQuery"};
  db::Query vDebBalQuery{Quorvan, "vDebBalQuery"};
  db::Query vQrySerials{Quorvan, "vQrySerials"};
  db::Query vUpdTemplate{Quorvan, "vUpdTemplate"};
  db::Query cds01{Quorvan, "cds01"};
  db::Query cds02{Quorvan, "cds02"};
  db::Query cds03{Quorvan, "cds03"};
  db::Query cds04{Quorvan, "cds04"};
  db::Query cds05{Quorvan, "cds05"};
  db::Query UniQuery3{Quorvan, "UniQuery3"};
  db::Query qryBulk{Quorvan, "qryBulk"};
  db::Query qryCO{Quorvan, "qryCO"};
  db::Query qryBranch{Quorvan, "qryBranch"};
  db::Query qryPreAudit{Quorvan, "qryPreAudit"};
  db::Query qryPostAudit{Quorvan, "qryPostAudit"};
  db::Query qrySTKBalFix{Quorvan, "qrySTKBalFix"};

  db::Query remUpdSQL{RemoteDB, "remUpdSQL"};
  db::Query remQryTrig{RemoteDB, "remQryTrig"};
  db::Query remLoadQuery1{RemoteDB, "remLoadQuery1"};
  db::Query remQuery1{RemoteDB, "remQuery1"};
  db::Query remQuery2{RemoteDB, "remQuery2"};
  db::Query remQuery3{RemoteDB, "remQuery3"};
  db::Query remQuery4{RemoteDB, "remQuery4"};
  db::Query remQuery5{RemoteDB, "remQuery5"};
  db::Query remQuery6{RemoteDB, "remQuery6"};
  db::Query remQuery7{RemoteDB, "remQuery7"};
  db::Query remQuery8{RemoteDB, "remQuery8"};
  db::Query remQuery9{RemoteDB, "remQuery9"};
  db::Query remQuery10{RemoteDB, "remQuery10"};
  db::Query remQuery11{RemoteDB, "remQuery11"};
  db::Query remQuery12{RemoteDB, "remQuery12"};
  db::Query remQueryImages{RemoteDB, "remQueryImages"};

  // Receives the six text fields of the vcSettings row in this order: DBConnector, DBHost,
  // DBDBase, DBUser, DBPswd, DBOnAzure. Its result becomes the result of sli_GetCompanySettings.
  bool ConnectDB_QVN(const std::string& xDBConnector, const std::string& xHost,
                     const std::string& xDBase, const std::string& xUser,
                     const std::string& xPswd, const std::string& xAzure);
  // Takes the same six arguments as ConnectDB_QVN, for RemoteDB.
  bool ConnectDB_Remote(const std::string& xDBConnector, const std::string& xHost,
                        const std::string& xDBase, const std::string& xUser,
                        const std::string& xPswd, const std::string& xAzure);
  void CloseDB_QVN();
  // Only forwards to CloseDB_QVN, so both names do the same.
  void Disconnect_QVN() { CloseDB_QVN(); }
  void CloseDB_Remote();
  void Close_Query_QVN();
  void Close_Query_Remote();

  // xMemoNo picks the queued batch to run; the log-in opens a closed accounting period by queuing
  // one UPDATE and passing 1, and takes the bool as the period's open result.
  bool qvn_ExecSQL(int xMemoNo);
  bool qvn_ExecSQL_NoTrans(int xMemoNo);
  bool rem_ExecSQL(int xMemoNo);

  std::string QVN_GetSPID();

 private:
  std::vector<db::Query*> storeQueries_;
  std::vector<db::Query*> remoteQueries_;
};

class TtData {
 public:
  TtData();
  db::Connection QuorvanTILL{"QuorvanTILL"};
  db::Query tUpdSQL{QuorvanTILL, "tUpdSQL"};
  db::Query tLoadQuery1{QuorvanTILL, "tLoadQuery1"};
  db::Query tLoadQuery2{QuorvanTILL, "tLoadQuery2"};
  db::Query tQuery1{QuorvanTILL, "tQuery1"};
  db::Query tQuery2{QuorvanTILL, "tQuery2"};
  db::Query tQuery3{QuorvanTILL, "tQuery3"};
  db::Query tQuery4{QuorvanTILL, "tQuery4"};
  db::Query tQuery5{QuorvanTILL, "tQuery5"};
  db::Query tQuery6{QuorvanTILL, "tQuery6"};
  db::Query tQuery7{QuorvanTILL, "tQuery7"};
  db::Query tQuery8{QuorvanTILL, "tQuery8"};
  db::Query tQuery9{QuorvanTILL, "tQuery9"};
  db::Query tQuery10{QuorvanTILL, "tQuery10"};
  db::Query tQuery11{QuorvanTILL, "tQuery11"};
  db::Query tQuery12{QuorvanTILL, "tQuery12"};
  db::Query cds01{QuorvanTILL, "cds01"};
  db::Query cds02{QuorvanTILL, "cds02"};

  // Called after each successful connect when set.
  std::function<void(bool connected)> OnConnectionResult;

  bool ConnectDB_TIL();
  void Disconnect_TIL();
  void CloseDB_TIL();
  void Close_Query_TIL();
  bool til_ExecSQL(int xMemoNo);

 private:
  std::vector<db::Query*> queries_;
};

// Two databases in one module: the con queries bind to ControlDB and the cfg queries to ConfigDB,
// and each database has its own connect and execute routine taking the same six settings as
// ConnectDB_QVN.
class TcfgData {
 public:
  TcfgData();
  db::Connection ControlDB{"ControlDB"};
  db::Connection ConfigDB{"ConfigDB"};
  db::Query conUpdSQL{ControlDB, "conUpdSQL"};
  db::Query conQuery1{ControlDB, "conQuery1"};
  db::Query conQuery2{ControlDB, "conQuery2"};
  db::Query conQuery3{ControlDB, "conQuery3"};
  db::Query conLoadQuery1{ControlDB, "conLoadQuery1"};
  db::Query cfgUpdSQL{ConfigDB, "cfgUpdSQL"};
  db::Query cfgQuery1{ConfigDB, "cfgQuery1"};
  db::Query cfgQuery2{ConfigDB, "cfgQuery2"};
  db::Query cfgQuery3{ConfigDB, "cfgQuery3"};
  db::Query cfgLoadQuery1{ConfigDB, "cfgLoadQuery1"};

  bool ConnectDB_CON(const std::string& xDBConnector, const std::string& xHost,
                     const std::string& xDBase, const std::string& xUser,
                     const std::string& xPswd, const std::string& xAzure);
  bool ConnectDB_CFG(const std::string& xDBConnector, const std::string& xHost,
                     const std::string& xDBase, const std::string& xUser,
                     const std::string& xPswd, const std::string& xAzure);
  bool con_ExecSQL(int xMemoNo);
  bool cfg_ExecSQL(int xMemoNo);
};

// Single-connection module for MasterDB; like TcData, its execute routine takes no batch number.
class TmData {
 public:
  TmData();
  db::Connection MasterDB{"MasterDB"};
  db::Query msUpdSQL{MasterDB, "msUpdSQL"};
  db::Query msLoadQuery1{MasterDB, "msLoadQuery1"};
  db::Query msQuery1{MasterDB, "msQuery1"};
  db::Query msQuery2{MasterDB, "msQuery2"};
  db::Query msQuery3{MasterDB, "msQuery3"};

  bool ConnectDB_MST(const std::string& xDBConnector, const std::string& xHost,
                     const std::string& xDBase, const std::string& xUser,
                     const std::string& xPswd, const std::string& xAzure);
  void Disconnect_MST();
  bool mst_ExecSQL();
};

// The data modules, created at program start and alive until it ends.
inline std::unique_ptr<TcData> cData;
inline std::unique_ptr<TgData> gData;
inline std::unique_ptr<TtData> tData;
inline std::unique_ptr<TcfgData> cfgData;
inline std::unique_ptr<TmData> mData;

// Must run before the log-in or any other code dereferences the five module pointers, which hold
// null until then.
void createDataModules();
void destroyDataModules();

}  // namespace qvn
