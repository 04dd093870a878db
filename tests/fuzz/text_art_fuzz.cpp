// The text-art loop of FontGeneratorWindow. Input: width and height of the
// captured picture (0 to 63 each), the radio button's state, then the
// character set and, after a zero byte, the ink: one bit per pixel, light
// where the bits run out. Promises: no access outside the picture (the
// sanitizers watch); the art has one line per row from 1 to height - 1,
// and when the character set is well-formed UTF-8 each line holds one
// piece per column from 1 to width - 1: a blank for a light pixel, for an
// ink pixel a character of the set (the first one unless random). A set
// that holds line breaks breaks the lines as the user asked.
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "tests/support/fake_runtime.h"
#include "tools/font_generator.h"
#include "tools/tool_windows.h"

namespace {

std::size_t Utf8Character(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// The characters of well-formed UTF-8 text; empty when it is not.
std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> characters;
  while (!text.empty()) {
    const std::size_t length = Utf8Character(text);
    if (length == 0) return {};
    characters.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return characters;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

vel::Picture PictureOf(int width, int height, std::string_view ink) {
  vel::Picture picture{width, height, {}};
  picture.pixels.resize(static_cast<std::size_t>(width * height), 0xFFFFFF);
  for (std::size_t i = 0; i < picture.pixels.size() && i / 8 < ink.size(); ++i) {
    if ((static_cast<unsigned char>(ink[i / 8]) >> (i % 8)) & 1) picture.pixels[i] = 0;
  }
  return picture;
}

// Whether line shows row y of the picture with pieces from `set`.
bool LineShowsRow(std::string_view line, const vel::Picture& picture, int y,
                  const std::vector<std::string>& set) {
  for (int x = 1; x < picture.width; ++x) {
    if (picture.Pixel(x, y) >= vel::kInkThreshold) {
      if (!line.starts_with(' ')) return false;
      line.remove_prefix(1);
      continue;
    }
    bool matched = false;
    for (const std::string& character : set) {
      if (line.starts_with(character)) {
        line.remove_prefix(character.size());
        matched = true;
        break;
      }
    }
    if (!matched) return false;
  }
  return line.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int width = data[0] % 64;
  const int height = data[1] % 64;
  const bool random = (data[2] & 1) != 0;
  const auto fields = vel::fuzz::Fields(vel::fuzz::Bytes(data + 3, size - 3), 2);
  const std::string& characterSet = fields[0];

  vel::FakeRuntime runtime;
  runtime.picture = PictureOf(width, height, fields[1]);
  std::string art;
  runtime.onModal = [&](vel::FakeWindow& w) {
    w.Any("编辑框_随机字符").SetText(characterSet);
    if (!random) w.PickRadioButton("单选框2");
    w.Click("按钮2");
    art = w.Any("编辑框2").Text();
  };
  runtime.ShowModal(vel::FontGeneratorWindowForm(runtime));

  if (height <= 1) {
    FUZZ_PROMISE(art.empty());
    return 0;
  }
  // Line breaks in the character set are the user's own: they break lines.
  if (characterSet.find_first_of("\r\n") != std::string::npos) return 0;
  const std::vector<std::string> lines = Lines(art);
  FUZZ_PROMISE(lines.size() == static_cast<std::size_t>(height - 1));
  std::vector<std::string> set = Characters(characterSet);
  if (set.empty()) return 0;
  if (!random) set.resize(1);
  for (int y = 1; y < height; ++y) {
    FUZZ_PROMISE(LineShowsRow(lines[static_cast<std::size_t>(y - 1)], runtime.picture, y, set));
  }
  return 0;
}
