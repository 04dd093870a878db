// The runtime's download and ZIP extraction as command-line tools, so that
// the benchmarks can time them against curl and unzip.
//
//   vel_bench_tools download URL TARGET   exit 0 once event 4 has come
//   vel_bench_tools unzip ARCHIVE FOLDER  exit 0 once every entry is in place
#include <QCoreApplication>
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
    if (event == vel::DownloadEvent::Complete || event == vel::DownloadEvent::Failed) {
      complete = event == vel::DownloadEvent::Complete;
      QCoreApplication::quit();
    }
    return 0;
  };
  // A download that cannot begin reports its failure from the event loop too.
  downloader.Start(request);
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
