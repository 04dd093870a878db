/*
 * Builds a find bar under a web view. The constructor lays out the label, the Edit box, the match
 * count and three buttons in a row, adds the bar hidden to frame's layout, and binds Ctrl+F on
 * frame. Searches go to the page's findText. Their results arrive through findTextFinished into
 * ShowResult, which updates the count; empty text clears the marks instead.
 */
#include "runtime/qt/widgets/browser_find_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QShortcut>
#include <QWebEnginePage>
#include <functional>

namespace vel::qt {

// Enter, Shift+Enter and Esc belong to the bar while its box has the focus,
// ahead of the window's own keys.
class BrowserFindBar::Edit : public QLineEdit {
 public:
  Edit(QWidget* parent, BrowserFindBar& bar) : QLineEdit(parent), bar_(bar) {}

 protected:
  bool event(QEvent* event) override {
    // Accepting ShortcutOverride for these keys stops window shortcuts from taking them, so
    // keyPressEvent receives them.
    if (event->type() == QEvent::ShortcutOverride && IsBarKey(static_cast<QKeyEvent*>(event))) {
      event->accept();
      return true;
    }
    return QLineEdit::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      bar_.Close();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // Searches backward while Shift is held.
      bar_.Find(event->modifiers() & Qt::ShiftModifier);
    } else {
      QLineEdit::keyPressEvent(event);
    }
  }

 private:
  static bool IsBarKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
           key->key() == Qt::Key_Enter;
  }

  BrowserFindBar& bar_;
};

BrowserFindBar::BrowserFindBar(QWebEngineView& view, QWidget& frame, const QString& name)
    : QWidget(&frame), view_(view) {
  setObjectName(name + QStringLiteral(".findBar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->addWidget(new QLabel(QStringLiteral("查找："), this));
  edit_ = new Edit(this, *this);
  edit_->setObjectName(name + QStringLiteral(".find"));
  row->addWidget(edit_, 1);
  count_ = new QLabel(this);
  count_->setObjectName(name + QStringLiteral(".findCount"));
  row->addWidget(count_);
  const auto button = [this, row](const char* caption, std::function<void()> action) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    QObject::connect(b, &QPushButton::clicked, this, std::move(action));
    row->addWidget(b);
  };
  button("上一个", [this] { Find(true); });
  button("下一个", [this] { Find(false); });
  button("关闭", [this] { Close(); });
  hide();
  // frame must already have a layout.
  frame.layout()->addWidget(this);

  auto* open = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_F), &frame);
  // Works wherever the focus is in frame's window.
  open->setContext(Qt::WindowShortcut);
  QObject::connect(open, &QShortcut::activated, this, [this] { Open(); });
  // textEdited fires only on user edits, so each keystroke searches forward from the current
  // match.
  QObject::connect(edit_, &QLineEdit::textEdited, this, [this] { Find(false); });
  QObject::connect(view_.page(), &QWebEnginePage::findTextFinished, this,
                   [this](const QWebEngineFindTextResult& result) { ShowResult(result); });
}

void BrowserFindBar::Open() {
  show();
  edit_->setFocus(Qt::ShortcutFocusReason);
  // Selects the old text, so typing replaces it.
  edit_->selectAll();
}

void BrowserFindBar::Close() {
  hide();
  // An empty search clears the page's match highlighting.
  view_.page()->findText(QString());
  count_->clear();
  view_.setFocus(Qt::OtherFocusReason);
}

void BrowserFindBar::Find(bool backward) {
  const QString text = edit_->text();
  if (text.isEmpty()) {
    view_.page()->findText(QString());
    count_->clear();
    return;
  }
  view_.page()->findText(text,
                         backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

void BrowserFindBar::ShowResult(const QWebEngineFindTextResult& result) {
  // Results that arrive after the box was emptied are ignored, so a stale count does not come
  // back.
  if (edit_->text().isEmpty()) return;
  if (result.numberOfMatches() == 0) {
    count_->setText(QStringLiteral("无匹配"));
  } else {
    // For example, the second of five matches shows "2/5".
    count_->setText(
        QStringLiteral("%1/%2").arg(result.activeMatch()).arg(result.numberOfMatches()));
  }
}

}  // namespace vel::qt
