/*
 * Reads the machine configuration INI file into MachineConfig, derives the session globals from
 * it, builds SQL Server connection strings and writes values into a session INI file named after
 * the till's company and branch. sg_ReadMachineConfig has to run before sg_SessionFilePath or
 * sg_WriteSessionValue give a useful path, because it sets gSessionKey; it also sets gFormat, gCO,
 * gBranch, gSvrCat and the three connector globals. A key that is missing from the file takes the
 * default given in its readString call.
 */
#include "foundation/machine_config.h"

#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/text_trim.h"
#include "platform/os/ini_file.h"
#include "platform/os/program.h"

namespace qvn {
namespace {

// Fills one TDBSettings from a section; absent keys give empty text, except OnAzure, which becomes
// "N".
void readDBSettings(const os::IniFile& ini, const std::string& section, TDBSettings& db) {
  db.Connector = ini.readString(section, "Connector", "");
  db.Host = ini.readString(section, "Host", "");
  db.User = ini.readString(section, "User", "");
  db.Pswd = ini.readString(section, "Pswd", "");
  db.DBName = ini.readString(section, "DBName", "");
  db.OnAzure = ini.readString(section, "OnAzure", "N");
}

// A session key names one file inside the session folder and nothing else.
bool plainFileNamePart(const std::string& key) {
  // Refuses either separator and any "..", so a key such as "A-..-B" is refused even though it
  // names no parent folder; only a key free of all three gives true.
  return key.find('/') == std::string::npos && key.find('\\') == std::string::npos &&
         key.find("..") == std::string::npos;
}

}  // namespace

void resetMachineConfig() { MachineConfig = TMachineConfig{}; }

// Tries the 32-bit program folder under the system root first, then the plain program folder; each
// later folder and the file itself must exist, and the first one missing ends the search with an
// empty path.
std::string sg_MachineConfigPath() {
  const std::string root = os::systemRoot();
  std::string base = os::joinPath(root, "Program Files (x86)");
  if (!os::directoryExists(base)) {
    base = os::joinPath(root, "Program Files");
    if (!os::directoryExists(base)) return {};
  }
  const std::string shared = os::joinPath(os::joinPath(base, "Common Files"), "Microsoft Shared");
  if (!os::directoryExists(shared)) return {};
  const std::string folder = os::joinPath(shared, "MSHelp16");
  if (!os::directoryExists(folder)) return {};
  const std::string file = os::joinPath(folder, "MSHelp16.cnf");
  if (!os::fileExists(file)) return {};
  return file;
}

// The only false answer comes from an empty path; once the file is open, every value has a
// fallback.
bool sg_ReadMachineConfig() {
  const std::string path = sg_MachineConfigPath();
  if (path.empty()) return false;
  const os::IniFile ini(path);
  TMachineConfig& mc = MachineConfig;

  mc.Format = ini.readString("System", "Format", "A");

  readDBSettings(ini, "Common", mc.Common);
  mc.CommonSvrCat = ini.readString("Common", "SvrCat", "");

  readDBSettings(ini, "Local", mc.Local);
  mc.LocalStandAloneTill = ini.readString("Local", "StandAloneTill", "Y");

  readDBSettings(ini, "Till", mc.Till);
  mc.TillAllowDBConnect = ini.readString("Till", "AllowDBConnect", "N");
  mc.TillCompany = ini.readString("Till", "Company", "");
  mc.TillBranch = ini.readString("Till", "Branch", "");
  mc.TillFixIP = ini.readString("Till", "FixIP", "N");
  mc.TillHawkEye = ini.readString("Till", "HawkEye", "");
  mc.TillScaleAttached = ini.readString("Till", "ScaleAttached", "N");
  mc.TillScalePort = ini.readString("Till", "ScalePort", "");
  mc.TillScaleBaudRate = ini.readString("Till", "ScaleBaudRate", "9600");
  mc.TillScaleDataBits = ini.readString("Till", "ScaleDataBits", "8");
  mc.TillScaleStopBits = ini.readString("Till", "ScaleStopBits", "1");
  mc.TillScaleParity = ini.readString("Till", "ScaleParity", "None");
  mc.TillScaleMachine = ini.readString("Till", "ScaleMachine", "Others");
  mc.TillSignPad = ini.readString("Till", "SignPad", "N");
  mc.TillLoginWH = ini.readString("Till", "TillLoginWH", "");
  mc.TillCardDeviceType = ini.readString("Till", "CardDeviceType", "M");
  mc.TillCardDeviceID = ini.readString("Till", "CardDeviceID", "");
  mc.TillAltPrinter1 = ini.readString("Till", "AltPrinter1", "");
  mc.TillAltPrinter2 = ini.readString("Till", "AltPrinter2", "");
  mc.TillAltPrinter3 = ini.readString("Till", "AltPrinter3", "");

  mc.DeviceActive = ini.readString("HelpDevice", "DeviceActive", "N");
  mc.DeviceIni = ini.readString("HelpDevice", "DeviceIni", "");
  mc.DeviceUseCP = ini.readString("HelpDevice", "DeviceUseCP", "");
  mc.DeviceCP = ini.readString("HelpDevice", "DeviceCP", "");
  mc.DeviceUseIP = ini.readString("HelpDevice", "DeviceUseIP", "");
  mc.DeviceIPAddr = ini.readString("HelpDevice", "DeviceIPAddr", "");
  mc.DeviceIPPort = ini.readString("HelpDevice", "DeviceIPPort", "");
  mc.RevmaxActive = ini.readString("HelpDevice", "RevmaxActive", "N");
  mc.RevmaxURL = ini.readString("HelpDevice", "RevmaxURL", "");
  // The suite writes this key name with a trailing blank; key names are trimmed on
  // reading, so "BDActive" in the file answers it too.
  mc.BDActive = ini.readString("HelpDevice", "BDActive ", "N");
  mc.BDDeviceCode = ini.readString("HelpDevice", "BDDeviceCode", "");
  mc.BDDeviceName = ini.readString("HelpDevice", "BDDeviceName", "");

  gFormat = mc.Format;
  gCO = mc.TillCompany;
  gBranch = mc.TillBranch;
  // With TillCompany " 01" and TillBranch "HQ ", the key is "01-HQ", and that key names the
  // session file.
  gSessionKey = trimmedText(mc.TillCompany) + "-" + trimmedText(mc.TillBranch);

  // A category of "ALL", after trimming, is stored as empty, so gSvrCat is empty both for "ALL"
  // and for no category at all.
  if (trimmedText(mc.CommonSvrCat) == "ALL") mc.CommonSvrCat.clear();
  gSvrCat = mc.CommonSvrCat;

  // A connector that is blank or only spaces takes gDefConnector before the three connector
  // globals copy the values, so those globals never hold a blank connector.
  for (TDBSettings* db : {&mc.Till, &mc.Local, &mc.Common}) {
    if (trimmedText(db->Connector).empty()) db->Connector = gDefConnector;
  }
  gTillConnector = mc.Till.Connector;
  gLocalConnector = mc.Local.Connector;
  gCommonConnector = mc.Common.Connector;
  return true;
}

std::string sg_BuildConnectString(const std::string& Host, const std::string& Database,
                                  const std::string& User, const std::string& Password,
                                  const std::string& /*Connector*/, const std::string& /*Azure*/) {
  // The values are joined as given, untrimmed: host "srv", database "db", user "u" and password
  // "p" give "Provider Name=SQL Server;Server=srv;Database=db;User ID=u;Password=p;Login
  // Prompt=False;Connect Timeout=0;".
  return "Provider Name=SQL Server;Server=" + Host + ";" + "Database=" + Database + ";" +
         "User ID=" + User + ";" + "Password=" + Password + ";" + "Login Prompt=False;" +
         "Connect Timeout=0;";
}

std::string sg_SessionFilePath() {
  // gExePath is joined with no separator, so it must already end in one; key "01-HQ" gives the
  // file "qvnSSN-01-HQ.ini" inside the Session folder.
  return gExePath + "Session" + os::kPathSeparator + "qvnSSN-" + trimmedText(gSessionKey) + ".ini";
}

void sg_WriteSessionValue(const std::string& Key, const std::string& Value) {
  const std::string sessionKey = trimmedText(gSessionKey);
  // The check runs on the trimmed key, which is the same text sg_SessionFilePath puts into the
  // file name.
  if (!plainFileNamePart(sessionKey)) {
    sys_LogMsg("Session file not written: the session key [" + sessionKey +
               "] is not a plain file name");
    return;
  }
  os::IniFile ini(sg_SessionFilePath());
  // Values are grouped per module under the section "qvn" plus the trimmed gModCode, for example
  // "qvnPOS" for module "POS", so modules that share one session file keep their keys apart.
  ini.writeString("qvn" + trimmedText(gModCode), Key, Value);
}

}  // namespace qvn
