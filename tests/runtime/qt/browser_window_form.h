// The window of the tests of the browser control: the form "BrowserWindow"
// holding one browser "WebBrowser1".
#pragma once

#include "runtime/runtime_services.h"

namespace vel::qt::testing {

inline ControlDef BrowserControl() {
  ControlDef browser;
  browser.name = "WebBrowser1";
  browser.kind = ControlKind::WebBrowser;
  browser.rect = {0, 0, 600, 400};
  return browser;
}

inline FormDef BrowserWindowForm(ControlDef browser = BrowserControl()) {
  FormDef form;
  form.name = "BrowserWindow";
  form.rect = {0, 0, 640, 480};
  form.controls.push_back(std::move(browser));
  return form;
}

}  // namespace vel::qt::testing
