// Message boxes with the dialog journal (VEL_DIALOG_LOG) and scripted
// answers (VEL_DIALOG_ANSWERS), through the runtime's MessageBox service.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <string>

#include "runtime/qt/chinese_locale.h"
#include "runtime/qt/qt_runtime.h"
#include "tests/runtime/qt/scoped_env.h"

namespace vel::qt {
namespace {

using testing::ScopedEnv;

std::string ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// What a person sees of a message box that the runtime really shows; the
// watcher answers it by pressing one of its buttons.
struct ShownBox {
  std::string title;
  std::string text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  std::vector<std::string> buttonTexts;  // as the box shows them, left to right
};

class BoxWatcher {
 public:
  explicit BoxWatcher(QMessageBox::StandardButton press) : press_(press) {
    QObject::connect(&pulse_, &QTimer::timeout, [this] { Look(); });
    pulse_.start(10);
  }
  const std::vector<ShownBox>& Shown() const { return shown_; }

 private:
  void Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    std::vector<std::string> texts;
    for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Cancel}) {
      if (QAbstractButton* button = box->button(b)) texts.push_back(button->text().toStdString());
    }
    shown_.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon(),
                      box->standardButtons(), texts});
    box->button(press_)->click();
  }

  QMessageBox::StandardButton press_;
  QTimer pulse_;
  std::vector<ShownBox> shown_;
};

class MessageBoxesTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  QString journal_ = dir_.filePath(QStringLiteral("dialogs.log"));
  ScopedEnv log_{"VEL_DIALOG_LOG", journal_.toStdString()};
};

TEST_F(MessageBoxesTest, ScriptedAnswersAreGivenInTurnAndEveryBoxIsJournaled) {
  ScopedEnv answers("VEL_DIALOG_ANSWERS", "ok, cancel,cancel");
  QtRuntime rt("vel");
  BoxWatcher watcher(QMessageBox::Ok);

  EXPECT_EQ(
      rt.MessageBox("有新版本", "更新提示", MessageIcon::Information, MessageButtons::OkCancel),
      MessageAnswer::Ok);
  EXPECT_EQ(rt.MessageBox("第一行\n第二行", "", MessageIcon::Warning, MessageButtons::OkCancel),
            MessageAnswer::Cancel);
  // A box with only OK gives OK, whatever the script says.
  EXPECT_EQ(rt.MessageBox("出错了", "错误", MessageIcon::Error, MessageButtons::Ok),
            MessageAnswer::Ok);

  EXPECT_TRUE(watcher.Shown().empty()) << "scripted boxes are not shown";
  EXPECT_EQ(ReadAll(journal_),
            "information\t更新提示\t有新版本\n"
            "warning\tvel\t第一行\\n第二行\n"  // an empty title gives the default title
            "error\t错误\t出错了\n");
}

TEST_F(MessageBoxesTest, OnceTheAnswersAreUsedUpBoxesWaitForTheUser) {
  ScopedEnv answers("VEL_DIALOG_ANSWERS", "ok");
  QtRuntime rt("FTP");
  BoxWatcher watcher(QMessageBox::Cancel);

  EXPECT_EQ(rt.MessageBox("一", "", MessageIcon::Information, MessageButtons::OkCancel),
            MessageAnswer::Ok);
  EXPECT_EQ(rt.MessageBox("二", "", MessageIcon::Warning, MessageButtons::OkCancel),
            MessageAnswer::Cancel);

  ASSERT_EQ(watcher.Shown().size(), 1u);
  const ShownBox& box = watcher.Shown().front();
  EXPECT_EQ(box.title, "FTP");
  EXPECT_EQ(box.text, "二");
  EXPECT_EQ(box.icon, QMessageBox::Warning);
  EXPECT_EQ(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(ReadAll(journal_), "information\tFTP\t一\nwarning\tFTP\t二\n");
}

// With Qt's Chinese translations loaded, as the runtime does at start, the
// buttons speak Chinese while the title and text stay the program's own.
TEST_F(MessageBoxesTest, TheButtonsAreChineseAndTheProgramsTextsStayAsGiven) {
  LoadChineseTranslations();
  QtRuntime rt("vel");
  BoxWatcher watcher(QMessageBox::Ok);
  EXPECT_EQ(rt.MessageBox("Lumora OK?", "Title", MessageIcon::None, MessageButtons::OkCancel),
            MessageAnswer::Ok);
  ASSERT_EQ(watcher.Shown().size(), 1u);
  EXPECT_EQ(watcher.Shown()[0].buttonTexts, (std::vector<std::string>{"确定", "取消"}));
  EXPECT_EQ(watcher.Shown()[0].title, "Title");
  EXPECT_EQ(watcher.Shown()[0].text, "Lumora OK?");
}

}  // namespace
}  // namespace vel::qt
