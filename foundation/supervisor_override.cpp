// The supervisor over-ride dialogs: the checks behind their Proceed buttons.
// Passwords are compared and never shown, logged or put into a message.
#include "foundation/supervisor_override.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_trim.h"
#include "platform/db/query.h"

namespace qvn {
namespace {

// Two typed supervisor codes name the same user when the database would find the same
// row for both: its text comparisons ignore case and trailing blanks.
bool sameUserCode(const std::string& a, const std::string& b) {
  // Both codes are trimmed first, so " abc " and "ABC" name the same user; if the lengths differ
  // after trimming, no characters are compared.
  const std::string x = trimmedText(a);
  const std::string y = trimmedText(b);
  // The characters are taken as unsigned char so that toupper never gets a negative value for
  // bytes above 127.
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](unsigned char p, unsigned char q) {
           return std::toupper(p) == std::toupper(q);
         });
}

// The store connection's shared query, made ready for a new read.
db::Query& rightsQuery(const std::string& sql) {
  // Every rights read reuses this one shared query, so it is closed and its SQL and parameters are
  // cleared before the new text goes in; otherwise the previous statement or its parameters would
  // carry over.
  db::Query& query = gData->vQuery3;
  query.close();
  query.clearSql();
  query.clearParams();
  setReadOptions(query);
  query.addSql(sql);
  return query;
}

// The Options of the first row of a rights read; value unchanged when there is none.
void takeOptions(const std::string& sql, std::string& value) {
  db::Query& query = rightsQuery(sql);
  // The shared query is closed on both the normal path and the exception path, so the next
  // rightsQuery starts from a closed query; the exception still reaches the caller.
  try {
    query.open();
    // Only the first row counts, and with no row the caller's value is left as it was; this lets a
    // later read override an earlier one only when the later read finds a row.
    if (!query.eof()) value = query.fieldByName("Options").asString();
  } catch (...) {
    query.close();
    throw;
  }
  query.close();
}

std::string moduleConditions(const std::string& modCode, int accessNo) {
  // Example: module "AR" with access 5 gives " AND [ModCode] = 'AR' AND [AccessNo] = '5'"; the
  // number is quoted like text, as every sqlQuote overload does.
  return " AND [ModCode] = " + sqlQuote(modCode) + " AND [AccessNo] = " + sqlQuote(accessNo);
}

}  // namespace

// ---- both dialogs ----

std::string TOverrideDialog::statusKind() const {
  // Kind and text come only from an owner-drawn status panel; any other panel gives an empty
  // string for both.
  const auto& panel = StatusBar.panels[kStatusPanel];
  return panel.ownerDrawn ? panel.kind : std::string();
}

std::string TOverrideDialog::statusText() const {
  const auto& panel = StatusBar.panels[kStatusPanel];
  return panel.ownerDrawn ? panel.text : std::string();
}

void TOverrideDialog::showError(const std::string& text) { sg_ShowStatusMsg("Error", text, StatusBar, kStatusPanel); }

void TOverrideDialog::resetStatus() { sg_ResetStatusPanel(StatusBar, kStatusPanel); }

// ---- single over-ride ----

void TfrmCMN900::FormShow() {
  // The return code stays "START" until Cancel, a granted over-ride or a rights refusal changes
  // it; gWorkStr[1] is emptied on every show.
  xReturn = "START";
  gWorkStr[1].clear();
  setFocus(kSuperCode);
}

void TfrmCMN900::edSuperPswdEnter() { setFocus(kProceed); }

void TfrmCMN900::acCancelExecute() {
  xReturn = "CANCEL";
  close();
}

