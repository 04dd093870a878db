// Downloads over https from a loopback server with a certificate made for the
// test: a trusted server delivers, an untrusted one does not, and a redirect
// from https to http is not followed.
#include <gtest/gtest.h>

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <chrono>
#include <set>

#include "runtime/qt/qt_downloader.h"
#include "tests/runtime/downloads/misbehaving_server.h"
#include "tests/support/event_wait.h"
#include "tests/support/temp_folder.h"

namespace vel::downloadtest {
using vel::testing::DrainEvents;
using vel::testing::FolderTree;
using vel::testing::ReadTestFile;
using vel::testing::TempFolder;
using vel::testing::WaitUntil;

namespace {

using Events = std::vector<std::pair<int, std::int64_t>>;

#ifdef VEL_TEST_TLS
QByteArray ReadPem(const char* suffix) {
  QFile file(QString::fromUtf8(VEL_TEST_TLS) + suffix);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
#endif

Events Fetch(const std::string& url, const TempFolder& folder) {
  Events events;
  qt::QtDownloader downloader(1000);
  DownloadRequest request;
  request.source = url;
  request.target = folder / "ftp.zip";
  request.callback = [&](DownloadEvent event, std::int64_t, std::int64_t value, std::int64_t,
                         std::int64_t) {
    events.emplace_back(static_cast<int>(event), value);
    return 0;
  };
  downloader.Start(request);
  EXPECT_TRUE(WaitUntil([&] { return !downloader.Active(); }, std::chrono::milliseconds(15000)));
  DrainEvents();
  return events;
}

TEST(DownloadOverHttps, OnlyATrustedServerDeliversAndHttpsNeverFallsToHttp) {
#ifndef VEL_TEST_TLS
  GTEST_SKIP() << "openssl was not there to make a certificate";
#else
  const QSslCertificate certificate(ReadPem(".crt"));
  ASSERT_FALSE(certificate.isNull());
  QSslConfiguration serverSide = QSslConfiguration::defaultConfiguration();
  serverSide.setLocalCertificate(certificate);
  serverSide.setPrivateKey(QSslKey(ReadPem(".key"), QSsl::Rsa));
  MisbehavingServer secure(serverSide);
  MisbehavingServer plain;
  plain.Route("/file", Answer(200, "plain"));
  secure.Route("/file", Answer(200, "secret plug-in"));
  secure.Route("/down", Answer(302, "", true, "Location: " + plain.Url("/file") + "\r\n"));

  TempFolder untrusted;
  EXPECT_EQ(Fetch(secure.Url("/file"), untrusted), (Events{{10, 0}}));
  EXPECT_EQ(FolderTree(untrusted.Path()), std::set<std::string>{});

  const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
  QSslConfiguration trusting = original;
  trusting.addCaCertificate(certificate);
  QSslConfiguration::setDefaultConfiguration(trusting);
  TempFolder trusted;
  EXPECT_EQ(Fetch(secure.Url("/file"), trusted), (Events{{3, 14}, {4, 14}}));
  EXPECT_EQ(ReadTestFile(trusted / "ftp.zip"), "secret plug-in");

  TempFolder downgraded;
  EXPECT_EQ(Fetch(secure.Url("/down"), downgraded), (Events{{10, 0}}));
  EXPECT_EQ(plain.RequestCount("/file"), 0);
  QSslConfiguration::setDefaultConfiguration(original);
#endif
}

}  // namespace
}  // namespace vel::downloadtest
