// GenerateTextArt and the sliders of FontGeneratorWindow on the fake runtime:
// the picture that the runtime would capture of the input box is set by each
// test, and the output box is read back line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/fake_runtime.h"
#include "tools/font_generator.h"

namespace vel {
namespace {

// Packed 24-bit colours: white is above the ink threshold and black is below it.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

Picture Filled(int width, int height, std::uint32_t colour = kWhite) {
  // Pixels are stored row by row, width times height of them, all in one colour.
  return {width, height,
          std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), colour)};
}

void Paint(Picture& picture, int x, int y, std::uint32_t colour) {
  // The index is y * width + x, so callers must keep x below the width and y below the height.
  picture.pixels[static_cast<std::size_t>(y * picture.width + x)] = colour;
}

// Vertical strokes on every third column: ink on a third of the pixels,
// none on row 0 or column 0, some on the last row and column.
Picture Strokes(int width, int height) {
  Picture picture = Filled(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // (x*7 + y*3) % 3 equals x % 3, so ink falls on columns 3, 6, 9 and so on, on every row but
      // 0. For a width of 100, the last column, 99, has ink.
      if ((x * 7 + y * 3) % 3 == 0 && x > 0 && y > 0) Paint(picture, x, y, kBlack);
    }
  }
  return picture;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Splits on CRLF only. A text without CRLF is one line, and a trailing CRLF leaves a last empty
  // line.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// A line's pieces: whole UTF-8 characters.
std::vector<std::string> Pieces(const std::string& line) {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    // The lead byte gives the length: below 0x80 one byte, from 0xE0 three, from 0xF0 four, and
    // two bytes otherwise. So "♥" stays a single piece.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    pieces.push_back(line.substr(i, length));
    i += length;
  }
  return pieces;
}

class FontGeneratorTest : public ::testing::Test {
 protected:
  // The form is loaded as the start window before each test, so W() finds it.
  FontGeneratorTest() { rt.LoadStartWindow(FontGeneratorWindowForm(rt)); }

  FakeWindow& W() { return rt.WindowNamed("FontGeneratorWindow"); }
  std::string Generate(const Picture& picture) {
    // The runtime hands back rt.picture as the capture of the input box. 按钮2 generates the art,
    // and 编辑框2 receives it.
    rt.picture = picture;
    W().Click("按钮2");
    return W().Any("编辑框2").Text();
  }
  // Row y of the picture, pixels 1.. width-1, as the pattern of ink ('#') and blanks.
  static std::string InkPattern(const Picture& picture, int y) {
    std::string pattern;
    // Column 0 is skipped because the art covers columns 1 to width-1; the tests skip row 0 in the
    // same way.
    for (int x = 1; x < picture.width; ++x) pattern += picture.Pixel(x, y) < kInkThreshold ? '#' : ' ';
    return pattern;
  }
  static std::string InkPatternOf(const std::string& line) {
    std::string pattern;
    // Any piece other than a space counts as ink.
    for (const std::string& piece : Pieces(line)) pattern += piece == " " ? ' ' : '#';
    return pattern;
  }

  FakeRuntime rt;
};

TEST_F(FontGeneratorTest, TheDesignedBoxGives37LinesOf99PiecesFollowingTheInk) {
  const Picture picture = Strokes(100, 38);
  const std::string art = Generate(picture);
  const std::vector<std::string> lines = Lines(art);
  // A 100 by 38 picture gives rows 1 to 37 and columns 1 to 99, and the lines are joined by CRLF
  // with none after the last.
  ASSERT_EQ(lines.size(), 37u);
  EXPECT_NE(art.substr(art.size() - 2), "\r\n");
  const std::set<std::string> characterSet = {"$", "#", "@", "%", "&", "*", " "};
  for (int y = 1; y <= 37; ++y) {
    const std::string& line = lines[static_cast<std::size_t>(y - 1)];
    ASSERT_EQ(Pieces(line).size(), 99u) << "line " << y;
    EXPECT_EQ(InkPatternOf(line), InkPattern(picture, y)) << "line " << y;
    for (const std::string& piece : Pieces(line)) EXPECT_TRUE(characterSet.count(piece)) << piece;
  }
}

