// In-memory stand-ins for the runtime's services beyond windows and files:
// downloads, record tables, process memory, and the controls that carry a
// service (ZIP, TCP client, slider, radio button, lunar calendar).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/shared/record_rows.h"
#include "tests/support/fake_control.h"

namespace vel {

// Records every start; tests deliver events through Raise.
class FakeDownloader : public Downloader {
 public:
  bool Start(const DownloadRequest& request) override;
  std::int64_t ReceivedBytes() const override { return receivedBytes; }
  void Cancel() override {
    cancelled = true;
    if (onCancel) onCancel();
  }
  // Calls the callback of the last request as the service would.
  int Raise(DownloadEvent event, std::int64_t value);

  std::vector<DownloadRequest> requests;
  std::int64_t receivedBytes = 0;
  bool startResult = true;
  bool cancelled = false;
  std::function<void(const DownloadRequest&)> onStart;  // runs as a download starts
  std::function<void()> onCancel;  // runs on Cancel, for tests that outlive the downloader
};

// Rows of named text fields; a row without a field gives "" for it.
class FakeRecordTable : public shared::RecordRows {
 public:
  using Row = std::map<std::string, std::string>;
  explicit FakeRecordTable(const std::vector<Row>& rows);
};

// Memory of another process: byte ranges at addresses; reads outside them fail.
class FakeProcessMemory : public ProcessMemory {
 public:
  std::optional<std::string> Read(std::uint64_t address, std::size_t size) override;
  bool Write(std::uint64_t address, const std::string& bytes) override;

  std::map<std::uint64_t, std::string> blocks;  // start address -> bytes
  std::vector<std::pair<std::uint64_t, std::size_t>> reads;  // address, size; failed ones too
  std::vector<std::pair<std::uint64_t, std::string>> writes;  // the ones that succeeded
};

class FakeZip : public FakeControl<ZipComponent> {
 public:
  using FakeControl<ZipComponent>::FakeControl;
  bool Extract(const std::string& archive, const std::string& targetDirectory) override {
    extractions.emplace_back(archive, targetDirectory);
    return onExtract ? onExtract(archive, targetDirectory) : extractResult;
  }
  std::vector<std::pair<std::string, std::string>> extractions;
  std::function<bool(const std::string&, const std::string&)> onExtract;
  bool extractResult = true;
};

class FakeTcpClient : public FakeControl<TcpClient> {
 public:
  using FakeControl<TcpClient>::FakeControl;
  bool Connect(const std::string& host, int port) override {
    connects.emplace_back(host, port);
    connected_ = connectResult;
    return connected_;
  }
  bool Send(const std::string& bytes) override {
    if (!connected_) return false;
    sent.push_back(bytes);
    return true;
  }
  void Disconnect() override {
    connected_ = false;
    ++disconnects;
  }
  bool Connected() const override { return connected_; }

  bool connectResult = false;
  std::vector<std::pair<std::string, int>> connects;
  std::vector<std::string> sent;
  int disconnects = 0;

 private:
  bool connected_ = false;
};

class FakeSlider : public FakeControl<Slider> {
 public:
  FakeSlider(const ControlDef& def, ControlRef ref)
      : FakeControl<Slider>(def, ref), position_(def.position) {}
  int Position() const override { return position_; }
  void SetPosition(int position) override { position_ = position; }

 private:
  int position_;
};

class FakeRadioButton : public FakeControl<RadioButton> {
 public:
  FakeRadioButton(const ControlDef& def, ControlRef ref)
      : FakeControl<RadioButton>(def, ref), checked_(def.checked) {}
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override { checked_ = checked; }

 private:
  bool checked_;
};

using FakeLunarCalendar = FakeControl<LunarCalendar>;

}  // namespace vel
