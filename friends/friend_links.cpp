#include "friends/friend_links.h"

namespace vel {
namespace {

constexpr const char* kClientHandler = "message";         // authority of the tencent link
constexpr const char* kWebChatHost = "wpa.qq.com";
constexpr const char* kPortalHost = "www.qq.com";
constexpr const char* kPersonalSpaceHost = "user.qzone.qq.com";

}  // namespace

std::string AddFriendLink(const std::string& qq) {
  return std::string("tencent://") + kClientHandler + "/?Cmd=2&Uin=" + qq;
}

// The suffix starts with "=" right after the number, as the program always built it.
std::string WebChatLink(const std::string& qq) {
  return std::string("http://") + kWebChatHost + "/msgrd?V=1&Uin=" + qq + "=" + kPortalHost +
         "&Menu=yes";
}

std::string PersonalSpaceLink(const std::string& qq) {
  return std::string("http://") + kPersonalSpaceHost + "/" + qq +
         "/infocenter?ptlang=2052&ADUIN=" + qq +
         "&ADSESSION=4392832724&ADTAG=CLIENT.QQ.2587_Mysrv.0";
}

}  // namespace vel
