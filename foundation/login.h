#pragma once
// The log-in of the service user and the session's reference data: the company
// settings row and the store connection made from it, the user, company, branch,
// accounting period, shared branches, parameters and rights, the program list, the
// session file, and the day's birthday messages.
#include <array>
#include <string>

namespace qvn {

// The company settings row (vcSettings of the common database) of the last log-in.
struct TCompanyDBSettings {
  int RecID = 0;
  std::string DisplayName;
  std::string DBConnector;
  std::string DBHost;
  std::string DBDBase;
  std::string DBUser;
  std::string DBPswd;
  std::string DBOnAzure;
  std::string DefCO;
  std::string DefBranch;
  std::string DefHQBranch;
};
inline TCompanyDBSettings CompanyDBSettings;

// The logged-in user (SysUser, with the group's values where the record says so).
struct TUserRecord {
  std::string UserCode;
  std::string UserName;
  std::string UserGroup;
  std::string DefCO, DefBranch, DefWH, DefSalesRep, DefAccount;
  std::string DefTillNo;  // "999" when blank
  std::string EMail, CellNo;
  int UserID = 0;
  std::string Supervisor, SuperCardNo;
  std::string AllowCash, AllowCheques, AllowCreditCards, AllowVouchers, AllowTransfers;
  std::array<std::string, 4> AllowTenderType;  // AllowTenderType1..4
  std::array<std::string, 4> TenderType;       // TenderType1..4
  std::array<std::string, 4> TenderForm;       // TenderForm1..4
  double LimitCash = 0, LimitCreditCards = 0, LimitVouchers = 0, LimitTransfers = 0;
  std::array<double, 4> LimitTenderType{};  // LimitTenderType1..4
  std::string AllowViewCost, AllowViewProfit, ProfitCalcCost;
  std::string PswdExp;
  int PswdExpDays = 0;
  std::string PswdDate;
  std::string UseSession;
  std::string DefaultPrinter;  // "Generic / Text Only" when blank
  std::string COFTillNo;       // the user's cash-office till; empty when none
  std::string COFTillName;
};
inline TUserRecord UserRecord;

struct TCompanyRecord {
  std::string CO, COName;
  std::array<std::string, 4> COBusAddress;   // COBusAddress1..4
  std::array<std::string, 4> COPostAddress;  // COPostAddress1..4
  std::string COPhone, COFax, COEMail, CORegNo, COVatNo, COWebSite;
  std::string COBankName, COBranchName, COBranchCode, COAccNo, COAccName;
};
inline TCompanyRecord CompanyRecord;

struct TBranchRecord {
  std::string Branch, BRName;
  std::array<std::string, 4> BRBusAddress;   // BRBusAddress1..4
  std::array<std::string, 4> BRPostAddress;  // BRPostAddress1..4
  std::string BRTel, BREmail, BRFax, BRWebSite, BRRegNo, BRVATNo;
  std::string Online, BranchType, TradingBranch, BranchCategory, ShortName;
  std::string BRBankName, BRBranchName, BRBranchCode, BRAccNo, BRAccName, BRStatusBarColor;
};
inline TBranchRecord BranchRecord;

// Company-level counterparts of the shared branches: always the company itself.
inline std::string gSHSTKCO;
inline std::string gSHCRDCO;
inline std::string gSHDEBCO;
inline std::string gSHGLGCO;
inline std::string gSHPURCO;
inline std::string gSHVIPCO;

// Company values the log-in copies from the system parameters and the currency row.
struct TCompanyParams {
  int ParamCO40 = 0;                    // CO/40, when one character long
  std::string ParamCO30;                // CO/30, untrimmed
  std::string CCYCode;                  // CO/32, trimmed
  std::string CCYName;                  // CO/29, trimmed; the currency row's name when found
  std::string CCYSymbol;
  int CCYNumCode = 0;
  std::array<std::string, 5> ParamCO80to84;  // CO/80..CO/84, trimmed
  std::string ParamGLG28;               // "N" when blank
  int ParamGLG29 = 0;                   // 4 when blank
  int ParamGLG30 = 0;                   // 0 when blank
};
inline TCompanyParams CompanyParams;

bool sli_LogIn(const std::string& UserCode, const std::string& Password, int SettingsRecID,
               const std::string& CO, const std::string& Branch);

bool sli_GetCompanySettings();
bool sli_VerifyUser();
bool sli_VerifyUserCompany();
bool sli_LoadSystemData();
bool sli_LoadCompany();
bool sli_LoadBranch();
bool sli_GetPeriod();
bool sli_OpenPeriod(int AP);
bool sli_SharedBranches();
bool sli_LoadParameters();
bool sli_LoadCCYDetails();
void sli_LoadDefaultBank();
void sli_LoadVisProgs();
bool sli_Process_Birthday_SMSs();

// Puts the log-in's records back to their start values.
void resetLogIn();

}  // namespace qvn
