// velsite as a process: files byte for byte, 404, nothing outside the root,
// one log line per request, a clean end on SIGTERM and SIGINT.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/server/raw_http.h"
#include "tests/server/site_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using velsite_test::RawGet;
using velsite_test::SiteProcess;

// [bb] 版本号=2 and [Q2] m=偷菜助手 in GBK, CRLF line ends.
const std::string kGbkServerFile =
    "[bb]\r\n\xb0\xe6\xb1\xbe\xba\xc5=2\r\n\r\n[Q2]\r\nm=\xcd\xb5\xb2\xcb\xd6\xfa\xca\xd6\r\n";
// Non-ASCII UTF-8 text, so the byte-for-byte compare also catches any re-encoding of the served
// page.
const std::string kIndexPage = "<!DOCTYPE html><title>首页</title><p>你好</p>\n";
// Only files outside the root hold this text; the escape tests search every reply body for it.
const std::string kSecret = "secret outside the root\n";

void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A process ended by a signal fails this check, since WIFEXITED is false for it.
bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// A scratch directory holding the site's root and, beside it, a file and a
// directory that the site must never serve, with symbolic links to them.
class VelsiteTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_ / "root";
    WriteFile(root_ / "index.html", kIndexPage);
    WriteFile(root_ / "wg" / "wg.txt", kGbkServerFile);
    WriteFile(root_ / "sub" / "index.html", "<p>sub</p>");
    // The length argument keeps the bytes after the embedded NUL; without it the string would end
    // after four bytes.
    WriteFile(root_ / "data.zip", std::string("PK\x03\x04\0\0\xff", 7));
    WriteFile(scratch_ / "secret.txt", kSecret);
    WriteFile(scratch_ / "outside" / "secret.txt", kSecret);
    // An absolute link from inside the root to the secret file beside it, which the site must not
    // follow.
    fs::create_symlink(scratch_ / "secret.txt", root_ / "escape.txt");
    fs::create_directory_symlink(scratch_ / "outside", root_ / "escape-dir");
    // A relative link resolved from the root's own directory, so it stays inside and must be
    // served like its target.
    fs::create_symlink("wg/wg.txt", root_ / "inside.txt");
  }
  // Port 0 leaves the choice to velsite; the tests then take the real port from its listening
  // line.
  std::vector<std::string> Args() const { return {"--root", root_.string(), "--http-port", "0"}; }

  vel::testing::TempFolder folder_;
  // Initialised after folder_ because it is declared after it, so the scratch folder exists when
  // its path is read.
  const fs::path scratch_{folder_.Path()};
  fs::path root_;
};