TEST_F(FontGeneratorTest, TheSlidersSizeTheInputBox) {
  W().MoveSlider("滑块条1", 57);
  W().MoveSlider("滑块条2", 20);
  // Slider 1 sets the width of the input box and slider 2 its height, while the box stays at 27,
  // 29.
  EXPECT_EQ(W().Any("编辑框1").Geometry(), (Rect{27, 29, 57, 20}));
  W().MoveSlider("滑块条1", 500);
  // A slider position of 500 still gives a width of 100.
  EXPECT_EQ(W().Any("编辑框1").Width(), 100);
}

TEST_F(FontGeneratorTest, AOnePixelWideBoxGivesLineBreaksOnly) {
  W().MoveSlider("滑块条1", 1);
  EXPECT_EQ(W().Any("编辑框1").Width(), 1);
  std::string breaks;
  for (int i = 0; i < 36; ++i) breaks += "\r\n";
  // A width of 1 leaves no column from 1 to width-1. The 37 lines are empty, so only the 36
  // separators remain.
  EXPECT_EQ(Generate(Strokes(1, 38)), breaks);
}

TEST_F(FontGeneratorTest, AOnePixelHighBoxGivesNothing) {
  W().MoveSlider("滑块条2", 1);
  EXPECT_EQ(W().Any("编辑框1").Height(), 1);
  // A height of 1 leaves no row from 1 to height-1, so the output is "" with not even one line.
  EXPECT_EQ(Generate(Strokes(100, 1)), "");
}

TEST_F(FontGeneratorTest, NothingCapturedEmptiesTheOutput) {
  W().Any("编辑框2").SetText("earlier art");
  // An empty capture clears the output left by an earlier press.
  EXPECT_EQ(Generate(Picture{}), "");
}

TEST_F(FontGeneratorTest, TheSpecifiedCharacterIsTheFirstOfTheSet) {
  // Picking 单选框2 unchecks 单选框1 and uses only the first character of the set, "$" of "$#@%&*".
  W().PickRadioButton("单选框2");
  EXPECT_FALSE(W().Get<RadioButton>("单选框1").Checked());
  const Picture picture = Strokes(100, 38);
  for (const std::string& line : Lines(Generate(picture))) {
    for (const std::string& piece : Pieces(line)) EXPECT_TRUE(piece == "$" || piece == " ") << piece;
  }
}

TEST_F(FontGeneratorTest, AHeartStaysWhole) {
  // A character of several bytes is drawn whole, and with 单选框2 and "♥#" every ink piece is ♥.
  W().Any("编辑框_随机字符").SetText("♥$");
  const Picture picture = Strokes(20, 6);
  std::set<std::string> seen;
  for (const std::string& line : Lines(Generate(picture))) {
    for (const std::string& piece : Pieces(line)) seen.insert(piece);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"♥", "$", " "}));
  W().PickRadioButton("单选框2");
  W().Any("编辑框_随机字符").SetText("♥#");
  for (const std::string& line : Lines(Generate(picture))) {
    for (const std::string& piece : Pieces(line)) EXPECT_TRUE(piece == "♥" || piece == " ") << piece;
  }
}

TEST_F(FontGeneratorTest, AnEmptyCharacterSetLeavesOnlyTheBlanks) {
  W().Any("编辑框_随机字符").SetText("");
  const Picture picture = Strokes(100, 38);
  const std::vector<std::string> lines = Lines(Generate(picture));
  ASSERT_EQ(lines.size(), 37u);
  for (int y = 1; y <= 37; ++y) {
    const std::string pattern = InkPattern(picture, y);
    const std::string& line = lines[static_cast<std::size_t>(y - 1)];
    // With no characters, ink pixels give nothing while blanks stay. Each line holds one space per
    // blank pixel and is shorter than 99.
    EXPECT_EQ(line, std::string(static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), ' ')), ' '));
  }
}

