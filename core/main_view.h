#pragma once
// What the service window's logic asks of the window itself. The Qt widget implements
// it and forwards its buttons, menu items, timers and close requests to TfrmMAIN000;
// tests implement it with a fake that records what it was told.
#include <string>

namespace qvn {

enum class MainButton { Start, Stop, Close };
enum class MainLabel { Branch, BranchCode };
enum class MainTimerId { Start, Main };

class MainView {
 public:
  virtual ~MainView() = default;

  virtual void setButtonVisible(MainButton button, bool visible) = 0;
  virtual void setButtonEnabled(MainButton button, bool enabled) = 0;
  virtual void setLabel(MainLabel label, const std::string& text) = 0;
  // Panels 0 to 2 of the status bar.
  virtual void setStatusPanel(int index, const std::string& text) = 0;
  // The name the program goes by (message boxes take it as their caption).
  virtual void setApplicationTitle(const std::string& title) = 0;

  // Arms a timer: the start-up timer fires once, the main timer every interval until
  // stopped. The logic never arms one with an interval of 0 or less.
  virtual void startTimer(MainTimerId timer, int intervalMs) = 0;
  virtual void stopTimer(MainTimerId timer) = 0;

  virtual void showWindow() = 0;
  virtual void hideWindow() = 0;
  // Asks the window to close: it calls FormCloseQuery and, when that allows it,
  // FormClose, and the program ends once control is back in the event loop.
  virtual void closeWindow() = 0;
  // The start-up ended without reaching Ready (its reason was shown and logged). A
  // shell with nobody at it ends the program; one with a display leaves the window.
  virtual void startUpHalted() {}
};

}  // namespace qvn
