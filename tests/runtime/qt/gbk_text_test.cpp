// UTF-8 <-> GBK at the edges of the program, through the runtime's converter.
#include "runtime/text/gbk_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vel::text {
namespace {

using namespace std::string_literals;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

struct RoundTrip {
  std::string utf8;
  std::string gbk;
};

TEST(GbkText, TextRoundTripsThroughItsGbkBytes) {
  const RoundTrip cases[] = {
      {"", ""},
      {"QQ farm 12", "QQ farm 12"},
      {"中文", "\xD6\xD0\xCE\xC4"},
      {"农场等级 QQ12", "\xC5\xA9\xB3\xA1\xB5\xC8\xBC\xB6 QQ12"},
      {"€", "\x80"},
      {"行一\r\n行二\n", "\xD0\xD0\xD2\xBB\r\n\xD0\xD0\xB6\xFE\n"},
  };
  for (const RoundTrip& c : cases) {
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
  }
}

TEST(GbkText, TextEndsAtTheFirstZeroByte) {
  EXPECT_EQ(GbkToUtf8("\xD6\xD0\0\xCE\xC4"s), "中");
  EXPECT_EQ(GbkToUtf8("\0abc"s), "");
}

struct InvalidBytes {
  std::string gbk;
  std::string before;  // what comes out ahead of the replacement character
  std::string after;   // and after it
};

TEST(GbkText, InvalidBytesBecomeReplacementCharactersAndTheRestIsKept) {
  const InvalidBytes cases[] = {
      {"A\x81\x7F"
       "B",
       "A",
       "\x7F"
       "B"},                                      // a trail byte out of range
      {"\xD6\xD0\xA1\x30\xCE\xC4", "中", "0文"},  // a lead byte before a digit
      {"\x81\x20OK", "", " OK"},                  // a lead byte before a blank
      {"abc\xD6", "abc", ""},                     // text cut inside a character
      {"\xA1", "", ""},
  };
  for (const InvalidBytes& c : cases) {
    const std::string text = GbkToUtf8(c.gbk);
    EXPECT_EQ(text, c.before + kReplacement + c.after) << "bytes of " << c.before << c.after;
  }
}

TEST(GbkText, CharactersThatGbkLacksBecomeAQuestionMarkAndTheRestIsKept) {
  EXPECT_EQ(Utf8ToGbk("a😀b中"), "a?b\xD6\xD0");
  EXPECT_EQ(Utf8ToGbk("ไทย中"), "???\xD6\xD0");
  EXPECT_EQ(Utf8ToGbk("x\xFFy"), "x?y");  // invalid UTF-8 from outside
}

}  // namespace
}  // namespace vel::text
