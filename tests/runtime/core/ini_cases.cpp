/*
 * Builds the read and write case tables from literal bytes plus a few generator functions. Each
 * generator is handed over as a function pointer, so its roughly 10 MB text is built only when a
 * case asks for its bytes, not when the table is built. Read rows give a text, the section and key
 * asked for, and the value expected, with an empty string for no match. Write rows add the value
 * to write and the full text expected afterwards; a refused write expects the input unchanged.
 */
#include "tests/runtime/core/ini_cases.h"

#include <cstdint>

namespace vel::ini_cases {
namespace {

using namespace std::string_literals;

// 10u << 20 is 10 × 1,048,576 = 10,485,760 bytes.
constexpr std::size_t kTenMegabytes = 10u << 20;

// Serves as filler inside large texts and, in TenMegabytesOneKeyLine, as the expected value
// itself, so a reader must return a 10 MB value whole.
std::string TenMegabytesOfX() { return std::string(kTenMegabytes, 'x'); }

// Sections [s0], [s1], ... each with k=v until the text is 10 MB, then a last
// section [target] with k=found.
std::string ManySections() {
  // Each loop section is "[s", the index digits and "]\r\nk=v\r\n", so "[s0]\r\nk=v\r\n" is 11
  // bytes. The loop stops once the text reaches 10 MB, so the last section overshoots a little;
  // the extra 64 reserved bytes cover that.
  std::string text;
  text.reserve(kTenMegabytes + 64);
  for (int i = 0; text.size() < kTenMegabytes; ++i) {
    text.append("[s").append(std::to_string(i)).append("]\r\nk=v\r\n");
  }
  // The target comes after every filler section, so finding it means scanning the whole text.
  return text + "[target]\r\nk=found\r\n";
}

std::string ManySectionsWithNewTarget() {
  std::string text = ManySections();
  // Replaces the 5 bytes of "found", which start 7 bytes before the end ("found\r\n"), with "new".
  // The trailing "\r\n" stays, giving the text TenMegabytesReplace expects from WriteValue.
  text.replace(text.size() - "found\r\n"s.size(), "found"s.size(), "new");
  return text;
}

// The header and 10 MB of x share one line with no line break, and the read case expects no value
// from it.
std::string OneSectionLine() { return "[a]" + TenMegabytesOfX(); }
std::string OneKeyLineInSection() { return "[a]\r\nk=" + TenMegabytesOfX(); }
std::string OneKeyLine() { return "k=" + TenMegabytesOfX(); }
// Expected result of writing k=1 into [a] after a key line that comes before any section and has
// no line end: "\r\n" ends that line, a blank line follows, then the new section, as in
// AddsSectionAfterUnterminatedLine.
std::string OneKeyLineThenSection() { return OneKeyLine() + "\r\n\r\n[a]\r\nk=1\r\n"; }
// 10 MB of '[' with no closing bracket anywhere, so no section header ever completes.
std::string OpenBrackets() { return std::string(kTenMegabytes, '['); }

// Deterministic bytes of every value, line breaks, brackets and "=" included.
std::string Garbage() {
  std::string text(kTenMegabytes, '\0');
  // A fixed seed gives the same bytes on every run, so a failure repeats.
  std::uint32_t state = 12345;
  for (char& c : text) {
    // One linear congruential step; std::uint32_t arithmetic wraps modulo 2^32.
    state = state * 1103515245u + 12345u;
    // Takes the top 8 bits of the state, because the low bits of a power-of-two-modulus generator
    // repeat with short periods.
    c = static_cast<char>(state >> 24);
  }
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading.

std::vector<ReadCase> ReadCases() {
  // Taken together, the rows show these rules: only ASCII letters fold case in names, and a GBK
  // lead byte always takes the next byte as its second byte, even when that byte is "]" or a
  // letter. The first matching section and the first matching key win. Keys before any section and
  // lines without "=" are no keys. Names and values are trimmed of spaces and tabs, and a value
  // loses one matching pair of quotes. CR, LF and CRLF all end lines, and a UTF-8 BOM counts only
  // at the very start.
  return {
      {"PlainValue", "[a]\r\nk=v\r\n", "a", "k", "v"},
      {"NamesIgnoreAsciiCase", "[Bb]\r\nVer=2\r\n", "bB", "vER", "2"},
      // [配置] 启动=1
      {"GbkNames", "[\xc5\xe4\xd6\xc3]\r\n\xc6\xf4\xb6\xaf=1\r\n", "\xc5\xe4\xd6\xc3",
       "\xc6\xf4\xb6\xaf", "1"},
      // m=偷菜助手
      {"GbkValue", "[Q2]\r\nm=\xcd\xb5\xb2\xcb\xd6\xfa\xca\xd6\r\n", "Q2", "m",
       "\xcd\xb5\xb2\xcb\xd6\xfa\xca\xd6"},
      // [丄] is 81 41, 乤 is 81 61: their second bytes are "A" and "a".
      {"GbkSecondByteNotFolded", "[\x81\x41]\r\nk=1\r\n", "\x81\x61", "k", ""},
      {"GbkSecondByteLetterMatches", "[\x81\x41]\r\nk=1\r\n", "\x81\x41", "k", "1"},
      {"GbkKeySecondByteNotFolded", "[s]\r\n\x81\x61=x\r\n\x81\x41=y\r\n", "s", "\x81\x41", "y"},
      // [Q丄]: the ASCII letter folds, the double-byte character does not.
      {"MixedNameFoldsAsciiOnly", "[Q\x81\x41]\r\nK=1\r\n", "q\x81\x41", "k", "1"},
      // [乚] is 81 5D: its second byte is "]".
      {"GbkSecondByteBracket", "[\x81\x5d]\r\nk=1\r\n", "\x81\x5d", "k", "1"},
      // "a" and a lead byte that takes the "]" as its second byte: no section line.
      {"LeadByteSwallowsBracket", "[a\x81]\r\nk=1\r\n", "a\x81", "k", ""},
      {"BlanksAroundNamesAndValues", "  [ a ]  \r\n\t k \t=\t v v \t\r\n", " a", "k ", "v v"},
      {"DoubleQuotesDropped", "[a]\r\nk=\"  v  \"\r\n", "a", "k", "  v  "},
      {"SingleQuotesDropped", "[a]\r\nk='v'\r\n", "a", "k", "v"},
      {"UnmatchedQuotesKept", "[a]\r\nk=\"v'\r\n", "a", "k", "\"v'"},
      {"LoneQuoteKept", "[a]\r\nk=\"\r\n", "a", "k", "\""},
      {"ValueHoldsEquals", "[a]\r\nk=x=y\r\n", "a", "k", "x=y"},
      {"EmptyValue", "[a]\r\nk=  \r\nj=2\r\n", "a", "k", ""},
      {"LineWithoutEqualsIsNoKey", "[a]\r\nk\r\nk=2\r\n", "a", "k", "2"},
      {"FirstOfEqualKeysWins", "[a]\r\nk=1\r\nK=2\r\n", "a", "k", "1"},
      {"FirstOfEqualSectionsWins", "[a]\r\nx=1\r\n[A]\r\nk=2\r\n", "a", "k", ""},
      {"KeyOfOtherSectionNotFound", "[a]\r\nk=1\r\n[b]\r\nj=2\r\n", "b", "k", ""},
      {"KeyBeforeAnySectionIgnored", "k=1\r\n[a]\r\nj=2\r\n", "a", "k", ""},
      {"MissingSection", "[a]\r\nk=1\r\n", "b", "k", ""},
      {"EmptyText", "", "a", "k", ""},
      {"EmptyKeyAsked", "[a]\r\n=1\r\n", "a", "", ""},
      {"EmptySectionAsked", "[]\r\nk=1\r\n", "", "k", ""},
      {"TextAfterBracketIgnored", "[a] ; note\r\nk=1\r\n", "a", "k", "1"},
      {"CrLineEnds", "[a]\rk=1\rj=2", "a", "j", "2"},
      {"LfLineEnds", "[a]\nk=1\nj=2\n", "a", "j", "2"},
      {"MixedLineEnds", "[a]\r\nk=1\rj=2\nl=3\r\n", "a", "l", "3"},
      {"NoLineEndAtAll", "[a]k=1", "a", "k", ""},
      {"OpenBracketIsNoSection", "[a\r\nk=1\r\n", "a", "k", ""},
      {"OpenBracketLineInsideSection", "[a]\r\n[b\r\nk=1\r\n", "a", "k", "1"},
      {"Utf8BomIgnored", "\xEF\xBB\xBF[a]\r\nk=1\r\n", "a", "k", "1"},
      {"Utf8BomOnlyAtStart", "x\r\n\xEF\xBB\xBF[a]\r\nk=1\r\n", "a", "k", ""},
      // k=<invalid GBK>: a lone lead byte, 0xFF, and FE 80.
      {"InvalidGbkValueKept", "[a]\r\nk=\x81 \xff\xfe\x80!\r\n", "a", "k", "\x81 \xff\xfe\x80!"},
      {"ZeroBytesAreBytes", "[a]\0\nk=x\0y\n"s, "a", "k", "x\0y"s},
      {"TenMegabytesKeyAtEnd", ManySections, "target", "k", "found"},
      {"TenMegabytesOneSectionLine", OneSectionLine, "a", "k", ""},
      {"TenMegabytesOneKeyLine", OneKeyLineInSection, "a", "k", TenMegabytesOfX},
      {"TenMegabytesOpenBrackets", OpenBrackets, "a", "k", ""},
      // [节] 键
      {"TenMegabytesGarbage", Garbage, "\xbd\xda", "\xbc\xfc", ""},
  };
}

// ---------------------------------------------------------------------------
// Writing.

std::vector<WriteCase> WriteCases() {
  // A blank line separates the two sections, so a key added to [a] must go before that blank line,
  // and one added to [b] goes at the very end.
  const std::string twoSections = "[a]\r\nk=1\r\n\r\n[b]\r\nx=1\r\n";
  // Taken together, the rows show these rules: a replacement keeps the key line's text up to and
  // including "=" and its spacing, then writes the bare new value. A new key follows the section's
  // last non-blank line and always ends in "\r\n", even in LF or CR files. A new section goes at
  // the end, preceded by "\r\n" if the last line is unterminated and by a blank line unless the
  // text is empty, BOM-only or already ends in one. Names are trimmed before use.
  return {
      {"ReplacesValue", "[a]\r\nk=1\r\nj=2\r\n", "a", "k", "9", "[a]\r\nk=9\r\nj=2\r\n"},
      {"ReplaceKeepsKeyLineAsWritten", "[A]\n  K = 1  \nx\n", "a", "k", "22", "[A]\n  K = 22\nx\n"},
      {"ReplacesQuotedValue", "[a]\r\nk=\"1\"\r\n", "a", "k", "2", "[a]\r\nk=2\r\n"},
      {"ReplacesInLastLineWithoutLineEnd", "[a]\r\nk=1", "a", "k", "2", "[a]\r\nk=2"},
      {"ReplacesFirstOfEqualKeys", "[a]\nk=1\nk=2\n", "a", "K", "9", "[a]\nk=9\nk=2\n"},
      {"AddsKeyBeforeBlankLines", twoSections, "a", "j", "2",
       "[a]\r\nk=1\r\nj=2\r\n\r\n[b]\r\nx=1\r\n"},
      {"AddsKeyAtEndOfLastSection", twoSections, "b", "y", "2", twoSections + "y=2\r\n"},
      {"AddsKeyToEmptySection", "[a]\r\n[b]\r\n", "a", "k", "1", "[a]\r\nk=1\r\n[b]\r\n"},
      {"AddsKeyAfterUnterminatedHeader", "[a]", "a", "k", "1", "[a]\r\nk=1\r\n"},
      {"AddsKeyAfterLineWithoutEquals", "[a]\nk=1\nnote\n\n", "a", "j", "2",
       "[a]\nk=1\nnote\nj=2\r\n\n"},
      {"AddsKeyToFirstOfEqualSections", "[a]\r\nx=1\r\n[A]\r\nk=1\r\n", "a", "k", "2",
       "[a]\r\nx=1\r\nk=2\r\n[A]\r\nk=1\r\n"},
      {"AddsKeyInCrFile", "[a]\rk=1\r", "a", "j", "2", "[a]\rk=1\rj=2\r\n"},
      {"AddsSectionAtEnd", "[a]\r\nk=1\r\n", "b", "k", "2", "[a]\r\nk=1\r\n\r\n[b]\r\nk=2\r\n"},
      {"AddsSectionAfterUnterminatedLine", "[a]\nk=1", "b", "k", "2",
       "[a]\nk=1\r\n\r\n[b]\r\nk=2\r\n"},
      {"AddsSectionAfterBlankLine", "[a]\r\nk=1\r\n\r\n", "b", "k", "2",
       "[a]\r\nk=1\r\n\r\n[b]\r\nk=2\r\n"},
      // [配置] 启动=1
      {"CreatesGbkSectionInEmptyText", "", "\xc5\xe4\xd6\xc3", "\xc6\xf4\xb6\xaf", "1",
       "[\xc5\xe4\xd6\xc3]\r\n\xc6\xf4\xb6\xaf=1\r\n"},
      // [配置] 启动=0 becomes 启动=偷菜
      {"ReplacesGbkValue", "[\xc5\xe4\xd6\xc3]\r\n\xc6\xf4\xb6\xaf=0\r\n", "\xc5\xe4\xd6\xc3",
       "\xc6\xf4\xb6\xaf", "\xcd\xb5\xb2\xcb",
       "[\xc5\xe4\xd6\xc3]\r\n\xc6\xf4\xb6\xaf=\xcd\xb5\xb2\xcb\r\n"},
      // [丄] (81 41) is not [乤] (81 61).
      {"GbkSecondByteNotFolded", "[\x81\x41]\r\nk=1\r\n", "\x81\x61", "k", "2",
       "[\x81\x41]\r\nk=1\r\n\r\n[\x81\x61]\r\nk=2\r\n"},
      // [乚] (81 5D) holds no "]" of its own.
      {"GbkSecondByteBracketInName", "", "\x81\x5d", "k", "1", "[\x81\x5d]\r\nk=1\r\n"},
      {"TrimsNames", "", " a\t", " k ", "v", "[a]\r\nk=v\r\n"},
      {"KeepsUtf8Bom", "\xEF\xBB\xBF[a]\r\nk=1\r\n", "a", "k", "2", "\xEF\xBB\xBF[a]\r\nk=2\r\n"},
      {"BomOnlyText", "\xEF\xBB\xBF", "a", "k", "1", "\xEF\xBB\xBF[a]\r\nk=1\r\n"},
      {"KeepsInvalidGbk", "\xff\x81", "a", "k", "1", "\xff\x81\r\n\r\n[a]\r\nk=1\r\n"},
      {"RefusesLineBreakInValue", "[a]\r\nk=1\r\n", "a", "k", "2\r\n[b]", "[a]\r\nk=1\r\n"},
      {"RefusesZeroByteInValue", "[a]\r\nk=1\r\n", "a", "k", "2\0x"s, "[a]\r\nk=1\r\n"},
      {"RefusesEqualsInKey", "[a]\r\nk=1\r\n", "a", "k=j", "2", "[a]\r\nk=1\r\n"},
      {"RefusesKeyLikeSection", "[a]\r\nk=1\r\n", "a", "[b]", "2", "[a]\r\nk=1\r\n"},
      {"RefusesBracketInSection", "[a]\r\nk=1\r\n", "a]b", "k", "2", "[a]\r\nk=1\r\n"},
      // A lone lead byte would take the closing "]" as its second byte.
      {"RefusesSectionEndingInLeadByte", "[a]\r\nk=1\r\n", "a\x81", "k", "2", "[a]\r\nk=1\r\n"},
      {"RefusesEmptyKey", "[a]\r\nk=1\r\n", "a", " ", "2", "[a]\r\nk=1\r\n"},
      {"RefusesEmptySection", "[a]\r\nk=1\r\n", "", "k", "2", "[a]\r\nk=1\r\n"},
      {"TenMegabytesReplace", ManySections, "target", "k", "new", ManySectionsWithNewTarget},
      {"TenMegabytesOneLine", OneKeyLine, "a", "k", "1", OneKeyLineThenSection},
  };
}

}  // namespace vel::ini_cases
