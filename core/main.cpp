// Program entry of the branch replication service: builds the service window and the
// data modules, wires the window to its logic, and runs the event loop until the
// window closes.
#include <QApplication>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/main000.h"
#include "download/download_modules.h"
#include "foundation/data_modules.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_ui_port.h"
#include "upload/upload_modules.h"

namespace {

volatile std::sig_atomic_t gStopSignals = 0;

extern "C" void onStopSignal(int) { gStopSignals = gStopSignals + 1; }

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

int main(int argc, char* argv[]) {
  // Without a display the service runs all the same, with nothing to show.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!hasDisplay() && !(platform && *platform)) qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("qvnBRServer"));

  qvn::qt::QtUiPort port;
  port.setApplicationTitle(QStringLiteral("QUORVAN : Branch Server"));

  qvn::qt::MainWindow window;
  qvn::TfrmMAIN000 form(window);
  qvn::frmMAIN000 = &form;
  qvn::createDataModules();
  qvn::registerDownloadModules();
  qvn::registerUploadModules();

  port.setMainWindow(&window);
  port.setLogSink([&window](const QString& line) { window.appendLogLine(line); });

  using qvn::runEventHandler;
  qvn::qt::MainWindowHandlers handlers;
  handlers.startTimer = [&] { runEventHandler([&] { form.StartTimerTimer(); }); };
  handlers.mainTimer = [&] { runEventHandler([&] { form.MainTimerTimer(); }); };
  handlers.startClick = [&] { runEventHandler([&] { form.btnStartClick(); }); };
  handlers.stopClick = [&] { runEventHandler([&] { form.btnStopClick(); }); };
  handlers.closeClick = [&] { runEventHandler([&] { form.btnCloseClick(); }); };
  handlers.showProcessing = [&] { runEventHandler([&] { form.ShowServerProcessing1Click(); }); };
  handlers.hideProcessing = [&] { runEventHandler([&] { form.HideProcessingWindow1Click(); }); };
  handlers.stopAndClose = [&] { runEventHandler([&] { form.StopCloseServer1Click(); }); };
  handlers.closeQuery = [&] {
    bool allowed = true;
    runEventHandler([&] { allowed = form.FormCloseQuery(); });
    return allowed;
  };
  handlers.formClose = [&] { runEventHandler([&] { form.FormClose(); }); };
  handlers.applicationTitle = [&port](const QString& title) { port.setApplicationTitle(title); };
  window.setHandlers(std::move(handlers));

  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  for (int i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());

  window.show();
  runEventHandler([&] { form.FormCreate(arguments); });

  // A service manager stops the service with a signal: the first closes the window as
  // the operator would (after a running cycle ends), a second one ends the event loops.
  std::signal(SIGTERM, onStopSignal);
  std::signal(SIGINT, onStopSignal);
  QTimer signalWatch;
  int signalsSeen = 0;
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
  qvn::frmMAIN000 = nullptr;
  qvn::destroyDataModules();
  return result;
}
