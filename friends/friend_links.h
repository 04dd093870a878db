// The three links built from a player's QQ number, by plain concatenation
// with the IM maker's fixed addresses.
#pragma once

#include <string>

namespace vel {

// Handed to the IM client through its own "tencent" scheme: add as friend.
std::string AddFriendLink(const std::string& qq);
// The IM maker's web chat with the player.
std::string WebChatLink(const std::string& qq);
// The player's personal-space page.
std::string PersonalSpaceLink(const std::string& qq);

}  // namespace vel
