#include "handoff/handoff_channel.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "handoff/handoff_message.h"

namespace vel {
namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The payload of a well-formed message whose sender could be read; nothing
// otherwise, and then nothing was written into the sender. The sender is
// released before this returns.
std::optional<std::string> FetchPayload(Runtime& rt, std::uint64_t descriptor,
                                        std::uint64_t headerAddress) {
  const std::optional<SenderDescriptor> sender = ParseSenderDescriptor(descriptor);
  if (!sender) return std::nullopt;
  const std::unique_ptr<ProcessMemory> memory = rt.OpenProcess(sender->processId);
  if (!memory) return std::nullopt;
  const std::optional<std::string> headerBytes = memory->Read(headerAddress, sender->headerLength);
  if (!headerBytes) return std::nullopt;
  const std::optional<HandoffHeader> header = ParseHandoffHeader(*headerBytes);
  if (!header) return std::nullopt;
  memory->Write(header->ackAddress, std::string(1, '\x02'));  // a sender that misses it times out
  if (header->payloadLength == 0) return std::string();
  return memory->Read(header->payloadAddress, static_cast<std::size_t>(header->payloadLength));
}

void ReceiveOnChannel(HandoffReceiver& r, std::size_t channel, std::uint64_t wParam,
                      std::uint64_t lParam) {
  std::optional<std::string> payload = FetchPayload(r.main.rt, wParam, lParam);
  if (!payload) return;
  HandoffChannelTable& table = r.HandoffRegistry;
  table.data[channel] = std::move(*payload);
  if (HandoffCallback callback = table.callbacks[channel]) callback(r);
}

}  // namespace

void SubclassMainWindow(HandoffReceiver& r) {
  Window& window = *r.main.mainWindow;
  r.mainWindowHandle = window.NativeHandle();
  r.main.rt.SubclassWindow(window,
                           [&r](std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam) {
                             HandoffWindowProc(r, message, wParam, lParam);
                           });
}

bool RegisterHandoffChannel(HandoffReceiver& r, const std::string& name, HandoffCallback callback) {
  HandoffChannelTable& table = r.HandoffRegistry;
  if (name.empty() || Contains(table.names, name)) return false;
  const std::uint32_t id = r.main.rt.RegisterWindowMessage(name);
  // Names that differ only in letter case get the same id.
  if (id == 0 || Contains(table.messageIds, id)) return false;
  if (Contains(table.callbacks, callback)) return false;
  table.names.push_back(name);
  table.messageIds.push_back(id);
  table.callbacks.push_back(callback);
  table.data.emplace_back();
  return true;
}

void HandoffWindowProc(HandoffReceiver& r, std::uint32_t message, std::uint64_t wParam,
                       std::uint64_t lParam) {
  const std::vector<std::uint32_t>& ids = r.HandoffRegistry.messageIds;
  const auto match = std::find(ids.begin(), ids.end(), message);
  if (match == ids.end()) return;
  ReceiveOnChannel(r, static_cast<std::size_t>(match - ids.begin()), wParam, lParam);
}

std::string FindHandOffData(const HandoffReceiver& r, const std::string& name) {
  const HandoffChannelTable& table = r.HandoffRegistry;
  const auto match = std::find(table.names.begin(), table.names.end(), name);
  if (match == table.names.end()) return {};
  return table.data[static_cast<std::size_t>(match - table.names.begin())];
}

}  // namespace vel
