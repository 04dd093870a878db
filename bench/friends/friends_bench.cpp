// "刷新" of the friend directory, timed: the download from the site, the
// stored file, the opened table and the filled list, until the list shows
// every row. Usage: friends_bench URL EXPECTED_ROWS; prints the seconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "browser/program.h"
#include "friends/friend_directory.h"
#include "runtime/qt/qt_runtime.h"

namespace {

vel::FormDef ListWindow() {
  vel::ControlDef list;
  list.name = "超级列表框1";
  list.kind = vel::ControlKind::ReportList;
  list.rect = {208, 24, 368, 232};
  list.columns = {{"QQ号", 85}, {"农场等级", 70}, {"牧场等级", 70}, {"加我要求", 140}};
  vel::FormDef form;
  form.name = "MainWindow";
  form.rect = {50, 50, 593, 402};
  form.controls.push_back(list);
  return form;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: friends_bench URL EXPECTED_ROWS\n");
    return 2;
  }
  static char name[] = "friends_bench";
  static char* qtArgv[] = {name, nullptr};
  int qtArgc = 1;
  QApplication application(qtArgc, qtArgv);
  vel::qt::QtRuntime rt("vel");
  vel::Program p(rt);
  p.mainWindow = &rt.LoadStartWindow(ListWindow());
  p.friends.FriendListUrl = argv[1];
  const int expected = std::atoi(argv[2]);
  auto* view = static_cast<vel::qt::QtWindow*>(p.mainWindow)->Widget()->findChild<QTreeView*>();
  QApplication::processEvents();
  // In the program the start-up fetches have set up the HTTP stack long
  // before anyone presses the button; so here too, before the clock starts.
  const std::string url = argv[1];
  const auto pathStart = url.find('/', url.find("//") + 2);
  rt.HttpGet(url.substr(0, pathStart) + "/");

  QElapsedTimer timer;
  timer.start();
  vel::RefreshFriendDirectory(p, p.friends);
  while (view->model()->rowCount() < expected && timer.elapsed() < 120000) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  view->repaint();
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  if (view->model()->rowCount() != expected) {
    std::fprintf(stderr, "friends_bench: %d rows shown, %d expected\n", view->model()->rowCount(),
                 expected);
    return 1;
  }
  std::printf("%.4f\n", seconds);
  return 0;
}
