// Every case of the INI rules' table (tests/core/ini_cases.cpp) run through
// our rules and through Windows' own profile functions on the same file:
// ours read and write the file's bytes with runtime_core (ReadWhole, the rules,
// WriteAtomically); Windows' are GetPrivateProfileStringA and
// WritePrivateProfileStringA, whose text is the ANSI code page (GBK here).
// Where Windows (Wine) answers differently, the case is listed below with
// Wine's answer, so that the list is checked as well as the agreement.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/core/atomic_file.h"
#include "runtime/core/ini_profile.h"
#include "tests/runtime/core/ini_cases.h"
#include "tests/windows/win_test_support.h"

namespace vel::wintest {
namespace {

using ini_cases::ReadCase;
using ini_cases::WriteCase;
using namespace std::string_literals;

// Where Wine's GetPrivateProfileStringA reads another value, and that value.
// Wine parses the file after converting it from the ANSI code page, and
// gives what it read back as a C string.
const std::map<std::string, ini_cases::Text> kWineReads = {
    // A line without "=" is a key without a value to Wine; the first "k"
    // wins. Ours: such a line holds no key.
    {"LineWithoutEqualsIsNoKey", ""},
    // "=1" is a key with an empty name to Wine. Ours: an empty name is
    // never present.
    {"EmptyKeyAsked", "1"},
    // A lone lead byte takes the blank after it and becomes "?". Ours: the
    // bytes as stored.
    {"InvalidGbkValueKept", "?\xff\xfe\x80!"},
    // The A function's value ends at the zero byte. Ours: the bytes, which
    // the runtime's text conversion also ends at the zero byte.
    {"ZeroBytesAreBytes", "x"},
};

std::string TenMegabytesOfXThenSection() {
  return "k=" + std::string(10u << 20, 'x') + "\r\n[a]\r\nk=1\r\n";
}

// Where Wine's WritePrivateProfileStringA leaves another file, and that
// file. Wine writes the whole file anew from what it parsed: every line
// ends in CR LF, the last one too, blank lines are gone, a replaced key's
// line is "key=value", and bytes that the code page cannot read are lost.
// Ours keeps every other line as it was. Wine also writes what our rules
// refuse because it would change other lines when read back.
const std::map<std::string, ini_cases::Text> kWineWrites = {
    {"ReplaceKeepsKeyLineAsWritten", "[A]\r\nK=22\r\nx\r\n"},
    {"ReplacesInLastLineWithoutLineEnd", "[a]\r\nk=2\r\n"},
    {"ReplacesFirstOfEqualKeys", "[a]\r\nk=9\r\nk=2\r\n"},
    {"AddsKeyBeforeBlankLines", "[a]\r\nk=1\r\nj=2\r\n[b]\r\nx=1\r\n"},
    {"AddsKeyAtEndOfLastSection", "[a]\r\nk=1\r\n[b]\r\nx=1\r\ny=2\r\n"},
    {"AddsKeyAfterLineWithoutEquals", "[a]\r\nk=1\r\nnote\r\nj=2\r\n"},
    {"AddsKeyInCrFile", "[a]\r\nk=1\r\nj=2\r\n"},
    {"AddsSectionAtEnd", "[a]\r\nk=1\r\n[b]\r\nk=2\r\n"},
    {"AddsSectionAfterUnterminatedLine", "[a]\r\nk=1\r\n[b]\r\nk=2\r\n"},
    {"AddsSectionAfterBlankLine", "[a]\r\nk=1\r\n[b]\r\nk=2\r\n"},
    {"GbkSecondByteNotFolded", "[\x81\x41]\r\nk=1\r\n[\x81\x61]\r\nk=2\r\n"},
    {"TenMegabytesOneLine", &TenMegabytesOfXThenSection},
    // Names are written with the blanks after them.
    {"TrimsNames", "[a\t]\r\nk =v\r\n"},
    // A lone lead byte at the end of a line becomes "?".
    {"KeepsInvalidGbk", "\xff?\r\n[a]\r\nk=1\r\n"},
    // What our rules refuse, written anyway: a line break makes a section,
    // a zero byte cuts the value, "=" in a key and a key like a section
    // line read back as other keys, "]" in a section name reads back as
    // another section, a section name ending in a lead byte loses that
    // byte and so writes into [a], an empty key and an empty section give
    // lines that no key or section name can reach.
    {"RefusesLineBreakInValue", "[a]\r\nk=2\r\n[b]\r\n"},
    {"RefusesZeroByteInValue", "[a]\r\nk=2\r\n"},
    {"RefusesEqualsInKey", "[a]\r\nk=1\r\nk=j=2\r\n"},
    {"RefusesKeyLikeSection", "[a]\r\nk=1\r\n[b]=2\r\n"},
    {"RefusesBracketInSection", "[a]\r\nk=1\r\n[a]b]\r\nk=2\r\n"},
    {"RefusesSectionEndingInLeadByte", "[a]\r\nk=2\r\n"},
    {"RefusesEmptyKey", "[a]\r\nk=1\r\n=2\r\n"},
    {"RefusesEmptySection", "k=2\r\n[a]\r\nk=1\r\n"},
};

class IniFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { folder_ = new ScratchFolder("-ini"); }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  // A file of its own for each use, as Windows keeps profiles it has read.
  // Its path is ASCII, the same in UTF-8 and in the ANSI code page.
  static std::string NewFile(const std::string& caseName, const std::string& use,
                             const std::string& bytes) {
    const fs::path path = folder_->Path() / (caseName + "-" + use + ".ini");
    WriteBytes(path, bytes);
    return Utf8Of(path);
  }