TEST_F(VelsiteTest, ServesFilesByteForByte) {
  SiteProcess site(Args());
  ASSERT_NE(site.Port(), 0) << site.StandardOutput() << site.ErrorOutput();
  httplib::Client client("127.0.0.1", site.Port());
  struct Case {
    std::string path;
    std::string bytes;
    std::string contentType;
  };
  const std::vector<Case> cases = {
      {"/wg/wg.txt", kGbkServerFile, "text/plain"},
      {"/", kIndexPage, "text/html; charset=utf-8"},
      {"/index.html", kIndexPage, "text/html; charset=utf-8"},
      {"/sub/", "<p>sub</p>", "text/html; charset=utf-8"},
      {"/data.zip", std::string("PK\x03\x04\0\0\xff", 7), "application/zip"},
      {"/inside.txt", kGbkServerFile, "text/plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const httplib::Result result = client.Get(c.path.c_str());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, c.bytes);
    EXPECT_EQ(result->get_header_value("Content-Length"), std::to_string(c.bytes.size()));
    EXPECT_EQ(result->get_header_value("Content-Type"), c.contentType);
  }
  // SIGTERM must end the process with exit code 0, not by the signal.
  EXPECT_TRUE(ExitedWith(site.Stop(SIGTERM), 0));
}

TEST_F(VelsiteTest, AnswersMissingFilesWith404) {
  SiteProcess site(Args());
  ASSERT_NE(site.Port(), 0) << site.ErrorOutput();
  httplib::Client client("127.0.0.1", site.Port());
  // "/wg/" is a directory without index.html, and "/wg/wg.txt/x" treats a file as a directory;
  // each must give 404.
  for (const char* path : {"/missing.html", "/wg/missing.txt", "/wg/", "/wg/wg.txt/x"}) {
    SCOPED_TRACE(path);
    const httplib::Result result = client.Get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
  }
}

TEST_F(VelsiteTest, ServesNothingOutsideTheRoot) {
  SiteProcess site(Args());
  ASSERT_NE(site.Port(), 0) << site.ErrorOutput();
  // The targets use dot segments both raw and percent-encoded in either case. They also follow
  // links to a file and to a directory outside the root, and one target has no leading slash.
  for (const char* target : {"/../secret.txt", "/wg/../../secret.txt", "/%2e%2e/secret.txt",
                             "/..%2fsecret.txt", "/wg/%2E%2E/%2E%2E/secret.txt", "/escape.txt",
                             "/escape-dir/secret.txt", "/escape-dir/", "../secret.txt"}) {
    SCOPED_TRACE(target);
    const velsite_test::RawReply reply = RawGet(site.Port(), target);
    EXPECT_NE(reply.status, 200);
    // Any non-200 status passes, but the body must still not carry the secret text, whatever the
    // status.
    EXPECT_EQ(reply.body.find("secret outside"), std::string::npos);
  }
  // The site still answers afterwards.
  EXPECT_EQ(RawGet(site.Port(), "/wg/wg.txt").body, kGbkServerFile);
}

// Request targets and links that try to reach files outside the root:
// dot segments however encoded, backslashes, encoded NUL bytes, absolute
// paths and absolute-form targets, and links inside the root pointing out
// (relative, absolute, through another link, to a parent directory).
TEST_F(VelsiteTest, NoPathTrickServesAFileOutsideTheRoot) {
  fs::create_symlink("../secret.txt", root_ / "relative-escape.txt");
  fs::create_symlink("relative-escape.txt", root_ / "chained-escape.txt");
  // Two levels up from wg leaves the root and reaches the scratch directory, where secret.txt
  // lies.
  fs::create_directory_symlink("../..", root_ / "wg" / "two-up");
  // Links to the system's root and to /etc/passwd test escapes to absolute paths outside the
  // scratch folder.
  fs::create_directory_symlink("/", root_ / "system-root");
  fs::create_symlink("/etc/passwd", root_ / "passwd.txt");
  // The scratch path is absolute. One case therefore asks for its full path as the target, and
  // another prefixes a second slash.
  const std::string scratch = scratch_.string();
  const struct {
    std::string target;
    bool refused;  // answered 4xx; false: a file inside the root may answer
  } cases[] = {
      {"/..\\secret.txt", true},
      {"/wg\\..\\..\\secret.txt", true},
      {"\\..\\secret.txt", true},
      {"/%5c..%5csecret.txt", true},
      {"/..%5c..%5csecret.txt", true},
      {"/%2e%2e%5csecret.txt", true},
      {"/wg/wg.txt%00", true},
      {"/escape.txt%00.html", true},
      {"/..%00/secret.txt", true},
      {"/%00/../secret.txt", true},
      {"//etc/passwd", true},
      {"/etc/passwd", true},
      {"/" + scratch + "/secret.txt", true},
      {scratch + "/secret.txt", true},
      {"http://127.0.0.1/../secret.txt", true},
      {"http://127.0.0.1/%2e%2e/secret.txt", true},
      {"file:///etc/passwd", true},
      {"/.%2e/secret.txt", true},
      {"/%2e./secret.txt", true},
      {"/%2E%2e/%2e%2E/%2e%2e/etc/passwd", true},
      {"/%252e%252e/secret.txt", true},
      {"/%2f..%2f..%2fsecret.txt", true},
      {"/./../secret.txt", true},
      {"/wg/./../../secret.txt", true},
      {"/wg/..;/../secret.txt", true},
      {"/..%c0%afsecret.txt", true},
      {"/..%ef%bc%8fsecret.txt", true},
      {"/../secret.txt?x=1", true},
      {"/relative-escape.txt", true},
      {"/chained-escape.txt", true},
      {"/wg/two-up/secret.txt", true},
      {"/wg/two-up/root/../secret.txt", true},
      {"/system-root/etc/passwd", true},
      {"/passwd.txt", true},
      {"/wg/wg.txt?/../../secret.txt", false},
      {"/wg/wg.txt#/../../secret.txt", false},
  };
  // Started only after the extra links exist, so they are on disk before the first request.
  SiteProcess site(Args());
  ASSERT_NE(site.Port(), 0) << site.ErrorOutput();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const velsite_test::RawReply reply = RawGet(site.Port(), c.target);
    // Refused cases must get a 4xx status; the others pass on any status as long as nothing secret
    // appears.
    if (c.refused) {
      EXPECT_GE(reply.status, 400);
      EXPECT_LT(reply.status, 500);
    }
    EXPECT_EQ(reply.body.find("secret outside"), std::string::npos);
    // "root:" begins the first entry of a usual /etc/passwd, so its absence shows that system file
    // was not served.
    EXPECT_EQ(reply.body.find("root:"), std::string::npos);
  }
  // A final good request shows that no trick brought the process down.
  EXPECT_EQ(RawGet(site.Port(), "/wg/wg.txt").body, kGbkServerFile) << "still serving";
}

