/*
 * Shows the system error dialog and fetches numbered messages from the common database's error
 * table. sg_ShowSystemError can take its text from sg_GetErrorMessage, which shares gErrorMessage
 * and gErrorComment with it. Every error shown is also written to the run log.
 */
#include "foundation/common_dialogs.h"

#include <exception>

#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_trim.h"
#include "platform/ui/ui_port.h"

namespace qvn {
namespace {

}  // namespace

void sg_ShowSystemError(const std::string& ErrorNo, const std::string& Message,
                        const std::string& PrgName, const std::string& Routine) {
  sg_ClearWorkVars("");
  std::string message = Message;
  // An ErrorNo such as "&12" takes message 12 from the table in place of Message. An unreadable
  // number becomes 0, and when no row exists Message is kept.
  if (!ErrorNo.empty() && ErrorNo[0] == '&') {
    int number = 0;
    try {
      number = std::stoi(ErrorNo.substr(1));
    } catch (const std::exception&) {
      number = 0;
    }
    if (sg_GetErrorMessage(number)) message = gErrorMessage;
  }

  ui::SystemErrorDialog dialog;
  dialog.xErrorNo = ErrorNo;
  dialog.xMessage = CR + message;
  dialog.xComment = CR + gErrorComment;
  dialog.xRoutine = Routine;
  dialog.xPrgName = PrgName;
  dialog.xVersion = gExeVersion;
  if (!isBlankText(gPendingLogMsg)) {
    dialog.xLogMsg = gPendingLogMsg;
    gPendingLogMsg.clear();
  }
  if (isBlankText(gErrorComment)) {
    dialog.showComments = false;
    dialog.height = 320;
  }
  // The service runs unattended: the run log keeps what the dialog showed.
  sys_LogMsg("System Error " + ErrorNo + " [" + PrgName + (Routine.empty() ? "" : "." + Routine) +
             "] " + message);
  ui::port().showSystemError(dialog);

  // Cleared after showing so the next error does not repeat this message or comment.
  gErrorMessage.clear();
  gErrorComment.clear();
  ui::port().processEvents();
}

// Clears both globals first, so False leaves them empty. A read failure is reported as error
// "999999", which has no '&' and so cannot loop back here, then raised again.
bool sg_GetErrorMessage(int ErrorNo) {
  gErrorMessage.clear();
  gErrorComment.clear();
  db::Query query(cData->QuorvanCommon, "sg_GetErrorMessage");
  try {
    query.addSql("SELECT [ErrorNo], [Message], [Comment] ");
    query.addSql(" FROM vcErrorMessages WITH (NOLOCK) ");
    query.addSql(" WHERE [Suite] = " + sqlQuote(gSuite));
    query.addSql(" AND [ErrorNo] = " + sqlQuote(ErrorNo));
    query.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error on Table: vcErrorMessages :-") + CR + e.what(),
                       kQueryUnitName, "");
    throw;
  }
  if (query.eof()) return false;
  gErrorMessage = query.fieldByName("Message").asString();
  gErrorComment = query.fieldByName("Comment").asString();
  return true;
}

}  // namespace qvn
