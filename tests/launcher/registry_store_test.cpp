/*
 * Tests the registry store, which keeps registry keys and values as text in .reg format in the
 * file that registry::StorePath names. Each fixture test points VEL_REGISTRY at a file in a fresh
 * temporary folder, so registry::WriteValue, ReadValue and KeyExists all act on that file, and
 * ScopedEnvironment restores the variable afterwards. The tests check the exact text written,
 * matching of keys and names without regard to case, and escaping. They also check that unrelated
 * lines of an existing file survive a rewrite, and that bad input or an unreadable store leaves
 * what is on disk untouched.
 */
#include "runtime/core/registry_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <random>

#include "tests/support/temp_folder.h"

namespace vel::testing {
namespace {

// The key most tests write under; the case test also checks KeyExists on its ancestors.
constexpr const char* kInstall = "HKEY_CURRENT_USER\\Software\\Tarnwick\\Ost\\Install";
// Every store written from scratch starts with this header, followed by a blank line before each
// key section, as the expected texts show.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\n";

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
 public:
  // Only the first Set of a name records the old value, so setting one variable twice still
  // restores what it held before the test. An empty value unsets the variable instead of setting
  // it to an empty string.
  void Set(const char* name, const std::string& value) {
    if (saved_.count(name) == 0) {
      const char* old = getenv(name);
      // nullopt marks a variable that was unset, so the destructor unsets it again instead of
      // setting it to empty.
      saved_[name] = old == nullptr ? std::nullopt : std::optional<std::string>(old);
    }
    if (value.empty()) {
      unsetenv(name);
    } else {
      setenv(name, value.c_str(), 1);
    }
  }
  // Each name is saved once, so restoring in map order gives the same result as any other order.
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// Members are built in declaration order, so folder_ exists before the constructor body points
// VEL_REGISTRY into it. They are destroyed in reverse order, so the variable is restored before
// the folder goes.
class RegistryStore : public ::testing::Test {
 protected:
  RegistryStore() { environment_.Set("VEL_REGISTRY", StoreFile()); }
  // The fixture never makes config/. The first test checks that after the writes only registry.reg
  // is left in it.
  std::string StoreFile() const { return folder_ / "config/registry.reg"; }
  std::string Stored() const { return ReadTestFile(StoreFile()); }