void TfrmCMN900::acProceedExecute() {
  // The previous attempt's message is cleared first, so only this attempt's outcome is shown.
  resetStatus();

  db::Query query(gData->Quorvan, "TfrmCMN900");
  setReadOptions(query);
  query.addSql("SELECT * FROM SysUser WITH (NOLOCK) " + std::string(" WHERE [UserCode] = ") +
               sqlQuote(edSuperCode));
  try {
    query.open();
    // An unknown code stops here and puts focus back on the code edit; no password or rights check
    // runs.
    if (query.eof()) {
      showError("The Supervisor Code entered is INVALID");
      setFocus(kSuperCode);
      return;
    }
    sUserCode = query.fieldByName("UserCode").asString();
    sUserPswd = query.fieldByName("UserPswd").asString();
    sSupervisor = query.fieldByName("Supervisor").asString();
    sSuperGroupCode = query.fieldByName("UserGroup").asString();
  } catch (const std::exception& e) {
    // A failed read is reported as a system error and xReturn is left at "START", so the dialog
    // stays open for another try.
    sg_ShowSystemError("100099", "Error Reading SYSUSER" + std::string(CR) + e.what(),
                       kSingleOverrideProgram, "btnProceedClick");
    return;
  }

  // Both the typed password and the stored one are trimmed before the comparison, so leading or
  // trailing blanks on either side do not matter.
  if (trimmedText(edSuperPswd) != trimmedText(sUserPswd)) {
    showError("The password entered is INVALID");
    setFocus(kSuperPswd);
    return;
  }
  // Only a row whose Supervisor flag is exactly "Y" may grant an over-ride; the password has
  // already been checked at this point.
  if (sSupervisor != "Y") {
    showError("The code entered is NOT a Supervisor");
    setFocus(kSuperCode);
    return;
  }

  std::string value;
  // If a rights read fails, the error has already been shown, and the dialog stays open with
  // xReturn unchanged.
  if (!LoadSuperAccess(value)) return;
  // Example: a group value of "G" with no user row gives "G", so the over-ride is granted; a group
  // value of "Y" with a user row of "N" gives "N", so it is refused.
  if (value == "Y" || value == "G") {
    xReturn = "OK";
    close();
    return;
  }
  // The module and access number go into gPendingLogMsg before the system error is shown; xReturn
  // becomes "ERROR", but the dialog is not closed here.
  gPendingLogMsg = "Module [" + xModCode + "] Access No. [" + std::to_string(xAccessNo) + "]";
  sg_ShowSystemError("100414",
                     "The Supervisor User Code DOES NOT have sufficient rights to grant access for this "
                     "Security Request",
                     kSingleOverrideProgram, "btnProceed");
  xReturn = "ERROR";
}

bool TfrmCMN900::LoadSuperAccess(std::string& value) {
  // The value starts at "N", so a supervisor with neither a group row nor a user row is refused.
  value = "N";
  try {
    // The group read runs first and the user read second, so a user row for this company, branch
    // and code overrides the group's value.
    takeOptions("SELECT * FROM SYSGrpAccess WITH (NOLOCK)" + std::string(" WHERE [CO] = ") + sqlQuote(gCO) +
                    " AND [UserGroup] = " + sqlQuote(sSuperGroupCode) + moduleConditions(xModCode, xAccessNo),
                value);
    takeOptions("SELECT * FROM SYSUserAccess WITH (NOLOCK)" + std::string(" WHERE [CO] = ") + sqlQuote(gCO) +
                    " AND [Branch] = " + sqlQuote(gBranch) + " AND [UserCode] = " + sqlQuote(edSuperCode) +
                    moduleConditions(xModCode, xAccessNo),
                value);
    return true;
  } catch (const std::exception& e) {
    sg_ShowSystemError("100102", "SQL Error on Table: SYSGrpAccess" + std::string(CR) + e.what(),
                       kSingleOverrideProgram, "LoadSuperAccess");
    return false;
  }
}

std::vector<ui::DialogEdit> TfrmCMN900::edits() const {
  return {{"edSuperCode", "", "Supervisor Code", false}, {"edSuperPswd", "", "Password", true}};
}

std::vector<ui::DialogButton> TfrmCMN900::buttons() const {
  return {{"acCancel", "   &Cancel"}, {"acProceed", "   &Proceed"}};
}

void TfrmCMN900::setEditText(int edit, const std::string& text) {
  // Edit numbers other than the two edits are ignored.
  if (edit == kSuperCode) edSuperCode = text;
  if (edit == kSuperPswd) edSuperPswd = text;
}

void TfrmCMN900::pressEnter(int edit) {
  // Enter in the code edit does nothing; Enter in the password edit only moves focus to Proceed
  // and does no check.
  if (edit == kSuperPswd) edSuperPswdEnter();
}

