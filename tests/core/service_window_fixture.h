#pragma once
// The service window driven without Qt: a fake view that records what the logic told
// it and closes the way the real window does, and a fixture with a machine
// configuration file, a service row, a company settings row and a service user that
// can log in.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/main000.h"
#include "core/main_view.h"
#include "tests/support/test_env.h"

namespace qvn::test {

class FakeMainView : public MainView {
 public:
  struct Timer {
    bool armed = false;
    int interval = 0;
    int starts = 0;
    int startsInsideHandler = 0;  // arming while a handler ran: a tick could nest
  };

  TfrmMAIN000* form = nullptr;
  std::map<MainButton, bool> visible{
      {MainButton::Start, true}, {MainButton::Stop, true}, {MainButton::Close, true}};
  std::map<MainButton, bool> enabled{
      {MainButton::Start, true}, {MainButton::Stop, true}, {MainButton::Close, true}};
  std::map<MainLabel, std::string> labels;
  std::string panels[3];
  std::string applicationTitle;
  Timer timers[2];
  bool shown = true;
  bool closed = false;
  int closeRequests = 0;
  int formCloses = 0;

  void setButtonVisible(MainButton b, bool v) override { visible[b] = v; }
  void setButtonEnabled(MainButton b, bool e) override { enabled[b] = e; }
  void setLabel(MainLabel l, const std::string& text) override { labels[l] = text; }
  void setStatusPanel(int index, const std::string& text) override { panels[index] = text; }
  void setApplicationTitle(const std::string& title) override { applicationTitle = title; }
  void startTimer(MainTimerId id, int intervalMs) override {
    Timer& t = timer(id);
    t.armed = true;
    t.interval = intervalMs;
    ++t.starts;
    if (form && form->inHandler()) ++t.startsInsideHandler;
  }
  void stopTimer(MainTimerId id) override { timer(id).armed = false; }
  void showWindow() override { shown = true; }
  void hideWindow() override { shown = false; }
  // As the Qt window: ask, then close.
  void closeWindow() override {
    ++closeRequests;
    if (closed) return;
    if (form->FormCloseQuery()) {
      form->FormClose();
      ++formCloses;
      closed = true;
    }
  }

  Timer& timer(MainTimerId id) { return timers[id == MainTimerId::Start ? 0 : 1]; }
  bool armed(MainTimerId id) { return timer(id).armed; }
};

class ServiceWindowTest : public ServiceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The start-up as the window runs it: created with these arguments, then the
  // start-up timer fires.
  void startUp(const std::vector<std::string>& arguments = {});
  // One main-timer tick, reported as the shell reports an escaping exception.
  void tick();

  // The service row's four stamps: start date, start time, last-run date, last-run time.
  std::vector<std::string> stamps();
  void setServiceRow(const std::string& assignments);
  // Rows for the trigger queues of this company and branch.
  void addHeadOfficeTrigger(const std::string& txtp, const std::string& stockCode = "");
  void addStoreTrigger(const std::string& txtp, const std::string& docNo = "");
  std::string headOfficeStatus(int recId);
  std::string storeStatus(int recId);
  // Index of the first log text equal to `text`; -1 when absent.
  int logIndex(const std::string& text) const;

  void setEnv(const char* name, const std::optional<std::string>& value);

  FakeMainView view;
  std::unique_ptr<TfrmMAIN000> form;
  std::string systemRoot;

 private:
  std::map<std::string, std::optional<std::string>> savedEnv_;
};

}  // namespace qvn::test
