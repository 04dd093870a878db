// A bare HTTP/1.1 GET over a loopback socket: the request target goes out
// exactly as given, "..", "%2e" and all.
#pragma once

#include <string>

namespace velsite_test {

struct RawReply {
  int status = 0;  // 0: no answer
  std::string body;
};

RawReply RawGet(int port, const std::string& target);

}  // namespace velsite_test
