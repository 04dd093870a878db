/*
 * Builds the fake control for a control definition. A switch on the definition's kind picks the
 * fake class and constructs it with the definition and the control reference. Only the tab strip
 * also receives the shared FakeEvents, and the caller owns the returned control.
 */
#include "tests/support/fake_control_factory.h"

#include "tests/support/fake_control.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_services.h"
#include "tests/support/fake_tab_strip.h"
#include "tests/support/fake_web_browser.h"

namespace vel {

std::unique_ptr<Control> MakeFakeControl(const ControlDef& def, ControlRef ref,
                                         FakeEvents& events) {
  switch (def.kind) {
    // Kinds with no operations of their own use the FakeControl template directly; the rest have
    // classes of their own.
    case ControlKind::Button: return std::make_unique<FakeButton>(def, ref);
    case ControlKind::Label: return std::make_unique<FakeLabel>(def, ref);
    case ControlKind::EditBox: return std::make_unique<FakeEditBox>(def, ref);
    case ControlKind::GroupBox: return std::make_unique<FakeGroupBox>(def, ref);
    case ControlKind::Toolbar: return std::make_unique<FakeToolbar>(def, ref);
    case ControlKind::TabStrip: return std::make_unique<FakeTabStrip>(def, ref, events);
    case ControlKind::StatusBar: return std::make_unique<FakeStatusBar>(def, ref);
    case ControlKind::ReportList: return std::make_unique<FakeReportList>(def, ref);
    case ControlKind::WebBrowser: return std::make_unique<FakeWebBrowser>(def, ref);
    case ControlKind::HtmlView: return std::make_unique<FakeHtmlView>(def, ref);
    case ControlKind::ProgressBar: return std::make_unique<FakeProgressBar>(def, ref);
    case ControlKind::Timer: return std::make_unique<FakeTimer>(def, ref);
    case ControlKind::ZipComponent: return std::make_unique<FakeZip>(def, ref);
    case ControlKind::TcpClient: return std::make_unique<FakeTcpClient>(def, ref);
    case ControlKind::Slider: return std::make_unique<FakeSlider>(def, ref);
    case ControlKind::RadioButton: return std::make_unique<FakeRadioButton>(def, ref);
    case ControlKind::LunarCalendar: return std::make_unique<FakeLunarCalendar>(def, ref);
  }
  // Reached only for a kind value outside the cases above, which then gets a plain label.
  return std::make_unique<FakeLabel>(def, ref);
}

}  // namespace vel
