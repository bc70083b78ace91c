#pragma once
// How the suite writes dates, times, timestamps and numbers as text.
#include <string>

namespace qvn {

std::string sg_GetDate(int Days);        // server date + Days, "yyyy/mm/dd"
std::string sg_GetTime();                // local time, "hh:mm:ss"
std::string sg_GetServerDate();          // "SELECT current_timestamp as SDate" up to the first blank
std::string sg_DateToYMD(const std::string& Date);
std::string sg_YMDToDate(const std::string& Date);
std::string sg_GetDateTimeUser();
int sg_TimeToSeconds(const std::string& Time);
std::string sg_TimeStamp();              // 17 digits, year to millisecond
std::string sg_TextBeforeSpace(const std::string& Text);
std::string sg_PadLeft(const std::string& Text, char Ch, int Width);
double sg_StrToFloatDef(const std::string& Text);
double sg_RoundTo(double Value, int Digits);

// Status panels of the dialogs: the kind and text kept per panel (the Qt shell draws them).
struct StatusPanelState {
  bool ownerDrawn = false;
  std::string kind;  // "Msg", "Info", "Error", "Warn", "Alert"
  std::string text;
};
struct StatusBarState {
  bool firstPanelIsButton = false;
  StatusPanelState panels[6];
  int repaints = 0;
};
void sg_ShowStatusMsg(const std::string& Kind, const std::string& Text, StatusBarState& Bar, int Index);
void sg_ResetStatusPanel(StatusBarState& Bar, int Index);

}  // namespace qvn
