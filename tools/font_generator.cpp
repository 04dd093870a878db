#include "tools/font_generator.h"

#include <random>
#include <vector>

namespace vel {
namespace {

constexpr const char* kWindowName = "FontGeneratorWindow";

// The text's whole characters (UTF-8 sequences), so that a symbol such as
// "♥" is never split.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    length = std::min(length, text.size() - i);
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

// Chooses the piece for each ink pixel: a random character of the set, or
// always the first; nothing when the set is empty.
class InkPieces {
 public:
  InkPieces(const std::string& characterSet, bool random)
      : characters_(Characters(characterSet)), random_(random), generator_(std::random_device{}()) {}

  std::string Next() {
    if (characters_.empty()) return {};
    if (!random_) return characters_.front();
    std::uniform_int_distribution<std::size_t> position(1, characters_.size());
    return characters_[position(generator_) - 1];
  }

 private:
  std::vector<std::string> characters_;
  bool random_;
  std::mt19937 generator_;
};

// Rows and columns counted from 1 to the picture's height and width less one;
// pixels are numbered from 0, so the first row and column are never sampled.
std::string TextArt(const Picture& picture, InkPieces& pieces) {
  const int rows = static_cast<int>(picture.height - 1.0);
  const int columns = static_cast<int>(picture.width - 1.0);
  std::string art;
  for (int y = 1; y <= rows; ++y) {
    for (int x = 1; x <= columns; ++x) {
      art += picture.Pixel(x, y) < kInkThreshold ? pieces.Next() : " ";
    }
    if (y != rows) art += "\r\n";
  }
  return art;
}

}  // namespace

void ResizeInputWidth(Runtime& rt) {
  Window& w = *rt.FindWindow(kWindowName);
  w.Get<EditBox>("编辑框1").SetWidth(w.Get<Slider>("滑块条1").Position());
}

void ResizeInputHeight(Runtime& rt) {
  Window& w = *rt.FindWindow(kWindowName);
  w.Get<EditBox>("编辑框1").SetHeight(w.Get<Slider>("滑块条2").Position());
}

void GenerateTextArt(Runtime& rt) {
  Window& w = *rt.FindWindow(kWindowName);
  const Picture picture = rt.CapturePicture(w.Get<EditBox>("编辑框1"));
  InkPieces pieces(w.Get<EditBox>("编辑框_随机字符").Text(), w.Get<RadioButton>("单选框1").Checked());
  w.Get<EditBox>("编辑框2").SetText(TextArt(picture, pieces));
}

}  // namespace vel
