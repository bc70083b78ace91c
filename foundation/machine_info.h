#pragma once
// Facts about the machine and the program file, as the suite writes them.
#include <cstdint>
#include <string>

namespace qvn {

std::string smc_GetMACAddress();
std::string smc_GetAdapterMAC(const std::string& Adapter);
std::string smc_GetVolumeSerial();
std::string smc_GetComputerName();
std::string smc_GetWindowsUser();
std::string smc_GetIPAddress();
std::string smc_GetProgramVersion();

}  // namespace qvn
