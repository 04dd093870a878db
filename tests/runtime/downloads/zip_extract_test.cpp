// Unpacking onto drive D: bad archives are refused whole with nothing
// written, good ones land with GBK names decoded and run bits kept.
#include "runtime/zip/zip_extract.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "tests/runtime/downloads/zip_writer.h"
#include "tests/support/iconv_gbk.h"
#include "tests/support/temp_folder.h"
#ifndef VEL_ZIP_NAMES_BY_ICONV
#include "runtime/text/gbk_text.h"
#endif

namespace vel::downloadtest {
using vel::testing::FolderTree;
using vel::testing::ReadTestFile;
using vel::testing::TempFolder;
using vel::testing::WriteTestFile;

namespace {

namespace fs = std::filesystem;

#ifdef VEL_ZIP_NAMES_BY_ICONV
constexpr zip::NameDecoder kNames = &IconvFromGbk;
#else
constexpr zip::NameDecoder kNames = &text::GbkToUtf8;
#endif

constexpr std::uint32_t kFile = 0100000, kDir = 0040000, kLink = 0120000, kFifo = 0010000;

ZipEntrySpec Entry(std::string name, std::string data = "data\n") {
  ZipEntrySpec entry;
  entry.name = std::move(name);
  entry.data = std::move(data);
  return entry;
}

ZipEntrySpec With(ZipEntrySpec entry, void (*change)(ZipEntrySpec&)) {
  change(entry);
  return entry;
}

std::string Gbk(const std::string& utf8) { return IconvToGbk(utf8); }

int PermissionsOf(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// A fresh drive folder with the archive beside it.
struct Unpacking {
  TempFolder scratch;
  fs::path drive = scratch / "drive_d";
  fs::path archive = scratch / "ftp.zip";

  explicit Unpacking(const std::string& zipBytes) {
    fs::create_directories(drive);
    WriteTestFile(archive, zipBytes);
  }
  zip::ExtractResult Run() { return zip::ExtractArchive(archive.string(), drive.string(), kNames); }
};

TEST(ZipExtract, BadArchivesAreRefusedWholeWithNothingWritten) {
  const std::string good = MakeZip({Entry("good.txt"), Entry("sub/good.txt")});
  struct Case {
    const char* name;
    std::string zip;
  };
  auto withGood = [](ZipEntrySpec bad) { return MakeZip({Entry("first.txt"), bad}); };
  const std::vector<Case> cases = {
      {"../x", withGood(Entry("../x"))},
      {"..\\x", withGood(Entry("..\\x"))},
      {"a/../../x", withGood(Entry("a/../../x"))},
      {"a\\..\\..\\x", withGood(Entry("a\\..\\..\\x"))},
      {"/abs", withGood(Entry("/abs"))},
      {"\\abs", withGood(Entry("\\abs"))},
      {"C:\\x", withGood(Entry("C:\\x"))},
      {"c:x", withGood(Entry("c:x"))},
      {"symbolic link", withGood(With(Entry("link", "../../etc/passwd"),
                                      [](ZipEntrySpec& e) { e.unixMode = kLink | 0777; }))},
      {"named pipe",
       withGood(With(Entry("pipe", ""), [](ZipEntrySpec& e) { e.unixMode = kFifo | 0644; }))},
      {"duplicate name", MakeZip({Entry("first.txt"), Entry("same.txt"), Entry("same.txt")})},
      {"duplicate through \\", MakeZip({Entry("first.txt"), Entry("a/b.txt"), Entry("a\\b.txt")})},
      {"a file and a folder of one name", MakeZip({Entry("first.txt"), Entry("a"), Entry("a/b")})},
      {"encrypted entry", withGood(With(Entry("secret.txt", std::string(24, 'x')),
                                        [](ZipEntrySpec& e) { e.encrypted = true; }))},
      {"truncated archive", good.substr(0, good.size() / 2)},
      {"not an archive", "PK\x03\x04 but nothing more"},
      {"inflates beyond its declared size",
       withGood(With(Entry("bomb.txt", std::string(200000, 'a')),
                     [](ZipEntrySpec& e) {
                       e.deflate = true;
                       e.declaredSize = 10;
                     }))},
      {"shorter than declared", withGood(With(Entry("short.txt", "abc"),
                                              [](ZipEntrySpec& e) {
                                                e.deflate = true;
                                                e.declaredSize = 1000;
                                              }))},
      {"damaged content",
       withGood(With(Entry("crc.txt", "content"), [](ZipEntrySpec& e) { e.crc = 0x12345678; }))},
      {"more than 4 GiB in all", MakeZip({Entry("first.txt"),
                                          With(Entry("big1", "x"),
                                               [](ZipEntrySpec& e) {
                                                 e.deflate = true;
                                                 e.declaredSize = 3u << 30;
                                               }),
                                          With(Entry("big2", "x"),
                                               [](ZipEntrySpec& e) {
                                                 e.deflate = true;
                                                 e.declaredSize = 3u << 30;
                                               })})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Unpacking unpacking(c.zip);
    const zip::ExtractResult result = unpacking.Run();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.refusal.empty());
    EXPECT_EQ(FolderTree(unpacking.drive), std::set<std::string>{});
    EXPECT_EQ(FolderTree(unpacking.scratch.Path()), (std::set<std::string>{"drive_d", "ftp.zip"}));
  }
}

TEST(ZipExtract, WhatStandsInTheTargetMustTakeTheArchive) {
  Unpacking fileWhereFolderGoes(MakeZip({Entry(Gbk("外挂/Q2/run.exe"))}));
  WriteTestFile(fileWhereFolderGoes.drive / "外挂", "a file");
  EXPECT_FALSE(fileWhereFolderGoes.Run().ok);
  EXPECT_EQ(FolderTree(fileWhereFolderGoes.drive), std::set<std::string>{"外挂"});

  Unpacking folderWhereFileGoes(MakeZip({Entry("a.txt"), Entry(Gbk("外挂"))}));
  fs::create_directories(folderWhereFileGoes.drive / "外挂" / "keep");
  EXPECT_FALSE(folderWhereFileGoes.Run().ok);
  EXPECT_EQ(FolderTree(folderWhereFileGoes.drive), (std::set<std::string>{"外挂", "外挂/keep"}));
}

// Names without the UTF-8 mark are GBK, even where a GBK character's second
// byte is the code of "\"; marked names are UTF-8.
TEST(ZipExtract, GbkNamesAreDecodedAndRunBitsKept) {
  ZipEntrySpec run = Entry(Gbk("外挂/Q2/run.exe"), "#!/bin/sh\necho ran\n");
  run.unixMode = kFile | 0755;
  ZipEntrySpec readme = Entry(Gbk("外挂/Q2/说明.txt"), std::string(50000, 'z'));
  readme.unixMode = kFile | 0640;
  readme.deflate = true;
  ZipEntrySpec setuid = Entry("tool", "x");
  setuid.unixMode = kFile | 04755;
  ZipEntrySpec folder = Entry(Gbk("外挂/空/"), "");
  folder.unixMode = kDir | 0755;
  ZipEntrySpec marked = Entry("插件/说明.txt", "utf-8");
  marked.utf8Flag = true;
  const std::string trailBackslash = Gbk("淺");
  ASSERT_EQ(trailBackslash.back(), '\\');
  const ZipEntrySpec odd = Entry(Gbk("外挂/淺.txt"), "odd");

  Unpacking unpacking(MakeZip({run, readme, setuid, folder, marked, odd, Entry("plain.txt")}));
  WriteTestFile(unpacking.drive / "外挂/Q2/run.exe", "old build");
  WriteTestFile(unpacking.drive / "外挂/Q2/settings.ini", "kept");
  const zip::ExtractResult result = unpacking.Run();
  ASSERT_TRUE(result.ok) << result.refusal;

  EXPECT_EQ(FolderTree(unpacking.drive),
            (std::set<std::string>{"外挂", "外挂/Q2", "外挂/Q2/run.exe", "外挂/Q2/说明.txt",
                                   "外挂/Q2/settings.ini", "外挂/空", "外挂/淺.txt", "插件",
                                   "插件/说明.txt", "tool", "plain.txt"}));
  EXPECT_EQ(ReadTestFile(unpacking.drive / "外挂/Q2/run.exe"), run.data);
  EXPECT_EQ(ReadTestFile(unpacking.drive / "外挂/Q2/说明.txt"), readme.data);
  EXPECT_EQ(ReadTestFile(unpacking.drive / "外挂/Q2/settings.ini"), "kept");
  EXPECT_EQ(PermissionsOf(unpacking.drive / "外挂/Q2/run.exe"), 0755);
  EXPECT_EQ(PermissionsOf(unpacking.drive / "外挂/Q2/说明.txt"), 0640);
  EXPECT_EQ(PermissionsOf(unpacking.drive / "tool"), 0755) << "no set-user-id bit";
}

}  // namespace
}  // namespace vel::downloadtest
