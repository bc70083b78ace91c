/*
 * Plain records held in the session's lists: parameters keyed by code and number, VAT rates with
 * from and to dates, module access rules, and report access levels with an allowed flag.
 */
#pragma once
// Record classes of the session's lists.
#include <string>

namespace qvn {

struct TParameter {
  std::string ParamCode;
  int ParamNo = 0;
  std::string ParamName;
  std::string ParamValue;
};

struct TVatRate {
  std::string VATCode;
  std::string Description;
  double VATRate = 0;
  std::string FromDate;
  std::string ToDate;
};

struct TAccessRule {
  std::string ModCode;
  int AccessNo = 0;
  std::string AccessValue;
  std::string AccessName;
};

struct TRepAccessRule {
  int AccessLevel = 0;
  std::string Description;
  bool Allowed = false;
};

}  // namespace qvn
