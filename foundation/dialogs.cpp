// The prompt, the security notice and the centring of the suite's dialogs.
#include "foundation/common_dialogs.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "platform/ui/ui_port.h"

namespace qvn {

// The message is shown one line down, after CR, and pending UI events are processed after the
// answer is given and before it is returned.
bool sg_AskYesNo(const std::string& Title, const std::string& Message) {
  ui::YesNoDialog dialog;
  dialog.xTitle = Title;
  dialog.xMessage = std::string(CR) + Message;
  const bool result = ui::port().askYesNo(dialog);
  ui::port().processEvents();
  return result;
}

void sg_ShowSecurityAccess(const std::string& ErrorNo, const std::string& PrgName,
                           const std::string& Routine, int Offset) {
  ui::SecurityAccessDialog dialog;
  dialog.xErrorNo = ErrorNo;
  dialog.xPrgName = PrgName;
  dialog.xRoutine = Routine;
  dialog.offset = Offset;
  ui::port().showSecurityAccess(dialog);
}

// Half the spare height, moved down 10 per N. For example, screen 768, form 400 and N 2 give 184 +
// 20 = 204; an N of zero or less adds nothing, and a form taller than the screen gives a negative
// top.
int sg_CentreTop(int ScreenHeight, int FormHeight, int N) {
  int top = (ScreenHeight - FormHeight) / 2;
  if (N > 0) top += N * 10;
  return top;
}

// Same rule across the width.
int sg_CentreLeft(int ScreenWidth, int FormWidth, int N) {
  int left = (ScreenWidth - FormWidth) / 2;
  if (N > 0) left += N * 10;
  return left;
}

// The form carries the versions and the result; the dialog's answer is replayed onto the form's
// handlers, and only an xReturn of "OK" afterwards counts as accepted.
bool sg_ShowVersionMismatch() {
  TfrmCMN010 form;
  form.xEXEVersion = gExeVersion;
  form.xSystemVersion = gSystemVersion;
  form.FormShow();

  ui::VersionMismatchDialog dialog;
  dialog.exeName = gExeName;
  dialog.xEXEVersion = form.xEXEVersion;
  dialog.xSystemVersion = form.xSystemVersion;
  const ui::VersionMismatchAnswer answer = ui::port().showVersionMismatch(dialog);
  if (answer == ui::VersionMismatchAnswer::IgnoreMismatch)
    form.IgnoreMismatch();
  else if (answer == ui::VersionMismatchAnswer::Close)
    form.btnCloseClick();
  // Closed by its frame: nothing accepted, the service ends.

  const bool accepted = form.xReturn == "OK";
  ui::port().processEvents();
  return accepted;
}

}  // namespace qvn
