/*
 * Formats run-log lines with kind and direction marks and a time stamp, and sends each one to the
 * hidden log copy and the window. It also builds the SysAudit INSERT from AuditRecord, taking the
 * company and branch from HeadOfficeTrigger. sys_ClearAudit resets the record before a caller
 * fills it, and sys_WriteAudit passes the finished statement to sg_AddSQL.
 */
#include "foundation/run_log.h"

#include <cstdio>

#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "platform/os/clock.h"
#include "platform/ui/ui_port.h"

namespace qvn {

std::string sys_FormatLogLine(const std::string& Text, unsigned char Kind, unsigned char Direction) {
  static const char* const kKinds[] = {" ", "? ", "! "};
  static const char* const kDirections[] = {" ", "<- ", "-> "};
  std::string line;
  // Marks outside 0 to 2 are left out. Kind 1 and Direction 2 at 14:05:09 on 3 May give "? ->
  // [05/03-14:05:09]  " before the text.
  if (Kind < 3) line += kKinds[Kind];
  if (Direction < 3) line += kDirections[Direction];
  const auto t = os::now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%02d/%02d-%02d:%02d:%02d]  ", t.month, t.day, t.hour,
                t.minute, t.second);
  return line + stamp + Text;
}

void sys_LogMsg(const std::string& Text, unsigned char Kind, unsigned char Direction) {
  const std::string line = sys_FormatLogLine(Text, Kind, Direction);
  gLogMemo.add(line);
  ui::port().appendLog(line);
  // Pending events run after each line so that the window shows it during long work.
  ui::port().processEvents();
}

void sys_ClearAudit() { AuditRecord = TAuditRecord{}; }

std::string sys_AuditSQL() {
  const TAuditRecord& a = AuditRecord;
  // Listed in the order of the column list below; every value, the two amounts included, goes in
  // quoted.
  const std::string values[] = {
      HeadOfficeTrigger.CO, HeadOfficeTrigger.Branch, a.ModCode,    a.FormCode,
      a.Account,            a.StockCode,              a.LinkCode,   a.Description1,
      a.FieldName,          a.FieldDesc,              a.OldText,    a.NewText,
      floatToText(a.OldValue), floatToText(a.NewValue), a.DTODate,  a.DTOTime,
      a.DTOUser,            a.DTOMacID};
  std::string sql =
      "INSERT INTO SysAudit ( [CO], [Branch], [ModCode], [FormCode], [Account], [StockCode], "
      "[LinkCode], [Description1], [FieldName], [FieldDesc], [OldText], [NewText], [OldValue], "
      "[NewValue], [DTODate], [DTOTime], [DTOUser], [DTOMacID] ) VALUES ( ";
  bool first = true;
  for (const auto& v : values) {
    if (!first) sql += ",";
    sql += sqlQuote(v);
    first = false;
  }
  return sql + ")";
}

void sys_WriteAudit() { sg_AddSQL(sys_AuditSQL(), ""); }

}  // namespace qvn
