// The table of hand-off channels: four lists indexed alike, in the order the
// channels were registered. Entries are never removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vel {

struct HandoffReceiver;

// A channel's callback; a plain routine so that two callbacks can be told
// apart. nullptr: the channel has none.
using HandoffCallback = void (*)(HandoffReceiver&);

struct HandoffChannelTable {
  std::vector<std::string> names;          // UTF-8; unique by exact comparison
  std::vector<std::uint32_t> messageIds;   // never 0, unique
  std::vector<HandoffCallback> callbacks;  // unique
  std::vector<std::string> data;           // the last payload of each channel, as received

  bool operator==(const HandoffChannelTable&) const = default;
};

}  // namespace vel
