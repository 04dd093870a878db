// The runtime's download and ZIP extraction as command-line tools, so that
// the benchmarks can time them against curl and unzip.
//
//   vel_bench_tools download URL TARGET   exit 0 once event 4 has come
//   vel_bench_tools unzip ARCHIVE FOLDER  exit 0 once every entry is in place
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "runtime/qt/qt_downloader.h"
#include "runtime/text/gbk_text.h"
#include "runtime/zip/zip_extract.h"

namespace {

int Download(int argc, char** argv, const std::string& url, const std::string& target) {
  QCoreApplication application(argc, argv);
  vel::qt::QtDownloader downloader;
  bool complete = false;
  vel::DownloadRequest request;
  request.source = url;
  request.target = target;
  request.callback = [&](vel::DownloadEvent event, std::int64_t, std::int64_t, std::int64_t,
                         std::int64_t) {
    if (event == vel::DownloadEvent::Complete) {
      complete = true;
      QCoreApplication::quit();
    }
    return 0;
  };
  if (!downloader.Start(request)) return 1;
  // A failed download sends no event: it ends when the transfer does, and an
  // event 4 already queued comes before this quit.
  QTimer failure;
  QObject::connect(&failure, &QTimer::timeout, [&] {
    if (!downloader.Active())
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  });
  failure.start(200);
  QCoreApplication::exec();
  return complete ? 0 : 1;
}

int Unzip(const std::string& archive, const std::string& folder) {
  const vel::zip::ExtractResult result = vel::zip::ExtractArchive(archive, folder, &vel::text::GbkToUtf8);
  if (!result.ok) std::fprintf(stderr, "refused: %s\n", result.refusal.c_str());
  return result.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string tool = argc > 1 ? argv[1] : "";
  if (argc == 4 && tool == "download") return Download(argc, argv, argv[2], argv[3]);
  if (argc == 4 && tool == "unzip") return Unzip(argv[2], argv[3]);
  std::fputs("usage: vel_bench_tools download URL TARGET | unzip ARCHIVE FOLDER\n", stderr);
  return 2;
}
