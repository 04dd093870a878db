// The blocking HTTP fetch against a loopback server that misbehaves on purpose.
#include "runtime/qt/http_fetch.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <string>

#include "tests/runtime/qt/faulty_http_server.h"

namespace vel::qt {
namespace {

using namespace std::string_literals;
using testing::CannedReply;
using testing::FaultyHttpServer;
using testing::HttpAnswer;

// Long enough never to end a fetch that should end by itself; short where
// the time-out itself is what a case is about.
constexpr int kGenerousTimeoutMs = 60000;
// This bound is used only by the stall cases, so each of them ends after about 300 ms.
constexpr int kShortTimeoutMs = 300;

// ok, status and body are the expected result. body is empty in every case whose ok is false.
struct FetchCase {
  std::string name;
  CannedReply reply;
  bool ok;
  int status;
  std::string body;
};

TEST(BlockingGet, GivesTheStatusAndTheBodyOnlyOfACompleteAnswer) {
  // The s suffix keeps the bytes after the zero byte, so the body must arrive whole, up to "tail".
  const std::string bytes = "[bb]\r\n\xB0\xE6\xB1\xBE\xBA\xC5=2\r\n\0tail"s;  // GBK, a zero byte
  // Only a complete 2xx answer is ok. A 404 or 500 keeps its status but loses its body; a body cut
  // short by a close keeps status 200 but is not ok; bytes that are not HTTP give status 0.
  const FetchCase cases[] = {
      {"200 with a body", {HttpAnswer(200, "OK", bytes)}, true, 200, bytes},
      {"200 with an empty body", {HttpAnswer(200, "OK", "")}, true, 200, ""},
      {"204 no content", {"HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"}, true, 204, ""},
      {"404", {HttpAnswer(404, "Not Found", "missing")}, false, 404, ""},
      {"500", {HttpAnswer(500, "Internal Server Error", "broken")}, false, 500, ""},
      {"body cut off by a close",
       {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly a part"},
       false,
       200,
       ""},
      {"not HTTP at all", {"hello\r\n"}, false, 0, ""},
  };
  for (const FetchCase& c : cases) {
    // Each case gets a fresh server and network manager, so no connection is shared between cases.
    FaultyHttpServer server(c.reply);
    QNetworkAccessManager network;
    const HttpResponse response =
        BlockingGet(network, server.Url("/wg/wg.txt"), kGenerousTimeoutMs);
    EXPECT_EQ(response.ok, c.ok) << c.name;
    EXPECT_EQ(response.status, c.status) << c.name;
    EXPECT_EQ(response.body, c.body) << c.name;
  }
}

TEST(BlockingGet, FollowsARedirectOnTheSameSite) {
  // Any path but /old and /new gets a 404, so a wrong redirect target would fail the ok check.
  FaultyHttpServer server({HttpAnswer(404, "Not Found", "")});
  server.SetReply("/old", {HttpAnswer(302, "Found", "", "Location: /new\r\n")});
  server.SetReply("/new", {HttpAnswer(200, "OK", "moved here")});
  QNetworkAccessManager network;
  const HttpResponse response = BlockingGet(network, server.Url("/old"), kGenerousTimeoutMs);
  EXPECT_TRUE(response.ok);
  EXPECT_EQ(response.body, "moved here");
  // The request log shows the redirect was followed exactly once: /old first, then /new.
  EXPECT_EQ(server.RequestedPaths(), (std::vector<std::string>{"/old", "/new"}));
}

TEST(BlockingGet, ARefusedConnectionEndsWithoutWaitingForTheTimeOut) {
  QNetworkAccessManager network;
  // Were the refusal not noticed, this would hang for the whole generous
  // time-out and the test's own time limit would end it.
  const HttpResponse response = BlockingGet(
      network, "http://127.0.0.1:" + std::to_string(testing::RefusingPort()) + "/wg/wg.txt",
      kGenerousTimeoutMs);
  EXPECT_FALSE(response.ok);
  // Status 0 means no answer head arrived at all.
  EXPECT_EQ(response.status, 0);
  EXPECT_EQ(response.body, "");
}

TEST(BlockingGet, AServerThatStallsEndsAtTheTimeOutWithNothing) {
  // A stalled head still gives its status (200), but a body that never finishes is dropped.
  const FetchCase cases[] = {
      {"no answer at all", {"", true}, false, 0, ""},
      {"head and part of the body",
       {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a part", true},
       false,
       200,
       ""},
  };
  for (const FetchCase& c : cases) {
    FaultyHttpServer server(c.reply);
    QNetworkAccessManager network;
    const HttpResponse response = BlockingGet(network, server.Url("/wg/wg.txt"), kShortTimeoutMs);
    // The request is logged, so the time-out, not a failed connection, ended the wait.
    EXPECT_EQ(server.RequestedPaths().size(), 1u) << c.name << ": the request arrived";
    EXPECT_FALSE(response.ok) << c.name;
    EXPECT_EQ(response.status, c.status) << c.name;
    EXPECT_EQ(response.body, "") << c.name;
  }
}

TEST(BlockingGet, AnAddressThatIsNoUrlGivesNothing) {
  QNetworkAccessManager network;
  // These lack a scheme or a host; none of them may report a status.
  for (const std::string address : {"", "no url at all", "127.0.0.1/wg.txt", "http://"}) {
    const HttpResponse response = BlockingGet(network, address, kGenerousTimeoutMs);
    EXPECT_FALSE(response.ok) << address;
    EXPECT_EQ(response.status, 0) << address;
  }
}

}  // namespace
}  // namespace vel::qt
