#pragma once
// The service's Qt application behind a header free of Qt: the program entry hands in
// its window logic and gets the event loop.
#include <functional>
#include <string>
#include <vector>

#include "core/main_view.h"

namespace qvn::qt {

// What the window logic does with each event of the service window.
struct ServiceEvents {
  std::function<void()> startTimer, mainTimer;
  std::function<void()> startClick, stopClick, closeClick;
  std::function<void()> showProcessing, hideProcessing, stopAndClose;
  std::function<bool()> closeQuery;  // may the window close now?
  std::function<void()> formClose;
  std::function<void(const std::vector<std::string>& arguments)> create;
  // Writes a dialog's text to the run log.
  std::function<void(const std::string& text)> logDialogText;
};

// Builds the application (Qt's offscreen platform when there is no display), the UI
// port and the service window; `wire` gets the window's view and answers the logic's
// events. Then shows the window, creates the form with the command-line arguments and
// runs the event loop until the window closes. A first SIGTERM or SIGINT closes the
// window as the operator would (after a running cycle ends); a second one ends the
// process at once, even inside a database call. Without a display (Qt's offscreen
// platform) every dialog is answered at once with its default button, and a start-up
// that halts ends the program with exit status 1.
int runServiceApplication(int argc, char* argv[],
                          const std::function<ServiceEvents(MainView& view)>& wire);

}  // namespace qvn::qt
