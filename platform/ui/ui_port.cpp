/*
 * Keeps the installed port in a function-local static and falls back to one shared NullUi.
 */
#include "platform/ui/ui_port.h"

namespace qvn::ui {
namespace {

NullUi& nullUi() {
  static NullUi ui;
  return ui;
}

UiPort*& current() {
  static UiPort* ui = nullptr;
  return ui;
}

}  // namespace

UiPort& port() { return current() ? *current() : nullUi(); }

void setPort(UiPort* ui) { current() = ui; }

}  // namespace qvn::ui
