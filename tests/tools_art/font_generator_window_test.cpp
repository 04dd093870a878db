// FontGeneratorWindow on the Qt runtime: the input box as drawn has ink, the
// generated art has the box's size less one in both directions, and the
// sliders resize the box. The window with its art is saved as a screenshot.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>

#include "runtime/qt/qt_runtime.h"
#include "tools/font_generator.h"

namespace vel::qt {
namespace {

// Splits on "\r\n" only, so a bare "\n" stays inside a line. The piece after the last separator is
// always pushed: "a\r\nb" gives {"a", "b"}, "a\r\n" gives {"a", ""}, and an empty text gives one
// empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

class FontGeneratorWindowTest : public ::testing::Test {
 protected:
  FontGeneratorWindowTest() {
    // The static_cast relies on QtRuntime's LoadStartWindow handing back a QtWindow. window_ only
    // points at the window that the runtime returned by reference.
    window_ = static_cast<QtWindow*>(&rt_.LoadStartWindow(FontGeneratorWindowForm(rt_)));
  }

  template <class T>
  T* Widget(const char* name) {
    return window_->Widget()->findChild<T*>(QString::fromUtf8(name));
  }
  std::string Generate() {
    // Clicking through Qt runs the button's handler. The text is then read from 编辑框2, where the
    // handler wrote it.
    Widget<QPushButton>("按钮2")->click();
    return window_->Any("编辑框2").Text();
  }

  QtRuntime rt_{"vel"};
  QtWindow* window_ = nullptr;
};

TEST_F(FontGeneratorWindowTest, TheInitialTextIsDrawnInInk) {
  const Picture picture = rt_.CapturePicture(window_->Any("编辑框1"));
  // 100 by 38 is the input box's starting size. The generated art is one smaller in each
  // direction.
  ASSERT_EQ(picture.width, 100);
  ASSERT_EQ(picture.height, 38);
  const auto ink = std::count_if(picture.pixels.begin(), picture.pixels.end(),
                                 [](std::uint32_t colour) { return colour < kInkThreshold; });
  EXPECT_GT(ink, 30) << "the text's strokes";
  // Ink must cover fewer than half of the 3800 pixels, so a box filled dark fails.
  EXPECT_LT(ink, 100 * 38 / 2) << "black text on white";
}

TEST_F(FontGeneratorWindowTest, GenerateWritesOneLinePerSampledRow) {
  const std::vector<std::string> lines = Lines(Generate());
  // 37 rows and 99 pieces per row come from the 38 by 100 box, less one in each direction.
  ASSERT_EQ(lines.size(), 37u);
  int inkPieces = 0;
  for (const std::string& line : lines) {
    // The character set is ASCII: one byte per piece.
    EXPECT_EQ(line.size(), 99u);
    inkPieces += static_cast<int>(std::count_if(line.begin(), line.end(), [](char c) { return c != ' '; }));
  }
  EXPECT_GT(inkPieces, 30);

  // The window is shown before grab so that it is laid out and painted. The directory macro joins
  // the file name as adjacent string literals.
  window_->Widget()->show();
  EXPECT_TRUE(window_->Widget()->grab().save(QStringLiteral(FONT_GENERATOR_SCREENSHOT_DIR
                                                             "/font-generator.png")));
}

TEST_F(FontGeneratorWindowTest, TheSlidersResizeTheInputBox) {
  // The slider values become the box's width, 50, and height, 20, while its position stays at 27,
  // 29. Generating then gives 20 - 1 = 19 rows of 50 - 1 = 49 pieces.
  Widget<QSlider>("滑块条1")->setValue(50);
  Widget<QSlider>("滑块条2")->setValue(20);
  EXPECT_EQ(window_->Any("编辑框1").Geometry(), (Rect{27, 29, 50, 20}));
  // Checks the runtime's geometry and the Qt widget's own size, so the two agree.
  EXPECT_EQ(Widget<QWidget>("编辑框1")->size(), QSize(50, 20));
  const std::vector<std::string> lines = Lines(Generate());
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines.front().size(), 49u);
}

TEST_F(FontGeneratorWindowTest, TheRadioButtonsFormOneGroup) {
  // Clicking 单选框2 must uncheck 单选框1. With it chosen, every generated line holds nothing but '$'
  // and blanks.
  Widget<QRadioButton>("单选框2")->click();
  EXPECT_TRUE(window_->Get<RadioButton>("单选框2").Checked());
  EXPECT_FALSE(window_->Get<RadioButton>("单选框1").Checked());
  for (const std::string& line : Lines(Generate())) {
    EXPECT_EQ(line.find_first_not_of("$ "), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vel::qt