TEST_F(VelsiteTest, LogsOneLinePerRequest) {
  SiteProcess site(Args());
  ASSERT_NE(site.Port(), 0) << site.ErrorOutput();
  httplib::Client client("127.0.0.1", site.Port());
  ASSERT_TRUE(client.Get("/wg/wg.txt"));
  ASSERT_TRUE(client.Get("/missing.html"));
  // Stopped first, so the process has exited and its whole stderr log is in the file before it is
  // read.
  ASSERT_TRUE(ExitedWith(site.Stop(SIGTERM), 0));
  const std::string log = site.ErrorOutput();
  // Each request gives a line of the form "velsite: GET <path> <status>", 404s included.
  EXPECT_NE(log.find("velsite: GET /wg/wg.txt 200\n"), std::string::npos) << log;
  EXPECT_NE(log.find("velsite: GET /missing.html 404\n"), std::string::npos) << log;
}

TEST_F(VelsiteTest, EndsCleanlyOnTermAndInterrupt) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    SiteProcess site(Args());
    ASSERT_NE(site.Port(), 0) << site.ErrorOutput();
    // One served request comes first, so the signal reaches a process that has already handled a
    // connection.
    ASSERT_TRUE(httplib::Client("127.0.0.1", site.Port()).Get("/"));
    EXPECT_TRUE(ExitedWith(site.Stop(signal), 0));
  }
}

TEST_F(VelsiteTest, RefusesBadCommandLines) {
  const std::vector<std::vector<std::string>> commandLines = {
      {"--http-port", "x"},
      {"--http-port", "70000"},
      {"--root", (scratch_ / "no-such-directory").string(), "--http-port", "0"},
      {"--unknown", "1"},
      {"--root"},
  };
  for (const auto& args : commandLines) {
    SCOPED_TRACE(args.front());
    SiteProcess site(args);
    EXPECT_EQ(site.Port(), 0);
    // No signal is sent, so the process must exit on its own with code 2. If it does not within
    // the bound, it is killed and the check fails.
    EXPECT_TRUE(ExitedWith(site.Stop(0), 2));
  }
}

// Without --root the site is the demo site of the source tree.
TEST(VelsiteDefaults, ServesTheDemoSite) {
  SiteProcess site({"--http-port", "0"});
  ASSERT_NE(site.Port(), 0) << site.ErrorOutput();
  EXPECT_NE(site.StandardOutput().find("velsite: listening on http://127.0.0.1:"),
            std::string::npos);
  httplib::Client client("127.0.0.1", site.Port());
  const httplib::Result serverFile = client.Get("/wg/wg.txt");
  ASSERT_TRUE(serverFile);
  // Compared with the file read straight from the source tree, so the test holds no copy of its
  // bytes.
  EXPECT_EQ(serverFile->body, ReadFile(fs::path(VELSITE_SOURCE_SITE) / "wg" / "wg.txt"));
  const httplib::Result home = client.Get("/");
  ASSERT_TRUE(home);
  EXPECT_NE(home->body.find("<title>VEL浏览器官方网站</title>"), std::string::npos);
  EXPECT_TRUE(ExitedWith(site.Stop(SIGTERM), 0));
}

}  // namespace
