// Editing mimeapps.list text: vel goes first in the default lists of the
// browser types and comes out again, and no other line changes.
#include "runtime/desktop/mime_apps_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel::desktop {
namespace {

// The types that every case adds vel to or removes it from. The expected texts show that missing
// entries are appended in this order.
const std::vector<std::string> kTypes = {"x-scheme-handler/http", "text/html"};

TEST(MimeAppsListTest, AddPutsVelFirstAndAddsMissingEntriesToTheDefaultGroup) {
  struct Case {
    std::string name, before, after;
  };
  // The cases show these rules. An empty file gets a new group. A missing final line end is
  // supplied, and a blank line comes before a new group. Spaces around '=' are dropped and a
  // trailing ';' is added only on lines that are rewritten. Missing types are appended at the end
  // of the existing group, before its blank line. A line where vel is already first stays byte for
  // byte, even without ';'. New lines in a CRLF file end in CRLF.
  const std::vector<Case> cases = {
      {"empty file", "",
       "[Default Applications]\nx-scheme-handler/http=vel.desktop;\ntext/html=vel.desktop;\n"},
      {"no default group, no final line end", "[Added Associations]\ntext/html=a.desktop;",
       "[Added Associations]\ntext/html=a.desktop;\n\n[Default Applications]\n"
       "x-scheme-handler/http=vel.desktop;\ntext/html=vel.desktop;\n"},
      {"other handlers stay after vel; other keys and groups untouched",
       "# mine\n[Default Applications]\ntext/html = firefox.desktop;b.desktop\n"
       "image/png=eog.desktop;\n\n[Added Associations]\nx-scheme-handler/http=c.desktop;\n",
       "# mine\n[Default Applications]\ntext/html=vel.desktop;firefox.desktop;b.desktop;\n"
       "image/png=eog.desktop;\nx-scheme-handler/http=vel.desktop;\n\n"
       "[Added Associations]\nx-scheme-handler/http=c.desktop;\n"},
      {"vel already first: nothing changes",
       "[Default "
       "Applications]\nx-scheme-handler/http=vel.desktop\ntext/html=vel.desktop;x.desktop;\n",
       "[Default "
       "Applications]\nx-scheme-handler/http=vel.desktop\ntext/html=vel.desktop;x.desktop;\n"},
      {"vel later in the list moves to the front",
       "[Default "
       "Applications]\ntext/html=x.desktop;vel.desktop;\nx-scheme-handler/http=vel.desktop;\n",
       "[Default "
       "Applications]\ntext/html=vel.desktop;x.desktop;\nx-scheme-handler/http=vel.desktop;\n"},
      {"CRLF lines stay CRLF", "[Default Applications]\r\nimage/png=eog.desktop;\r\n",
       "[Default Applications]\r\nimage/png=eog.desktop;\r\nx-scheme-handler/http=vel.desktop;\r\n"
       "text/html=vel.desktop;\r\n"},
  };
  for (const Case& c : cases) {
    // Tags any failure with the case name, since all the cases share one loop.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AddDefaultHandler(c.before, kTypes, "vel.desktop"), c.after);
  }
}

TEST(MimeAppsListTest, RemoveTakesOutVelOnlyAndLeavesEverythingElse) {
  struct Case {
    std::string name, before, after;
  };
  // Only kTypes in [Default Applications] lose vel. An entry left with no handler is deleted
  // together with its line end. An entry without vel keeps even its spaces, vel stays in [Added
  // Associations] and in image/png, and "" and "\n" come back unchanged.
  const std::vector<Case> cases = {
      {"vel alone: the entry goes",
       "[Default Applications]\nx-scheme-handler/http=vel.desktop;\nimage/png=eog.desktop;\n",
       "[Default Applications]\nimage/png=eog.desktop;\n"},
      {"other handlers stay, in order",
       "[Default Applications]\ntext/html=vel.desktop;firefox.desktop;b.desktop;\n",
       "[Default Applications]\ntext/html=firefox.desktop;b.desktop;\n"},
      {"an entry of another handler stays as it is",
       "[Default Applications]\ntext/html = firefox.desktop\n",
       "[Default Applications]\ntext/html = firefox.desktop\n"},
      {"other groups and other types keep vel",
       "[Added Associations]\ntext/html=vel.desktop;\n[Default Applications]\n"
       "image/png=vel.desktop;\ntext/html=vel.desktop;\n",
       "[Added Associations]\ntext/html=vel.desktop;\n[Default Applications]\n"
       "image/png=vel.desktop;\n"},
      {"no file yet", "", ""},
      {"lone line end", "\n", "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same type list and handler name as in the add test, so the two tests describe inverse
    // edits.
    EXPECT_EQ(RemoveDefaultHandler(c.before, kTypes, "vel.desktop"), c.after);
  }
}

TEST(MimeAppsListTest, AddThenRemoveGivesBackTheFormerDefaults) {
  // CRLF line ends, a comment, a blank line and a second group are all things the round trip must
  // keep.
  const std::string before =
      "[Default Applications]\r\ntext/html=firefox.desktop;\r\n# keep\r\n\r\n"
      "[Removed Associations]\r\nimage/png=x.desktop;\r\n";
  // text/html gets vel in front of firefox.desktop, and x-scheme-handler/http, which is missing,
  // is appended inside the existing Default group.
  const std::string added = AddDefaultHandler(before, kTypes, "vel.desktop");
  EXPECT_EQ(DefaultHandlers(added, "text/html"),
            (std::vector<std::string>{"vel.desktop", "firefox.desktop"}));
  EXPECT_EQ(DefaultHandlers(added, "x-scheme-handler/http"),
            std::vector<std::string>{"vel.desktop"});
  const std::string removed = RemoveDefaultHandler(added, kTypes, "vel.desktop");
  // The text must be byte-identical, so the appended entry goes together with its CRLF, and the
  // comment and blank line survive.
  EXPECT_EQ(removed, before);
  // A type with no entry gives an empty list, not an error.
  EXPECT_EQ(DefaultHandlers(removed, "x-scheme-handler/http"), std::vector<std::string>{});
}

}  // namespace
}  // namespace vel::desktop