  static ScratchFolder* folder_;
};

ScratchFolder* IniFiles::folder_ = nullptr;

std::string WindowsRead(const std::string& path, const ReadCase& c, std::size_t capacity) {
  std::vector<char> buffer(capacity + 2, '\0');
  const DWORD length = GetPrivateProfileStringA(c.section.c_str(), c.key.c_str(), "", buffer.data(),
                                                static_cast<DWORD>(buffer.size()), path.c_str());
  return std::string(buffer.data(), length);
}

class IniReadOnWindows : public IniFiles, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadOnWindows, AgreesOrDiffersAsListed) {
  const ReadCase& c = GetParam();
  const std::string text = c.text.Bytes();
  const std::string path = NewFile(c.name, "read", text);

  const std::string ours = ini::ReadValue(files::ReadWhole(path).value(), c.section, c.key);
  const std::string windows = WindowsRead(path, c, text.size());

  EXPECT_EQ(ours, c.expected.Bytes());
  const auto listed = kWineReads.find(c.name);
  if (listed == kWineReads.end()) {
    EXPECT_EQ(windows, ours);
  } else {
    EXPECT_EQ(windows, listed->second.Bytes());
    EXPECT_NE(windows, ours);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniReadOnWindows, ::testing::ValuesIn(ini_cases::ReadCases()),
                         [](const auto& info) { return info.param.name; });

class IniWriteOnWindows : public IniFiles, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWriteOnWindows, AgreesOrDiffersAsListed) {
  const WriteCase& c = GetParam();
  const std::string text = c.text.Bytes();
  const std::string oursPath = NewFile(c.name, "ours", text);
  const std::string windowsPath = NewFile(c.name, "windows", text);

  ASSERT_TRUE(files::WriteAtomically(
      oursPath, ini::WriteValue(files::ReadWhole(oursPath).value(), c.section, c.key, c.value)));
  WritePrivateProfileStringA(c.section.c_str(), c.key.c_str(), c.value.c_str(),
                             windowsPath.c_str());
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, windowsPath.c_str());  // flushes
  const std::string ours = files::ReadWhole(oursPath).value();
  const std::string windows = files::ReadWhole(windowsPath).value();

  EXPECT_EQ(ours, c.expected.Bytes());
  const auto listed = kWineWrites.find(c.name);
  if (listed == kWineWrites.end()) {
    EXPECT_EQ(windows, ours);
  } else {
    EXPECT_EQ(windows, listed->second.Bytes());
    EXPECT_NE(windows, ours);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWriteOnWindows, ::testing::ValuesIn(ini_cases::WriteCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vel::wintest
