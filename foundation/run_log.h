#pragma once
// The run log (the service window's memo and its hidden copy), the audit trail and
// the storage of the two current-trigger records.
#include <cstdint>
#include <string>

namespace qvn {

// One trigger row being worked: the download driver's HeadOfficeTrigger and the
// upload driver's BranchTrigger.
struct TTriggerRecord {
  std::int64_t RecID = 0;
  std::string Status;
  std::string CO;
  std::string Branch;
  std::string TxTp;
  std::string StockCode;
  std::string LinkCode;
  std::string Description1;
  std::string PriceCode;
  std::string Account;
  std::string SubAccount;
  std::string DocNo;
  std::string Text1;
  std::string Text2;
  std::string Text3;
  std::string Spare1;
  std::string Spare2;
  std::string ReturnMsg;
};

inline TTriggerRecord HeadOfficeTrigger;
inline TTriggerRecord BranchTrigger;

struct TAuditRecord {
  std::string ModCode;
  std::string Account;
  std::string FormCode;
  std::string StockCode;
  std::string LinkCode;
  std::string Description1;
  std::string FieldName;
  std::string FieldDesc;
  std::string OldText;
  std::string NewText;
  double OldValue = 0;
  double NewValue = 0;
  std::string DTODate;
  std::string DTOTime;
  std::string DTOUser;
  std::string DTOMacID;
};

inline TAuditRecord AuditRecord;

// " " / "? " / "! " kind mark, " " / "<- " / "-> " direction mark, "[mm/dd-hh:nn:ss]  ",
// then the text; to the hidden copy and the window's memo, then pending events run.
void sys_LogMsg(const std::string& Text, unsigned char Kind = 0, unsigned char Direction = 0);
// The line sys_LogMsg would write now.
std::string sys_FormatLogLine(const std::string& Text, unsigned char Kind, unsigned char Direction);

void sys_ClearAudit();
void sys_WriteAudit();
// The SysAudit INSERT that sys_WriteAudit appends.
std::string sys_AuditSQL();

}  // namespace qvn
