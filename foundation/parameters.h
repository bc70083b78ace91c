#pragma once
// System parameters and VAT rates: defaults from the common database, overridden per
// company, branch, module and user group from the store database, loaded once at
// log-in into gParameters and gVatRates (foundation/session.h).
#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace qvn {

// One array per code, element n holding parameter n (1 to 300; element 0 unused).
inline constexpr int kParamArrayMax = 300;
using TParamArray = std::array<std::string, kParamArrayMax + 1>;
inline TParamArray gParamCO;
inline TParamArray gParamBranch;
inline TParamArray gParamCRD;
inline TParamArray gParamSTK;
inline TParamArray gParamDEB;
inline TParamArray gParamPOS;
inline TParamArray gParamPUR;
inline TParamArray gParamREP;
inline TParamArray gParamGSM;
inline TParamArray gParamUTL;
inline TParamArray gParamGLG;
inline TParamArray gParamCOF;
inline TParamArray gParamSYS;
inline TParamArray gParamTIL;
inline TParamArray gParamVIP;

// A hidden work grid of the session: one fixed header row, no fixed column, two rows.
struct TWorkGrid {
  std::string name;
  std::vector<std::string> headers;
  int fixedRows = 1;
  int fixedCols = 0;
  int rowCount = 2;
};
inline std::vector<TWorkGrid> gWorkGrids;

// While loading: ParamCode + "_" + ParamNo (compared with case) to the index of the
// first parameter with that key in gParameters.
using TParamKeyMap = std::unordered_map<std::string, std::size_t>;

// Loads the defaults, applies the overrides of CO, Branch and gUserGroup, fills the
// arrays and loads the VAT rates; False with the reason in gErrorMessage.
bool par_LoadAllParams(const std::string& CO, const std::string& Branch);
bool par_Load_ParamControl();
// UserCode is accepted and not used: users have no parameters of their own here.
bool par_LoadAllParam_Overrides(TParamKeyMap& Map, const std::string& CO, const std::string& Branch,
                                const std::string& UserGroup, const std::string& UserCode);
void par_SetParamOverride(TParamKeyMap& Map, const std::string& ParamCode, int ParamNo,
                          const std::string& ParamValue);
// Copies gParameters into the arrays (codes without regard to case); the arrays are
// not emptied first.
void par_DistributeParams();
// gVatRates from SysTax in SeqNo order; False with "NO VAT Rates Found." when empty.
bool par_LoadVATRates();

// The value of parameter ParamNo of ParamCode ("CO", "BRANCH", "USER" or a module code,
// without regard to case); "" when undefined. Never reads the database.
std::string sfqvn_GetParam(const std::string& ParamCode, int ParamNo);
// Makes the session's seven hidden work grids (called once at start).
void sfqvn_CreateWorkGrids();

// Puts the parameter arrays and the work grids back to their start values.
void resetParameters();

}  // namespace qvn
