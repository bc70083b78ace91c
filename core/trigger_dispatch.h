#pragma once
// The dispatch tables of the two trigger-queue drivers, as data: which transaction
// types run which module entry, what the row's message becomes when the module fails,
// and what detail follows "Processed Successfully". The drivers own the tables; the
// module libraries fill them, so the drivers never depend on a module.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/run_log.h"
#include "platform/db/query.h"
#include "foundation/text_trim.h"

namespace qvn {

// FirstFive: the first five characters of TxTp equal the code; Whole: TxTp equals the
// code. Both exact and case-sensitive.
enum class TriggerMatch { FirstFive, Whole };

// The message stored when the entry returns False.
enum class FailureText {
  ModuleMessage,         // the trigger record's ReturnMsg as the module left it
  Fixed,                 // failureText
  FixedWithStockCode,    // failureText + the trigger's StockCode
};

// The detail appended to "Processed Successfully", set before the entry runs.
enum class SuccessDetail {
  None,
  Fixed,                 // detailText
  StockCodeAndLink,      // detailText + StockCode, then " [" + LinkCode + "]" when LinkCode is not blank
};

struct TriggerRoute {
  TriggerMatch match = TriggerMatch::Whole;
  std::string code;
  // No arguments; True with Status "9" set by the module, or False with its message in
  // ReturnMsg. Empty: nothing runs, and the row stays unhandled.
  std::function<bool()> entry;
  FailureText failure = FailureText::ModuleMessage;
  std::string failureText;
  SuccessDetail detail = SuccessDetail::None;
  std::string detailText;
};

using TriggerDispatchTable = std::vector<TriggerRoute>;

bool routeMatches(const TriggerRoute& route, const std::string& TxTp);
std::string routeFailureMessage(const TriggerRoute& route, const TTriggerRecord& trigger);
std::string routeSuccessDetail(const TriggerRoute& route, const TTriggerRecord& trigger);

// What dispatching one row left: the message so far (the failure text when a module
// failed) and the success detail of the last route that set one.
struct DispatchResult {
  std::string message;
  std::string detail;
};

// Runs every route of the table whose test passes, in table order, on the current
// trigger record (Status "5" set by the caller). A failing entry sets Status "2" and
// the route's failure message. Once a route has failed, the row keeps "2" and that
// first message even when a later route on the same row succeeds or fails too.
// An exception from an entry is not caught.
DispatchResult dispatchTrigger(const TriggerDispatchTable& table, TTriggerRecord& trigger);

// How many passes in a row a module let an error escape on a queue row. Kept in
// memory only: a restart begins every count afresh.
class EscapedErrorCounts {
 public:
  // A transient fault is retried twice; the third escape in a row fails the row.
  static constexpr int kLimit = 3;
  // Counts one escape; true when the row has reached the limit (its count is dropped).
  bool countEscape(std::int64_t RecID);
  void forget(std::int64_t RecID);
  void clear();

 private:
  std::map<std::int64_t, int> counts_;
};

// Runs `dispatch` for the current trigger row. An error that escapes it is counted for
// the row and passed on, so the pass ends; at the limit the row is first written back
// with Status "2" and "ERROR - " + the reason, so that it no longer holds up the rows
// behind it. A row whose dispatch returns has its count dropped.
void dispatchCountingEscapes(
    EscapedErrorCounts& counts, const TTriggerRecord& trigger, const std::function<void()>& dispatch,
    const std::function<void(const std::string& Status, const std::string& Message)>& writeBack);

// The text of a caught exception: what() of a standard one, else "Unknown error".
std::string exceptionText(std::exception_ptr error);

// A trigger row's ReturnMsg keeps the first this many characters of the message.
inline constexpr std::size_t kReturnMsgChars = 1024;

// The key fields of the trigger row the query stands on (RecID, Status, CO ... Text3).
TTriggerRecord readTriggerRow(const db::Query& row);

// The first `count` characters of a UTF-8 text (a character is never cut in two).
std::string firstCharacters(const std::string& text, std::size_t count);

}  // namespace qvn
