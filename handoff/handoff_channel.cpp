/*
 * Receives payloads that other processes hand to the main window through registered window
 * messages. Once subclassed, each message goes to FetchHandoff. FetchHandoff checks the id under
 * the mutex, reads the sender's header and payload from its process, and writes the
 * acknowledgement. DeliverHandoff then stores the payload as the matching channel's data and calls
 * its callback. RegisterHandoffChannel appends to the table's four parallel lists, and
 * FindHandOffData looks a name up in them.
 */
#include "handoff/handoff_channel.h"

#include <algorithm>
#include <memory>

#include "handoff/handoff_message.h"

namespace vel {
namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The payload of a well-formed message whose sender could be read; nothing
// otherwise, and then nothing was written into the sender. The sender learns
// from the acknowledgement that its payload has been copied, and is released
// before this returns.
std::optional<std::string> FetchPayload(Runtime& rt, std::uint64_t descriptor,
                                        std::uint64_t headerAddress) {
  const std::optional<SenderDescriptor> sender = ParseSenderDescriptor(descriptor);
  if (!sender) return std::nullopt;
  const std::unique_ptr<ProcessMemory> memory = rt.OpenProcess(sender->processId);
  if (!memory) return std::nullopt;
  // Only as many bytes as the descriptor declares are read, at most kMaxHandoffHeaderLength.
  const std::optional<std::string> headerBytes = memory->Read(headerAddress, sender->headerLength);
  if (!headerBytes) return std::nullopt;
  const std::optional<HandoffHeader> header = ParseHandoffHeader(*headerBytes);
  if (!header) return std::nullopt;
  // A zero length reads nothing from the sender and gives an empty payload.
  std::optional<std::string> payload =
      header->payloadLength == 0
          ? std::string()
          : memory->Read(header->payloadAddress, static_cast<std::size_t>(header->payloadLength));
  if (!payload) return std::nullopt;
  // Written only after the payload read succeeded, so the sender's memory stays in use until the
  // copy is done.
  memory->Write(header->ackAddress, std::string(1, '\x02'));  // a sender that misses it times out
  return payload;
}

bool IsChannelMessage(const HandoffReceiver& r, std::uint32_t message) {
  std::lock_guard lock(r.messageIdsMutex);
  return Contains(r.HandoffRegistry.messageIds, message);
}

}  // namespace

void SubclassMainWindow(HandoffReceiver& r) {
  Window& window = *r.main.mainWindow;
  r.mainWindowHandle = window.NativeHandle();
  r.main.rt.SubclassWindowReceiving(
      window,
      [&r](std::uint32_t message, std::uint64_t wParam, std::uint64_t lParam) {
        return FetchHandoff(r, message, wParam, lParam);
      },
      [&r](std::uint32_t message, const std::string& payload) {
        DeliverHandoff(r, message, payload);
      });
}

bool RegisterHandoffChannel(HandoffReceiver& r, const std::string& name, HandoffCallback callback) {
  HandoffChannelTable& table = r.HandoffRegistry;
  if (name.empty() || Contains(table.names, name)) return false;
  const std::uint32_t id = r.main.rt.RegisterWindowMessage(name);
  // Names that differ only in letter case get the same id.
  if (id == 0 || Contains(table.messageIds, id)) return false;
  // A callback already used by another channel is refused; nullptr too, once any channel has none.
  if (Contains(table.callbacks, callback)) return false;
  // Appended only after every check passes, so a refusal leaves the table untouched and the four
  // lists keep equal length.
  table.names.push_back(name);
  {
    std::lock_guard lock(r.messageIdsMutex);
    table.messageIds.push_back(id);
  }
  table.callbacks.push_back(callback);
  // Empty until a payload arrives, and FindHandOffData returns it as such.
  table.data.emplace_back();
  return true;
}

std::optional<std::string> FetchHandoff(const HandoffReceiver& r, std::uint32_t message,
                                        std::uint64_t wParam, std::uint64_t lParam) {
  if (!IsChannelMessage(r, message)) return std::nullopt;
  return FetchPayload(r.main.rt, wParam, lParam);
}

void DeliverHandoff(HandoffReceiver& r, std::uint32_t message, const std::string& payload) {
  HandoffChannelTable& table = r.HandoffRegistry;
  const auto match = std::find(table.messageIds.begin(), table.messageIds.end(), message);
  if (match == table.messageIds.end()) return;
  // Its index in messageIds is the channel's index in every other list.
  const auto channel = static_cast<std::size_t>(match - table.messageIds.begin());
  table.data[channel] = payload;
  // A channel without a callback only has its data stored.
  if (HandoffCallback callback = table.callbacks[channel]) callback(r);
}

void HandoffWindowProc(HandoffReceiver& r, std::uint32_t message, std::uint64_t wParam,
                       std::uint64_t lParam) {
  if (std::optional<std::string> payload = FetchHandoff(r, message, wParam, lParam)) {
    DeliverHandoff(r, message, *payload);
  }
}

std::string FindHandOffData(const HandoffReceiver& r, const std::string& name) {
  const HandoffChannelTable& table = r.HandoffRegistry;
  // Names are compared exactly, so a lookup must match the registered letter case.
  const auto match = std::find(table.names.begin(), table.names.end(), name);
  if (match == table.names.end()) return {};
  return table.data[static_cast<std::size_t>(match - table.names.begin())];
}

}  // namespace vel