void TfrmCMN900::clickButton(int button) {
  // Buttons follow the two edits in the controls' numbering.
  const int control = button + kCancel;
  // Example: button 0 becomes kCancel (2) and button 1 becomes kProceed (3); any other button
  // matches neither and does nothing.
  if (control == kCancel) acCancelExecute();
  if (control == kProceed) acProceedExecute();
}

// ---- double over-ride ----

void TfrmCMN901::FormShow() {
  // Every result and field from an earlier use is cleared, so earlier supervisors or authorised
  // users cannot carry over into this request.
  xReturn = "START";
  xAuthUser1.clear();
  xAuthUser2.clear();
  gWorkStr[1].clear();
  gWorkStr[2].clear();
  sSuperUser1.clear();
  sSuperPswd1.clear();
  sUserGroup1.clear();
  sSuperUser2.clear();
  sSuperPswd2.clear();
  sUserGroup2.clear();
  // With no access number there is nothing to check rights against, so the error is reported and
  // the dialog closes with xReturn still "START".
  if (xAccessNo == 0) {
    sg_ShowSystemError("100412", "No Access ID was passed for Verification", kDoubleOverrideProgram,
                       "FormShow");
    close();
    return;
  }
  setFocus(kSuper1);
}

void TfrmCMN901::edSuperEnter(int n) {
  const std::string& code = n == 1 ? edSuper1 : edSuper2;
  // Enter on a blank code leaves focus where it is.
  if (trimmedText(code).empty()) return;
  setFocus(n == 1 ? kPswd1 : kPswd2);
}

void TfrmCMN901::edPswdEnter(int n) {
  const std::string& password = n == 1 ? edPswd1 : edPswd2;
  // Enter on a blank password does nothing; otherwise the supervisor is verified at once, and
  // focus moves on (to the second code, or to Proceed after the second supervisor) only when the
  // check passes.
  if (trimmedText(password).empty()) return;
  if (VerifySupervisor(n)) setFocus(n == 1 ? kSuper2 : kProceed);
}

void TfrmCMN901::acCancelExecute() {
  xReturn = "CANCEL";
  close();
}

void TfrmCMN901::btnOKClick() {
  resetStatus();
  // Both supervisors are verified again on Proceed, even if Enter already checked them, because
  // the edits may have changed since; the first failure sends focus to that supervisor's code
  // edit.
  if (!VerifySupervisor(1)) {
    setFocus(kSuper1);
    return;
  }
  if (!VerifySupervisor(2)) {
    setFocus(kSuper2);
    return;
  }
  xReturn = "OK";
  // The codes as typed, not the codes read from SysUser, become the authorised users and the
  // shared work strings.
  xAuthUser1 = gWorkStr[1] = edSuper1;
  xAuthUser2 = gWorkStr[2] = edSuper2;
  close();
}

bool TfrmCMN901::VerifySupervisor(int n) {
  resetStatus();
  // This is the "1" or "2" that the messages show.
  const std::string number = std::to_string(n);
  const std::string& code = n == 1 ? edSuper1 : edSuper2;
  const std::string& password = n == 1 ? edPswd1 : edPswd2;
  // One supervisor must not confirm a double over-ride alone by writing the code twice.
  if (n == 2 && sameUserCode(edSuper1, edSuper2)) {
    showError("Both Supervisor Codes cannot be the same");
    return false;
  }

  // Each verification opens its own local query; only the rights reads share the connection's
  // common query.
  db::Query query(gData->Quorvan, "TfrmCMN901");
  setReadOptions(query);
  query.addSql("SELECT UserCode, UserPswd, UserGroup " + std::string(" FROM SysUser ") +
               " WHERE UserCode = " + sqlQuote(code));
  // The row is stored in the fields of supervisor n, so the results for the two supervisors never
  // overwrite each other.
  std::string& user = n == 1 ? sSuperUser1 : sSuperUser2;
  std::string& userPassword = n == 1 ? sSuperPswd1 : sSuperPswd2;
  std::string& group = n == 1 ? sUserGroup1 : sUserGroup2;
  try {
    query.open();
    if (query.eof()) {
      showError("Supervisor " + number + " Code entered is Invalid");
      return false;
    }
    user = query.fieldByName("UserCode").asString();
    userPassword = query.fieldByName("UserPswd").asString();
    group = query.fieldByName("UserGroup").asString();
  } catch (const std::exception& e) {
    sg_ShowSystemError("100411", "SQL Error on Table: SYSUSER" + std::string(CR) + e.what(),
                       kDoubleOverrideProgram, "btnOKClick");
    return false;
  }

  // The password is compared exactly as typed, without trimming, so a trailing blank makes it fail
  // here.
  if (password != userPassword) {
    showError("Password for Supervisor " + number + " is INVALID");
    return false;
  }
  bool allowed = false;
  // A failed rights read has already been reported, so it fails the check without a second
  // message.
  if (!Allowed_To_OverRide(n, allowed)) return false;
  if (!allowed) {
    showError("Supervisor " + number + (n == 1 ? " is NOT ALLOWED to Grant Access here"
                                               : " is NOT ALLOWED to Grant Access Here"));
    return false;
  }
  return true;
}

