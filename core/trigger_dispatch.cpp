/*
 * Routes one trigger-queue row to the module entries of a dispatch table and records the outcome
 * on the row and in a DispatchResult. dispatchTrigger tests each route with routeMatches and takes
 * its texts from routeFailureMessage and routeSuccessDetail. dispatchCountingEscapes wraps a whole
 * dispatch and keeps per-RecID escape counts across passes. readTriggerRow fills the record a
 * dispatch works on, and firstCharacters trims text by UTF-8 characters.
 */
#include "core/trigger_dispatch.h"

#include <stdexcept>

namespace qvn {

bool routeMatches(const TriggerRoute& route, const std::string& TxTp) {
  if (route.match == TriggerMatch::Whole) return TxTp == route.code;
  // substr(0, 5) of a TxTp shorter than five bytes is the whole TxTp, so "ABC" still matches a
  // FirstFive code "ABC".
  return TxTp.substr(0, 5) == route.code;
}

std::string routeFailureMessage(const TriggerRoute& route, const TTriggerRecord& trigger) {
  switch (route.failure) {
    case FailureText::Fixed:
      return route.failureText;
    case FailureText::FixedWithStockCode:
      return route.failureText + trigger.StockCode;
    case FailureText::ModuleMessage:
      break;
  }
  return trigger.ReturnMsg;
}

std::string routeSuccessDetail(const TriggerRoute& route, const TTriggerRecord& trigger) {
  switch (route.detail) {
    case SuccessDetail::Fixed:
      return route.detailText;
    case SuccessDetail::StockCodeAndLink: {
      std::string detail = route.detailText + trigger.StockCode;
      if (!isBlankText(trigger.LinkCode)) detail += " [" + trigger.LinkCode + "]";
      return detail;
    }
    case SuccessDetail::None:
      break;
  }
  return {};
}

DispatchResult dispatchTrigger(const TriggerDispatchTable& table, TTriggerRecord& trigger) {
  DispatchResult result;
  bool failed = false;
  for (const TriggerRoute& route : table) {
    if (!routeMatches(route, trigger.TxTp)) continue;
    // The detail is taken before the entry runs, even for a route without an entry, and each later
    // matching route that has a detail replaces it.
    if (route.detail != SuccessDetail::None) result.detail = routeSuccessDetail(route, trigger);
    if (!route.entry) continue;
    // The entry runs before the failed check, so routes after a failure still execute. Such a
    // module may set Status "9", which the branch below puts back to "2".
    const bool ok = route.entry();
    if (failed) {
      // A row worked by two modules reports the first failure, never a later success.
      trigger.Status = "2";
      continue;
    }
    if (!ok) {
      trigger.Status = "2";
      result.message = routeFailureMessage(route, trigger);
      failed = true;
    }
  }
  return result;
}

bool EscapedErrorCounts::countEscape(std::int64_t RecID) {
  // operator[] starts an unseen RecID at 0, so its first and second escapes return false and the
  // third reaches kLimit. The entry is erased then, so a fourth escape starts again at 1.
  if (++counts_[RecID] < kLimit) return false;
  counts_.erase(RecID);
  return true;
}

void EscapedErrorCounts::forget(std::int64_t RecID) { counts_.erase(RecID); }

void EscapedErrorCounts::clear() { counts_.clear(); }

void dispatchCountingEscapes(
    EscapedErrorCounts& counts, const TTriggerRecord& trigger, const std::function<void()>& dispatch,
    const std::function<void(const std::string& Status, const std::string& Message)>& writeBack) {
  try {
    dispatch();
  } catch (...) {
    if (counts.countEscape(trigger.RecID)) {
      const std::string message = "ERROR - " + exceptionText(std::current_exception());
      sys_LogMsg("[" + trigger.TxTp + "] - " + message, 0, 0);
      writeBack("2", message);
    }
    // The original exception goes on to the caller, and forget below is reached only when dispatch
    // returns, so a count below the limit survives a failing pass.
    throw;
  }
  counts.forget(trigger.RecID);
}

std::string exceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  return text.substr(0, pos);
}

TTriggerRecord readTriggerRow(const db::Query& row) {
  // RecID is read as an integer and each other field as text; ReturnMsg is not read from the row.
  TTriggerRecord t;
  t.RecID = row.fieldByName("RecID").asInteger();
  t.Status = row.fieldByName("Status").asString();
  t.CO = row.fieldByName("CO").asString();
  t.Branch = row.fieldByName("Branch").asString();
  t.TxTp = row.fieldByName("TxTp").asString();
  t.StockCode = row.fieldByName("StockCode").asString();
  t.LinkCode = row.fieldByName("LinkCode").asString();
  t.Description1 = row.fieldByName("Description1").asString();
  t.PriceCode = row.fieldByName("PriceCode").asString();
  t.Account = row.fieldByName("Account").asString();
  t.SubAccount = row.fieldByName("SubAccount").asString();
  t.DocNo = row.fieldByName("DocNo").asString();
  t.Text1 = row.fieldByName("Text1").asString();
  t.Text2 = row.fieldByName("Text2").asString();
  t.Text3 = row.fieldByName("Text3").asString();
  return t;
}

}  // namespace qvn
