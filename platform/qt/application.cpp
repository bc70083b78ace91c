/*
 * Sets up and runs the Qt side of the service. It picks the offscreen platform when no display
 * exists, then builds the UI port and the main window. The caller's wire function returns the
 * event handlers, which are copied into the window before it is shown and the create event gets
 * the command-line arguments. Stop signals are counted in a handler and watched by a timer on the
 * event loop, and the exit status becomes 1 when an unattended start-up halted.
 */
#include "platform/qt/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <csignal>
#include <cstdlib>

#include "platform/qt/main_window.h"
#include "platform/qt/qt_ui_port.h"

namespace qvn::qt {
namespace {

// Only this counter is touched from the signal handler; the event loop polls it.
volatile std::sig_atomic_t gStopSignals = 0;

extern "C" void onStopSignal(int signal) {
  gStopSignals = gStopSignals + 1;
  // The event loop may be held by a call that does not return (a database that does
  // not answer): the second signal ends the process as the signal itself would.
  if (gStopSignals >= 2) {
    // Restores the default action and raises the signal again, so the process ends as it would on
    // an unhandled signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
}

bool hasDisplay() {
#ifdef _WIN32
  return true;
#else
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
#endif
}

}  // namespace

int runServiceApplication(int argc, char* argv[],
                          const std::function<ServiceEvents(MainView& view)>& wire) {
  // Without a display the service runs all the same, with nothing to show.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // Must be set before QApplication is built, since the platform is chosen in its constructor; an
  // explicit QT_QPA_PLATFORM is left alone.
  if (!hasDisplay() && !(platform && *platform)) qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("qvnBRServer"));

  // Offscreen means no operator: dialogs are answered at once, and a halted start-up ends the
  // program.
  const bool unattended = QGuiApplication::platformName() == QStringLiteral("offscreen");
  QtUiPort port;
  port.setApplicationTitle(QStringLiteral("QUORVAN : Branch Server"));
  port.setAnswerAtOnce(unattended);

  MainWindow window;
  window.setUnattended(unattended);
  // wire runs before its handlers are copied into the window, so the window already exists as the
  // view while the logic is set up.
  const ServiceEvents events = wire(window);
  port.setDialogTextLog(events.logDialogText);

  port.setMainWindow(&window);
  port.setLogSink([&window](const QString& line) { window.appendLogLine(line); });

  MainWindowHandlers handlers;
  handlers.startTimer = events.startTimer;
  handlers.mainTimer = events.mainTimer;
  handlers.startClick = events.startClick;
  handlers.stopClick = events.stopClick;
  handlers.closeClick = events.closeClick;
  handlers.showProcessing = events.showProcessing;
  handlers.hideProcessing = events.hideProcessing;
  handlers.stopAndClose = events.stopAndClose;
  handlers.closeQuery = events.closeQuery;
  handlers.formClose = events.formClose;
  handlers.applicationTitle = [&port](const QString& title) { port.setApplicationTitle(title); };
  window.setHandlers(std::move(handlers));

  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  // Index 0, the program path, is left out.
  for (int i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());

  window.show();
  if (events.create) events.create(arguments);

  // Installed only after create has run, so a signal during start-up still gets the default
  // action.
  std::signal(SIGTERM, onStopSignal);
  std::signal(SIGINT, onStopSignal);
  QTimer signalWatch;
  int signalsSeen = 0;
  // Checks the counter every 200 ms. The first signal closes the window, which still asks
  // closeQuery first; a higher count leaves the loop with status 1.
  QObject::connect(&signalWatch, &QTimer::timeout, [&] {
    const int now = gStopSignals;
    if (now == signalsSeen) return;
    signalsSeen = now;
    if (now == 1)
      window.closeWindow();
    else
      QCoreApplication::exit(1);
  });
  signalWatch.start(200);

  const int result = app.exec();
  // A halted unattended start-up overrides whatever status the loop returned.
  return window.haltedUnattended() ? 1 : result;
}

}  // namespace qvn::qt
