// The demo site's server file is what the main program expects to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/core/ini_profile.h"

namespace {

std::string ServerFile() {
  // Read in binary so CR bytes and GBK bytes come back untouched. A missing file gives an empty
  // string, which the first test rejects.
  std::ifstream in(std::filesystem::path(VELSITE_SOURCE_SITE) / "wg" / "wg.txt", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every byte from 0x80 up starts a GBK double-byte character.
bool IsGbk(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) continue;
    if (lead == 0x80 || lead == 0xFF || i + 1 == bytes.size()) return false;
    // The trail byte is consumed here, so it is never tested as a lead byte itself.
    const auto trail = static_cast<unsigned char>(bytes[++i]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}

TEST(DemoServerFile, IsGbkWithCrLfLineEnds) {
  const std::string text = ServerFile();
  ASSERT_FALSE(text.empty());
  EXPECT_TRUE(IsGbk(text));
  // Each LF must follow a CR and each CR must precede an LF. This catches both bare-LF and bare-CR
  // line ends.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "LF without CR at " << i;
    } else if (text[i] == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "CR without LF at " << i;
    }
  }
}

TEST(DemoServerFile, PublishesVersionAndSevenPlugins) {
  const std::string text = ServerFile();
  // [bb] 版本号
  EXPECT_EQ(vel::ini::ReadValue(text, "bb", "\xb0\xe6\xb1\xbe\xba\xc5"), "2");
  // [Q2] m=偷菜助手, bh=外挂\Q2\run.exe, ml=外挂\Q2
  EXPECT_EQ(vel::ini::ReadValue(text, "Q2", "m"), "\xcd\xb5\xb2\xcb\xd6\xfa\xca\xd6");
  // The bh and ml values share the same GBK prefix before the section folder.
  EXPECT_EQ(vel::ini::ReadValue(text, "Q2", "bh"), "\xcd\xe2\xb9\xd2\\Q2\\run.exe");
  EXPECT_EQ(vel::ini::ReadValue(text, "Q2", "ml"), "\xcd\xe2\xb9\xd2\\Q2");
  // Sections Q2 through Q8 are the seven plugins. Each has a name, a run path, a download URL on
  // local port 8829 and a folder.
  for (int n = 2; n <= 8; ++n) {
    const std::string section = "Q" + std::to_string(n);
    SCOPED_TRACE(section);
    EXPECT_FALSE(vel::ini::ReadValue(text, section, "m").empty());
    EXPECT_EQ(vel::ini::ReadValue(text, section, "bh"),
              "\xcd\xe2\xb9\xd2\\" + section + "\\run.exe");
    EXPECT_EQ(vel::ini::ReadValue(text, section, "ftp"),
              "http://127.0.0.1:8829/wg/q" + std::to_string(n) + ".zip");
    EXPECT_EQ(vel::ini::ReadValue(text, section, "ml"), "\xcd\xe2\xb9\xd2\\" + section);
  }
}

}  // namespace
