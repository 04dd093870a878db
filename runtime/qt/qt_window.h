// A window built from its form definition: a menu bar over a client area in
// which every control sits at the form's coordinates.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "runtime/qt/widgets/qt_control_base.h"
#include "runtime/qt/widgets/qt_web_browser.h"

namespace vel::qt {

// Hands out control ids. The window asks it for one id for each control it creates, clones
// included.
class IdSource {
 public:
  virtual ~IdSource() = default;
  virtual int NextControlId() = 0;
};

// Acts as the runtime's Window and as host to its web browser controls.
class QtWindow : public Window, public BrowserHost {
 public:
  QtWindow(const FormDef& form, int id, EventSink& sink, IdSource& ids);
  ~QtWindow() override;

  std::string Name() const override;
  int Id() const override;
  std::string Title() const override;
  void SetTitle(const std::string& title) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void Maximize() override;
  void Resize(int width, int height) override;
  void Close() override;
  std::uint64_t NativeHandle() const override;
  Control* Find(const std::string& name) override;
  Control* Find(ControlRef ref) override;
  ControlRef Clone(const std::string& templateName) override;
  void Destroy(ControlRef ref) override;
  void PopupMenu(const std::string& menuName) override;

  WebBrowserControl* OpenRequestedWindow(WebBrowserControl& requester) override;
  void ShowZoom(int percent) override;

  QWidget* Widget() const;
  void Show();
  bool IsClosed() const;
  // The handler runs after the widget's close event, with IsClosed already true.
  void OnClosed(std::function<void()> handler) { onClosed_ = std::move(handler); }
  void RaiseCreated();
  // Lays the client area out for a new outer size and raises the resize
  // event when the client size changed.
  void ApplySize(QSize size);

 private:
  class FormWidget;

  std::unique_ptr<Control> CreateControl(const ControlDef& def, ControlRef ref);
  QWidget* ParentFor(const ControlDef& def) const;
  void AddControl(std::unique_ptr<Control> control);
  void BuildMenus();
  void RaiseWindowEvent(const std::function<void()>& handler);

  FormDef form_;
  int id_;
  EventSink& sink_;
  IdSource& ids_;
  // Owned by this object and deleted in the destructor; client_ and menuBar_ are its Qt children.
  FormWidget* widget_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QWidget* client_ = nullptr;
  // Popup menus are owned here, while menu bar menus belong to menuBar_.
  std::map<std::string, std::unique_ptr<QMenu>> popupMenus_;
  // Owns the controls; byName_ and byId_ below point into it without owning.
  std::vector<std::unique_ptr<Control>> controls_;
  // Destroyed controls wait here until the event loop runs the queued clear.
  std::vector<std::unique_ptr<Control>> destroyed_;
  std::map<std::string, Control*> byName_;
  std::map<int, Control*> byId_;
  // Refs of the browsers cloned since the last OpenRequestedWindow began.
  std::vector<ControlRef> clonedDuringEvent_;
  // Invalid until the first ApplySize, so that first call always raises the resized event.
  QSize lastClientSize_;
  bool maximized_ = false;
  bool closed_ = false;
  std::function<void()> onClosed_;
};

}  // namespace vel::qt
