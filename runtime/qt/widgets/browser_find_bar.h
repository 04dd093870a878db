// A web browser's find bar: Ctrl+F while the browser is shown opens it under
// the page; typing finds as one types, Enter goes to the next match,
// Shift+Enter to the previous one, Esc closes the bar and clears the marks.
// It shows which match is current of how many.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWebEngineFindTextResult>
#include <QWebEngineView>
#include <QWidget>

namespace vel::qt {

class BrowserFindBar : public QWidget {
 public:
  // The bar is made hidden inside `frame`, below `view`; `name` is the
  // browser's control name, from which the bar's widgets take theirs.
  BrowserFindBar(QWebEngineView& view, QWidget& frame, const QString& name);

  void Open();
  void Close();
  void Find(bool backward);

 private:
  class Edit;

  void ShowResult(const QWebEngineFindTextResult& result);

  QWebEngineView& view_;
  Edit* edit_ = nullptr;
  QLabel* count_ = nullptr;
};

}  // namespace vel::qt