// The threshold on the packed colour: below 0x7FFFFF is ink.
TEST_F(FontGeneratorTest, InkIsBelowTheThreshold) {
  W().PickRadioButton("单选框2");
  const std::pair<std::uint32_t, const char*> colours[] = {
      {0x000000, "$"}, {0x7FFFFE, "$"}, {0x7F0000, "$"},  {0x7FFFFF, " "},
      {0x800000, " "}, {0xC0C0C0, " "}, {0xFFFFFF, " "}};
  for (const auto& [colour, piece] : colours) {
    // In a 2 by 2 picture only pixel 1,1 is used, so the output is one piece. 0x7F0000 is ink, so
    // the threshold compares the packed value and not brightness.
    Picture picture = Filled(2, 2, kBlack);
    Paint(picture, 1, 1, colour);
    EXPECT_EQ(Generate(picture), piece) << std::hex << colour;
  }
}

TEST_F(FontGeneratorTest, EachPressDrawsNewCharactersForTheSameInk) {
  const Picture picture = Strokes(100, 38);
  const std::string first = Generate(picture);
  const std::string second = Generate(picture);
  // Ink characters are picked again on each press, so two presses differ while the ink pattern of
  // each line stays the same.
  EXPECT_NE(first, second);
  const std::vector<std::string> firstLines = Lines(first), secondLines = Lines(second);
  ASSERT_EQ(firstLines.size(), secondLines.size());
  for (std::size_t i = 0; i < firstLines.size(); ++i) {
    EXPECT_EQ(InkPatternOf(firstLines[i]), InkPatternOf(secondLines[i])) << "line " << i + 1;
  }
}

TEST_F(FontGeneratorTest, TheWindowStartsAsDesigned) {
  EXPECT_EQ(W().Title(), "字体生成器");
  EXPECT_EQ(W().Form().rect, (Rect{50, 50, 609, 555}));
  EXPECT_EQ(W().Any("编辑框1").Text(), "在这里输入你想要\r\n的内容，点生成就\r\n可以`127.0.0.1");
  EXPECT_EQ(W().Any("编辑框_随机字符").Text(), "$#@%&*");
  EXPECT_TRUE(W().Get<RadioButton>("单选框1").Checked());
  EXPECT_FALSE(W().Get<RadioButton>("单选框2").Checked());
  EXPECT_EQ(W().Get<Slider>("滑块条1").Position(), 100);
  EXPECT_EQ(W().Get<Slider>("滑块条2").Position(), 38);
  EXPECT_EQ(W().Any("编辑框2").Text(), "");
  // The output box is the last control and uses Monospace.
  EXPECT_EQ(W().Form().controls.back().font, "Monospace") << "the art keeps its columns";
  const struct {
    const char* name;
    const char* parent;
    Rect rect;
  } layout[] = {{"分组框1", "", {1, 0, 152, 75}},          {"滑块条1", "分组框1", {22, 8, 112, 17}},
                {"滑块条2", "分组框1", {8, 22, 16, 51}},    {"编辑框1", "分组框1", {27, 29, 100, 38}},
                {"分组框2", "", {156, 0, 445, 75}},        {"标签1", "分组框2", {8, 14, 56, 16}},
                {"编辑框_随机字符", "分组框2", {67, 14, 218, 16}}, {"单选框1", "分组框2", {8, 36, 72, 16}},
                {"单选框2", "分组框2", {81, 36, 156, 16}},  {"按钮2", "分组框2", {237, 32, 48, 21}},
                {"编辑框2", "", {0, 77, 600, 448}}};
  ASSERT_EQ(W().Form().controls.size(), std::size(layout));
  for (const auto& c : layout) {
    const auto def = std::find_if(W().Form().controls.begin(), W().Form().controls.end(),
                                  [&](const ControlDef& d) { return d.name == c.name; });
    ASSERT_NE(def, W().Form().controls.end()) << c.name;
    EXPECT_EQ(def->parent, c.parent) << c.name;
    EXPECT_EQ(def->rect, c.rect) << c.name;
  }
}

TEST(SiteHostNameTest, TakesTheHostOfTheSiteAddress) {
  // The scheme, port and trailing slash are dropped, and a bare host comes back as it is.
  EXPECT_EQ(SiteHostName("http://127.0.0.1:8829"), "127.0.0.1");
  EXPECT_EQ(SiteHostName("https://vel.example/"), "vel.example");
  EXPECT_EQ(SiteHostName("vel.example"), "vel.example");
}

}  // namespace
}  // namespace vel
