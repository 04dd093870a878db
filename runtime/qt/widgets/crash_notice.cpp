/*
 * Replaces a web view with a crash notice when the page's renderer ends abnormally. MakeNotice
 * builds the hidden notice in the view's parent and its layout, so the view needs a parent when
 * this is called. The reload button hides the notice, shows the view again and reloads it.
 */
#include "runtime/qt/widgets/crash_notice.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace vel::qt {
namespace {

// The notice, in the view's place in its frame's layout; hidden until needed.
QWidget* MakeNotice(QWebEngineView* view) {
  // Parented to the view's frame, so it is destroyed along with the frame.
  auto* notice = new QWidget(view->parentWidget());
  // A view named "browser" gives "browser.crashNotice".
  notice->setObjectName(view->objectName() + QStringLiteral(".crashNotice"));
  // Paints its own background rather than showing through.
  notice->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(notice);
  layout->addStretch();
  auto* text = new QLabel(QStringLiteral("此页面已崩溃"), notice);
  text->setAlignment(Qt::AlignCenter);
  QFont font = text->font();
  // A 10 pt label font becomes 15 pt.
  font.setPointSizeF(font.pointSizeF() * 1.5);
  text->setFont(font);
  layout->addWidget(text);
  auto* reload = new QPushButton(QStringLiteral("重新加载"), notice);
  reload->setObjectName(QStringLiteral("reload"));
  layout->addWidget(reload, 0, Qt::AlignHCenter);
  layout->addStretch();
  // When the frame has no layout, the notice is not placed in one.
  if (QLayout* frameLayout = view->parentWidget()->layout()) frameLayout->addWidget(notice);
  notice->hide();
  QObject::connect(reload, &QPushButton::clicked, view, [view, notice] {
    notice->hide();
    view->show();
    view->reload();
  });
  return notice;
}

}  // namespace

void ShowNoticeWhenRendererDies(QWebEngineView* view) {
  QWidget* notice = MakeNotice(view);
  QObject::connect(view->page(), &QWebEnginePage::renderProcessTerminated, view,
                   [view, notice](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                     // A normal termination leaves the view shown; a crash or kill swaps in the
                     // notice. The exit code is ignored.
                     if (status == QWebEnginePage::NormalTerminationStatus) return;
                     view->hide();
                     notice->show();
                   });
}

}  // namespace vel::qt
