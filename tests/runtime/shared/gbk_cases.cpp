#include "tests/runtime/shared/gbk_cases.h"

namespace vel::gbk_cases {
namespace {

using namespace std::string_literals;

const std::string R = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

}  // namespace

std::vector<Case> Cases() {
  constexpr Direction kTo = Direction::ToGbk;
  constexpr Direction kFrom = Direction::FromGbk;
  return {
      {"Empty", "", ""},
      {"Ascii", "QQ farm 12", "QQ farm 12"},
      {"Chinese", "中文", "\xD6\xD0\xCE\xC4"},
      {"ChineseThenLetter", "中a", "\xD6\xD0" "a"},
      {"ChineseAndAscii", "农场等级 QQ12", "\xC5\xA9\xB3\xA1\xB5\xC8\xBC\xB6 QQ12"},
      {"EuroSign", "€", "\x80"},
      {"LineBreaks", "行一\r\n行二\n", "\xD0\xD0\xD2\xBB\r\n\xD0\xD0\xB6\xFE\n"},
      // GBK text ends at its first zero byte.
      {"ZeroByteEndsTheText", "中", "\xD6\xD0\0\xCE\xC4"s, kFrom},
      {"ZeroByteFirst", "", "\0abc"s, kFrom},
      // Bytes that are not GBK become U+FFFD; the rest still converts.
      {"TrailByteOutOfRange", "A" + R + "\x7F" "B", "A\x81\x7F" "B", kFrom},
      {"LeadByteBeforeADigit", "中" + R + "0文", "\xD6\xD0\xA1\x30\xCE\xC4", kFrom},
      {"LeadByteBeforeABlank", R + " OK", "\x81\x20OK", kFrom},
      {"TextCutInsideACharacter", "abc" + R, "abc\xD6", kFrom},
      {"LoneLeadByte", R, "\xA1", kFrom},
      {"LeadBytesAtBothEnds", R + "0x中" + R, "\x81\x30x\xD6\xD0\xFE", kFrom},
      // Characters that GBK lacks, and bytes that are not UTF-8, become "?".
      {"EmojiIsNotGbk", "a😀b中", "a?b\xD6\xD0", kTo},
      {"ThaiIsNotGbk", "ไทย中", "???\xD6\xD0", kTo},
      {"InvalidUtf8", "x\xFFy", "x?y", kTo},
      // Invisible characters that GBK lacks (direction marks, zero-width
      // joiners) too, rather than vanishing from the text.
      {"InvisiblesAreNotGbk", "a\u202Cb\u200D中\uFE0F", "a?b?\xD6\xD0?", kTo},
  };
}

}  // namespace vel::gbk_cases
