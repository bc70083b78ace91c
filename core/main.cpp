// Program entry of the branch replication service: builds the data modules and the
// service window's logic, and runs the window until it closes.
#include <memory>

#include "core/main000.h"
#include "download/download_modules.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "platform/qt/application.h"
#include "upload/upload_modules.h"

int main(int argc, char* argv[]) {
  // Declared outside the callback so the form lives until runServiceApplication returns, after the
  // window's last event.
  std::unique_ptr<qvn::TfrmMAIN000> form;
  const int result = qvn::qt::runServiceApplication(argc, argv, [&form](qvn::MainView& view) {
    form = std::make_unique<qvn::TfrmMAIN000>(view);
    qvn::frmMAIN000 = form.get();
    // Data modules exist before the download and upload modules register.
    qvn::createDataModules();
    qvn::registerDownloadModules();
    qvn::registerUploadModules();

    // Each event runs through runEventHandler, which reports what escapes a handler.
    auto handle = [&form](void (qvn::TfrmMAIN000::*handler)()) {
      // The member is reached through form when the event fires, so every event goes to the form
      // made above.
      return [&form, handler] { qvn::runEventHandler([&] { (form.get()->*handler)(); }); };
    };
    qvn::qt::ServiceEvents events;
    events.startTimer = handle(&qvn::TfrmMAIN000::StartTimerTimer);
    events.mainTimer = handle(&qvn::TfrmMAIN000::MainTimerTimer);
    events.startClick = handle(&qvn::TfrmMAIN000::btnStartClick);
    events.stopClick = handle(&qvn::TfrmMAIN000::btnStopClick);
    events.closeClick = handle(&qvn::TfrmMAIN000::btnCloseClick);
    events.showProcessing = handle(&qvn::TfrmMAIN000::ShowServerProcessing1Click);
    events.hideProcessing = handle(&qvn::TfrmMAIN000::HideProcessingWindow1Click);
    events.stopAndClose = handle(&qvn::TfrmMAIN000::StopCloseServer1Click);
    events.formClose = handle(&qvn::TfrmMAIN000::FormClose);
    events.closeQuery = [&form] {
      bool allowed = true;
      // If FormCloseQuery throws, runEventHandler reports it and allowed stays true, so the window
      // may close.
      qvn::runEventHandler([&] { allowed = form->FormCloseQuery(); });
      return allowed;
    };
    events.logDialogText = [](const std::string& text) { qvn::sys_LogMsg(text, 0, 0); };
    events.create = [&form](const std::vector<std::string>& arguments) {
      qvn::runEventHandler([&] { form->FormCreate(arguments); });
    };
    return events;
  });
  // The global is cleared before the data modules are destroyed. The form itself is freed only
  // when main returns.
  qvn::frmMAIN000 = nullptr;
  qvn::destroyDataModules();
  return result;
}