bool TfrmCMN901::Allowed_To_OverRide(int n, bool& allowed) {
  const std::string& code = n == 1 ? edSuper1 : edSuper2;
  const std::string& group = n == 1 ? sUserGroup1 : sUserGroup2;
  // The value starts at "N", so a supervisor with no row in either table is not allowed.
  std::string value = "N";
  try {
    // Each read has its own error number and message, so the report shows which table failed; if
    // the group read fails, the user read is not attempted.
    takeOptions("SELECT [Options] FROM SYSGrpAccess WITH (NOLOCK)" + std::string(" WHERE [CO] = ") +
                    sqlQuote(gCO) + " AND [UserGroup] = " + sqlQuote(group) +
                    moduleConditions(xModCode, xAccessNo),
                value);
  } catch (const std::exception& e) {
    sg_ShowSystemError("100413", "SQL Error on Table: SYSGrpAccess" + std::string(CR) + e.what(),
                       kDoubleOverrideProgram, "Allowed_To_OverRide");
    return false;
  }
  try {
    takeOptions("SELECT [Options] FROM SYSUserAccess WITH (NOLOCK)" + std::string(" WHERE [CO] = ") +
                    sqlQuote(gCO) + " AND [Branch] = " + sqlQuote(gBranch) + " AND [UserCode] = " +
                    sqlQuote(code) + moduleConditions(xModCode, xAccessNo),
                value);
  } catch (const std::exception& e) {
    sg_ShowSystemError("100414", "SQL Error on Table: SYSUSERACCESS" + std::string(CR) + e.what(),
                       kDoubleOverrideProgram, "Allowed_To_OverRide");
    return false;
  }
  // Only "Y" or "V" grants here. Example: a group value of "V" with no user row is allowed; a
  // group value of "V" with a user row of "G" is not.
  allowed = value == "Y" || value == "V";
  return true;
}

std::vector<ui::DialogEdit> TfrmCMN901::edits() const {
  return {{"edSuper1", "First Supervisor", "User Code", false},
          {"edPswd1", "First Supervisor", "Password", true},
          {"edSuper2", "Second Supervisor", "User Code", false},
          {"edPswd2", "Second Supervisor", "Password", true}};
}

std::vector<ui::DialogButton> TfrmCMN901::buttons() const {
  return {{"acCancel", "Cancel"}, {"btnOK", " Proceed"}};
}

void TfrmCMN901::setEditText(int edit, const std::string& text) {
  switch (edit) {
    case kSuper1: edSuper1 = text; break;
    case kPswd1: edPswd1 = text; break;
    case kSuper2: edSuper2 = text; break;
    case kPswd2: edPswd2 = text; break;
    default: break;
  }
}

void TfrmCMN901::pressEnter(int edit) {
  switch (edit) {
    // Enter in each edit goes to the handler for that supervisor's number, 1 or 2.
    case kSuper1: edSuperEnter(1); break;
    case kPswd1: edPswdEnter(1); break;
    case kSuper2: edSuperEnter(2); break;
    case kPswd2: edPswdEnter(2); break;
    default: break;
  }
}

void TfrmCMN901::clickButton(int button) {
  // Buttons follow the four edits in the controls' numbering.
  const int control = button + kCancel;
  // Example: button 0 becomes kCancel (4) and button 1 becomes kProceed (5), which runs
  // btnOKClick.
  if (control == kCancel) acCancelExecute();
  if (control == kProceed) btnOKClick();
}

}  // namespace qvn
