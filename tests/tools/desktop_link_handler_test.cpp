// The desktop's program for a URL scheme, as xdg-mime names it, in a
// scratch home of the test's own.
#include "runtime/desktop/desktop_link_handler_linux.h"

#include <gtest/gtest.h>

#include "tests/tools/desktop_test_support.h"

namespace vel::desktop {
namespace {

using vel::testing::WriteTestFile;
using tooltest::ScratchHome;

// A desktop entry that declares itself for the tencent scheme through its MimeType key; its Exec
// is /bin/true, so launching it would do nothing.
constexpr const char* kImEntry =
    "[Desktop Entry]\nType=Application\nName=IM\nExec=/bin/true %u\n"
    "MimeType=x-scheme-handler/tencent;\n";

TEST(IsUrlScheme, TakesLettersDigitsAndPlusMinusDotAfterALetter) {
  // Each accepted scheme begins with a letter, and "A1" shows that upper case and digits pass as
  // well.
  for (const char* scheme : {"tencent", "http", "web+im", "x-im.v2", "A1"}) {
    EXPECT_TRUE(IsUrlScheme(scheme)) << scheme;
  }
  // The rejected names cover an empty name, a first character that is not a letter, and a space,
  // semicolon, slash, quote or line end anywhere in the name.
  for (const char* scheme : {"", "1im", "+im", "a b", "im;rm -rf", "im/x", "'im'", "im\n"}) {
    EXPECT_FALSE(IsUrlScheme(scheme)) << scheme;
  }
}

TEST(SchemeHandler, IsTheProgramThatDeclaresOrIsChosenForTheScheme) {
  ScratchHome home;
  // The scratch home starts without any desktop entry, so no program is found and the answer is
  // the empty string.
  EXPECT_EQ(SchemeHandler("tencent"), "") << "no program for it";

  WriteTestFile(home.Applications() + "/im.desktop", kImEntry);
  EXPECT_EQ(SchemeHandler("tencent"), "im.desktop") << "declared by its entry";
  EXPECT_EQ(SchemeHandler("mailto"), "");

  WriteTestFile(home.Applications() + "/other-im.desktop",
                "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %u\n");
  // The default in mimeapps.list wins over im.desktop, even though im.desktop still declares the
  // scheme.
  WriteTestFile(home.MimeAppsList(),
                "[Default Applications]\nx-scheme-handler/tencent=other-im.desktop;\n");
  EXPECT_EQ(SchemeHandler("tencent"), "other-im.desktop") << "chosen as the default";
}

TEST(SchemeHandler, NothingWithoutXdgMimeOrForWhatIsNoScheme) {
  ScratchHome home;
  WriteTestFile(home.Applications() + "/im.desktop", kImEntry);
  // "tencent;x" is no URL scheme, so the answer stays empty even though im.desktop is in place.
  EXPECT_EQ(SchemeHandler("tencent;x"), "");
  // With PATH naming a folder that does not exist, xdg-mime cannot be found, and the answer is
  // empty although the entry is present.
  tooltest::ScopedVariable noPath("PATH", "/nonexistent");
  EXPECT_EQ(SchemeHandler("tencent"), "");
}

}  // namespace
}  // namespace vel::desktop
