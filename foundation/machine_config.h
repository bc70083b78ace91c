#pragma once
// The machine configuration file and the session file.
#include <string>

namespace qvn {

struct TDBSettings {
  std::string Connector, Host, User, Pswd, DBName, OnAzure;
};

struct TMachineConfig {
  std::string Format;
  TDBSettings Common;
  std::string CommonSvrCat;
  TDBSettings Local;
  std::string LocalStandAloneTill;
  TDBSettings Till;
  std::string TillAllowDBConnect, TillCompany, TillBranch, TillFixIP, TillHawkEye;
  std::string TillScaleAttached, TillScalePort, TillScaleBaudRate, TillScaleDataBits,
      TillScaleStopBits, TillScaleParity, TillScaleMachine, TillSignPad, TillLoginWH,
      TillCardDeviceType, TillCardDeviceID, TillAltPrinter1, TillAltPrinter2, TillAltPrinter3;
  std::string DeviceActive, DeviceIni, DeviceUseCP, DeviceCP, DeviceUseIP, DeviceIPAddr,
      DeviceIPPort, RevmaxActive, RevmaxURL, BDActive, BDDeviceCode, BDDeviceName;
};

inline TMachineConfig MachineConfig;
// Puts MachineConfig back to its start value (every field empty).
void resetMachineConfig();

// Path of the machine configuration file when every folder of its location exists
// and the file too; empty otherwise.
std::string sg_MachineConfigPath();
bool sg_ReadMachineConfig();
std::string sg_BuildConnectString(const std::string& Host, const std::string& Database,
                                  const std::string& User, const std::string& Password,
                                  const std::string& Connector, const std::string& Azure);
// Path of the session file for the current session key and module code.
std::string sg_SessionFilePath();
// A session key that is not a plain file-name part (it holds "/", "\" or "..")
// writes nothing; the run log says why.
void sg_WriteSessionValue(const std::string& Key, const std::string& Value);

}  // namespace qvn