  TempFolder folder_;
  ScopedEnvironment environment_;
};

// Reading a missing store finds nothing, and the first write creates it. Rewriting Path keeps its
// place ahead of the default value instead of moving it to the end. A new key gets its own section
// after a blank line.
TEST_F(RegistryStore, WritesReadableRegFileAndReadsItBack) {
  EXPECT_FALSE(registry::KeyExists(kInstall));
  EXPECT_EQ(registry::ReadValue(kInstall, "Path"), std::nullopt);

  ASSERT_TRUE(registry::WriteValue(kInstall, "Path", "/opt/ost/"));
  // An empty value name is the key's default value, stored as @=.
  ASSERT_TRUE(registry::WriteValue(kInstall, "", "默认值"));
  ASSERT_TRUE(registry::WriteValue("HKEY_CLASSES_ROOT\\HTTP\\shell\\open\\command", "", "x"));
  ASSERT_TRUE(registry::WriteValue(kInstall, "Path", "/usr/ost"));

  EXPECT_EQ(Stored(), std::string(kHeader) +
                          "\n"
                          "[HKEY_CURRENT_USER\\Software\\Tarnwick\\Ost\\Install]\n"
                          "\"Path\"=\"/usr/ost\"\n"
                          "@=\"默认值\"\n"
                          "\n"
                          "[HKEY_CLASSES_ROOT\\HTTP\\shell\\open\\command]\n"
                          "@=\"x\"\n");
  EXPECT_EQ(registry::ReadValue(kInstall, "Path"), "/usr/ost");
  EXPECT_EQ(registry::ReadValue(kInstall, ""), "默认值");
  EXPECT_EQ(registry::ReadValue(kInstall, "Other"), std::nullopt);
  // A parent of a stored key holds no values of its own, so reading from it gives nullopt.
  EXPECT_EQ(registry::ReadValue("HKEY_CURRENT_USER\\Software", "Path"), std::nullopt);
  // No temporary or backup file is left beside the store after the writes.
  EXPECT_EQ(ListFolder(folder_ / "config"), "registry.reg\n");
}

// The second write, in other case, replaces the first value, but the section header and the value
// name keep the spelling they were first written with.
TEST_F(RegistryStore, KeysAndNamesMatchWithoutRegardToCase) {
  ASSERT_TRUE(registry::WriteValue(kInstall, "Path", "one"));
  ASSERT_TRUE(
      registry::WriteValue("hkey_current_user\\SOFTWARE\\tarnwick\\ost\\install", "PATH", "two"));

  EXPECT_EQ(registry::ReadValue("HKEY_current_USER\\software\\Tarnwick\\OST\\Install", "path"),
            "two");
  EXPECT_EQ(Stored(), std::string(kHeader) + "\n[" + kInstall + "]\n\"Path\"=\"two\"\n");
  EXPECT_TRUE(registry::KeyExists("hkey_current_user\\software\\tarnwick\\ost\\install"));
  // KeyExists is true for any ancestor of a stored key, matched by whole path components: "Tarn"
  // is only part of a component so it is not found, and a subkey that was never written doesn't
  // exist.
  EXPECT_TRUE(registry::KeyExists("HKEY_CURRENT_USER\\Software\\tarnwick"));
  EXPECT_FALSE(registry::KeyExists("HKEY_CURRENT_USER\\Software\\Tarn"));
  EXPECT_FALSE(registry::KeyExists("HKEY_CURRENT_USER\\Software\\Tarnwick\\Ost\\Install\\Sub"));
}

// Inside quotes each backslash is doubled and each quote gets a backslash before it, in names as
// in values. Reading undoes both, and the name still matches in other case.
TEST_F(RegistryStore, EscapesBackslashesAndQuotes) {
  const std::string tricky = "C:\\Program Files\\\"Ost\" \\\\server\\";
  ASSERT_TRUE(registry::WriteValue(kInstall, "a \"quoted\\name\"", tricky));

  EXPECT_EQ(Stored(), std::string(kHeader) + "\n[" + kInstall + "]\n" +
                          R"("a \"quoted\\name\""="C:\\Program Files\\\"Ost\" \\\\server\\")" +
                          "\n");
  EXPECT_EQ(registry::ReadValue(kInstall, "a \"quoted\\name\""), tricky);
  EXPECT_EQ(registry::ReadValue(kInstall, "a \"QUOTED\\NAME\""), tricky);
}

// An existing store with leading bytes before the header, CRLF line ends, a comment, a dword
// value, text after a closing quote, an indented value and a stray line. Only whole quoted string
// values are read: Size and the Path with trailing text give nullopt, while leading spaces are
// allowed.
TEST_F(RegistryStore, RewriteKeepsEveryOtherLine) {
  const std::string original =
      "\xEF\xBB\xBF"
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; a comment\r\n"
      "[HKEY_CURRENT_USER\\Software\\Tarnwick\\Ost\\Install]\r\n"
      "\"Size\"=dword:00000010\r\n"
      "\"Path\"=\"/old\" trailing\r\n"
      "  \"Kept\"=\"value\"\r\n"
      "not a line of a reg file\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Other]\r\n"
      "\"Path\"=\"/other\"";
  WriteTestFile(StoreFile(), original);
  EXPECT_EQ(registry::ReadValue(kInstall, "Size"), std::nullopt);
  EXPECT_EQ(registry::ReadValue(kInstall, "Path"), std::nullopt);
  EXPECT_EQ(registry::ReadValue(kInstall, "Kept"), "value");

  // Path's line is replaced in place with the file's CRLF ending. Added goes after the last value
  // line of its section, before the stray line. The Third key becomes a new section at the end.
  ASSERT_TRUE(registry::WriteValue(kInstall, "Path", "/new"));
  ASSERT_TRUE(registry::WriteValue(kInstall, "Added", "1"));
  ASSERT_TRUE(registry::WriteValue("HKEY_CURRENT_USER\\Third", "", "3"));

  // The file's last line had no line end, so it is closed with a bare newline before the blank
  // line and the new section, which use CRLF.
  EXPECT_EQ(Stored(),
            "\xEF\xBB\xBF"
            "Windows Registry Editor Version 5.00\r\n"
            "\r\n"
            "; a comment\r\n"
            "[HKEY_CURRENT_USER\\Software\\Tarnwick\\Ost\\Install]\r\n"
            "\"Size\"=dword:00000010\r\n"
            "\"Path\"=\"/new\"\r\n"
            "  \"Kept\"=\"value\"\r\n"
            "\"Added\"=\"1\"\r\n"
            "not a line of a reg file\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Other]\r\n"
            "\"Path\"=\"/other\"\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Third]\r\n"
            "@=\"3\"\r\n");
  EXPECT_EQ(registry::ReadValue("HKEY_CURRENT_USER\\Other", "Path"), "/other");
  EXPECT_EQ(registry::ReadValue("HKEY_CURRENT_USER\\Third", ""), "3");
}

// A line break or NUL byte in a value, name or key, an empty key, or a key starting with a space
// makes WriteValue return false. None of these calls changes the file.
TEST_F(RegistryStore, RefusesWhatALineCannotHoldAndKeepsTheFile) {
  ASSERT_TRUE(registry::WriteValue(kInstall, "Path", "/opt"));
  const std::string before = Stored();

  EXPECT_FALSE(registry::WriteValue(kInstall, "Path", "two\nlines"));
  EXPECT_FALSE(registry::WriteValue(kInstall, "Na\rme", "x"));
  EXPECT_FALSE(registry::WriteValue(kInstall, "Path", std::string("zero\0byte", 9)));
  EXPECT_FALSE(registry::WriteValue("", "Path", "x"));
  EXPECT_FALSE(registry::WriteValue("Key\nWith\nBreaks", "Path", "x"));
  EXPECT_FALSE(registry::WriteValue(" Padded", "Path", "x"));
  EXPECT_EQ(Stored(), before);
}

// A directory in place of the store file is a store that can't be read. Writing fails instead of
// replacing it, reading finds nothing, and the directory and its content remain.
TEST_F(RegistryStore, StoreThatCannotBeReadIsNotOverwritten) {
  std::filesystem::create_directories(StoreFile() + "/inside");
  EXPECT_FALSE(registry::WriteValue(kInstall, "Path", "/opt"));
  EXPECT_EQ(registry::ReadValue(kInstall, "Path"), std::nullopt);
  EXPECT_FALSE(registry::KeyExists(kInstall));
  EXPECT_TRUE(std::filesystem::is_directory(StoreFile() + "/inside"));
}

// Reading and KeyExists must cope with any content. A write must keep every garbage byte at the
// start of the file and put its value where the next read finds it.
TEST_F(RegistryStore, GarbageIsReadWithoutHarmAndKeptOnRewrite) {
  const std::string handMade = "[\n]\n[]\n\"\n@\n@=\n\"Path\n\"Path\"=\"unterminated\n=\"x\"\n[" +
                               std::string(kInstall) + "\n\\\"\\\n";
  // A fixed seed makes every run check the same bytes. About one byte in eight comes from the
  // seven characters that mean something in the format; the rest are random.
  std::mt19937 random(2829);
  std::vector<std::string> stores = {handMade};
  for (const size_t size : {1u, 17u, 4096u, 100000u}) {
    std::string bytes(size, '\0');
    for (char& c : bytes)
      c = static_cast<char>(random() % 8 == 0 ? "[]\"@=\\\n"[random() % 7] : random());
    stores.push_back(bytes);
  }
  for (const auto& garbage : stores) {
    WriteTestFile(StoreFile(), garbage);
    EXPECT_EQ(registry::ReadValue(kInstall, "Path"), std::nullopt);
    // The result is ignored; only that the call returns is checked.
    registry::KeyExists(kInstall);
    ASSERT_TRUE(registry::WriteValue(kInstall, "Path", "/opt"));
    EXPECT_EQ(registry::ReadValue(kInstall, "Path"), "/opt");
    // The write may append after the garbage but must not change any byte of it.
    EXPECT_EQ(Stored().substr(0, garbage.size()), garbage);
  }
}

// VEL_REGISTRY wins when non-empty. Otherwise the store is vel/registry.reg under XDG_CONFIG_HOME
// if that is an absolute path, or under $HOME/.config if not. All three variables are restored
// afterwards.
TEST(RegistryStorePath, FollowsTheEnvironment) {
  ScopedEnvironment environment;
  environment.Set("VEL_REGISTRY", "/tmp/store.reg");
  environment.Set("XDG_CONFIG_HOME", "/xdg");
  environment.Set("HOME", "/home/user");
  EXPECT_EQ(registry::StorePath(), "/tmp/store.reg");
  environment.Set("VEL_REGISTRY", "");
  EXPECT_EQ(registry::StorePath(), "/xdg/vel/registry.reg");
  environment.Set("XDG_CONFIG_HOME", "relative/is/ignored");
  EXPECT_EQ(registry::StorePath(), "/home/user/.config/vel/registry.reg");
  environment.Set("XDG_CONFIG_HOME", "");
  EXPECT_EQ(registry::StorePath(), "/home/user/.config/vel/registry.reg");
}

}  // namespace
}  // namespace vel::testing
