// A group box that, like a system one drawn over a page, is solid only where
// it draws something: its frame, its title and its visible children. Mouse
// clicks anywhere else in it reach the widget beneath (the page).
#pragma once

#include <QGroupBox>

namespace vel::qt {

class SeeThroughGroupBox : public QGroupBox {
 public:
  explicit SeeThroughGroupBox(QWidget* parent);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateMask();
};

}  // namespace vel::qt
