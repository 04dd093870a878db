// The runtime's shared rules on their own: the event source, control copies,
// record rows, special folders and the properties every control keeps. Both runtimes use them; their tests show
// them in place.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/shared/control_clone.h"
#include "runtime/shared/event_source.h"
#include "runtime/shared/record_rows.h"
#include "runtime/shared/scratch_folder.h"
#include "runtime/shared/stored_control.h"
#include "tests/support/fake_control_factory.h"

namespace vel::shared {
namespace {

// Run makes the given ref Current for the length of the handler and then restores whatever was
// current before. So the nested run shows {1, 8} inside, {1, 7} again after it, and no source once
// the outer run returns.
TEST(EventSourceTest, NestedEventsGiveTheSourceBackAfterwards) {
  EventSource events;
  std::vector<ControlRef> seen;
  events.Run({1, 7}, [&] {
    seen.push_back(events.Current());
    events.Run({1, 8}, [&] { seen.push_back(events.Current()); });
    seen.push_back(events.Current());
  });
  EXPECT_EQ(seen, (std::vector<ControlRef>{{1, 7}, {1, 8}, {1, 7}}));
  EXPECT_TRUE(events.Current().IsNone());
}

// The exception passes out of the inner Run to EXPECT_THROW, but by then Current is already back
// to the outer {1, 7}. The outer run still restores "none" at the end.
TEST(EventSourceTest, AHandlerThatThrowsGivesTheSourceBackToo) {
  EventSource events;
  events.Run({1, 7}, [&] {
    EXPECT_THROW(events.Run({1, 8}, [] { throw std::runtime_error("out"); }), std::runtime_error);
    EXPECT_EQ(events.Current(), (ControlRef{1, 7}));
  });
  EXPECT_TRUE(events.Current().IsNone());
}

// CloneDefinition takes name, kind and event handlers from the design, but geometry and visibility
// from the live control as they are now. That is why the copy has the rect and hidden state set
// after creation, not the design's {1, 2, 3, 4} and visible.
TEST(ControlCloneTest, ABrowserCopyHasTheDesignAndTheControlsPlaceNow) {
  FakeEvents events;
  ControlDef design;
  design.name = "浏览框";
  design.kind = ControlKind::WebBrowser;
  design.rect = {1, 2, 3, 4};
  design.visible = true;
  design.events.titleChange = [](const std::string&) {};
  const auto live = MakeFakeControl(design, {1, 5}, events);
  live->SetGeometry({10, 20, 30, 40});
  live->SetVisible(false);
  // The result is optional. It holds a definition only for the kinds CloneDefinition copies, and
  // the next test shows the refusals.
  const std::optional<ControlDef> copy = CloneDefinition(design, *live);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name, design.name);
  EXPECT_EQ(copy->kind, ControlKind::WebBrowser);
  EXPECT_EQ(copy->rect, (Rect{10, 20, 30, 40}));
  EXPECT_FALSE(copy->visible);
  // The titleChange handler set on the design is carried into the copy, so a cloned browser keeps
  // its event wiring.
  EXPECT_TRUE(copy->events.titleChange);
}

TEST(ControlCloneTest, OnlyBrowsersAreCopied) {
  FakeEvents events;
  // A button, a tab strip and a timer each give an empty optional. The kind is printed as an int
  // when one does not.
  for (ControlKind kind : {ControlKind::Button, ControlKind::TabStrip, ControlKind::Timer}) {
    ControlDef design;
    design.name = "x";
    design.kind = kind;
    const auto live = MakeFakeControl(design, {1, 5}, events);
    EXPECT_FALSE(CloneDefinition(design, *live)) << static_cast<int>(kind);
  }
}

// GoTo takes 1-based record numbers and returns false for 0, negatives and anything past
// RecordCount, leaving the current record unchanged. After GoTo(2), both GoTo(0) and GoTo(4) still
// read "1002"/"乙". Record 3 was given one value, so its name reads "".
TEST(RecordRowsTest, GoesToRecordsNumberedFromOne) {
  RecordRows table({"qq", "name"}, {{"1001", "甲"}, {"1002", "乙"}, {"1003"}});
  ASSERT_EQ(table.RecordCount(), 3);
  // Before any successful GoTo there is no current record, so every field reads empty.
  EXPECT_EQ(table.Field("qq"), "");  // no record yet
  struct Step {
    int record;
    bool found;
    std::string qq, name;
  };
  const Step steps[] = {
      {2, true, "1002", "乙"}, {0, false, "1002", "乙"},  {4, false, "1002", "乙"},
      {1, true, "1001", "甲"}, {-1, false, "1001", "甲"}, {3, true, "1003", ""},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(table.GoTo(s.record), s.found) << s.record;
    EXPECT_EQ(table.Field("qq"), s.qq) << s.record;
    EXPECT_EQ(table.Field("name"), s.name) << s.record;
    // A column name the table lacks always reads as "", whatever the current record.
    EXPECT_EQ(table.Field("none"), "") << s.record;
  }
}

// Records appended one by one lie end to end; each field keeps exactly its
// own bytes, whatever its neighbours hold.
TEST(RecordRowsTest, AppendedRecordsKeepEachFieldApart) {
  // Constructed with columns only: zero records until Append adds them.
  RecordRows table({"qq", "name", "note"});
  using Fields = std::vector<std::string_view>;
  // A row shorter than the columns pads with "", values beyond the last column are dropped, and an
  // empty row becomes a record of empty fields. The embedded NUL in "a\0b" is kept, with the field
  // three bytes long.
  const Fields given[] = {
      {"1001", "甲", "每天来收菜"},
      {"", "", ""},
      {"1003", std::string_view("a\0b", 3)},  // short: the note is empty
      {"1004", "丁", "x", "beyond the columns"},
      {},
  };
  for (const Fields& fields : given) table.Append(fields);
  struct Expected {
    std::string qq, name, note;
  };
  const Expected expected[] = {
      {"1001", "甲", "每天来收菜"},
      {"", "", ""},
      {"1003", std::string("a\0b", 3), ""},
      {"1004", "丁", "x"},
      {"", "", ""},
  };
  ASSERT_EQ(table.RecordCount(), 5);
  for (int record = 1; record <= 5; ++record) {
    const Expected& e = expected[record - 1];
    ASSERT_TRUE(table.GoTo(record));
    EXPECT_EQ(table.Field("qq"), e.qq) << record;
    EXPECT_EQ(table.Field("name"), e.name) << record;
    EXPECT_EQ(table.Field("note"), e.note) << record;
  }
}

// A table put after another keeps its fields whole and follows its last
// record; a table of other columns is refused and changes nothing.
TEST(RecordRowsTest, RecordsOfATableOfTheSameColumnsFollowTheLast) {
  // AppendRecords accepts another table only if its columns match. One with no records adds
  // nothing but still returns true, while {"qq", "note"} is refused and front keeps its four
  // records.
  RecordRows front({"qq", "name"}, {{"1001", "甲"}, {"1002", ""}});
  const RecordRows back({"qq", "name"}, {{"", "丙"}, {"1004", "丁"}});
  const RecordRows empty({"qq", "name"});
  const RecordRows other({"qq", "note"}, {{"9", "x"}});
  EXPECT_TRUE(front.AppendRecords(back));
  EXPECT_TRUE(front.AppendRecords(empty));
  EXPECT_FALSE(front.AppendRecords(other));
  const std::vector<std::vector<std::string>> expected = {
      {"1001", "甲"}, {"1002", ""}, {"", "丙"}, {"1004", "丁"}};
  ASSERT_EQ(front.RecordCount(), 4);
  for (int record = 1; record <= 4; ++record) {
    ASSERT_TRUE(front.GoTo(record));
    EXPECT_EQ(front.Field("qq"), expected[record - 1][0]) << record;
    EXPECT_EQ(front.Field("name"), expected[record - 1][1]) << record;
  }
}

TEST(RecordRowsTest, AnEmptyTableHasNoRecordToGoTo) {
  // A default-constructed table has no columns and no records, so GoTo(1) fails and fields read
  // empty.
  RecordRows table;
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_FALSE(table.GoTo(1));
  EXPECT_EQ(table.Field("qq"), "");
}

// Selector 11 returns the folder the callback gives with trailing separators removed, '/' or '\\',
// however many. "C:\\cache\\\\" loses both backslashes.
TEST(SpecialFolderTest, SelectorElevenIsTheScratchFolderWithoutTrailingSeparator) {
  struct Case {
    std::string folder, given;
  };
  const Case cases[] = {
      {"/home/u/.cache/vel", "/home/u/.cache/vel"},
      {"/home/u/.cache/vel/", "/home/u/.cache/vel"},
      {"C:\\cache\\\\", "C:\\cache"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpecialFolder(11, [&] { return c.folder; }), c.given) << c.folder;
  }
}

// Any selector but 11 returns "" without calling the callback, so asked stays at 0 across all
// seven selectors.
TEST(SpecialFolderTest, OtherSelectorsNameNoFolder) {
  int asked = 0;
  for (int selector : {-1, 0, 5, 10, 12, 26, 0x7FFFFFFF}) {
    EXPECT_EQ(SpecialFolder(selector, [&] { return ++asked, std::string("/x"); }), "");
  }
  EXPECT_EQ(asked, 0);
}

// Counts the changes it is told of, as a toolkit would show them.
class CountingControl : public StoredControl<Button> {
 public:
  using StoredControl<Button>::StoredControl;
  // Incremented by the hooks below, once for each change the base reports.
  int geometry = 0, visibility = 0, text = 0;

 private:
  // StoredControl calls these after storing a new value. A toolkit subclass would push the value
  // to its widget here.
  void GeometryChanged() override { ++geometry; }
  void VisibilityChanged() override { ++visibility; }
  void TextChanged() override { ++text; }
};

// The text starts from the third constructor argument ("起始"), not from the design's caption. Def()
// keeps the caption unchanged after SetText. Each setter fires its own hook exactly once.
TEST(StoredControlTest, StartsAsDesignedAndReadsBackWhatWasSet) {
  ControlDef def;
  def.name = "按钮_跳转";
  def.kind = ControlKind::Button;
  def.rect = {1, 2, 3, 4};
  def.visible = false;
  def.caption = "跳转";
  CountingControl control(def, {3, 9}, "起始");
  EXPECT_EQ(control.Kind(), ControlKind::Button);
  EXPECT_EQ(control.Name(), "按钮_跳转");
  EXPECT_EQ(control.Ref(), (ControlRef{3, 9}));
  EXPECT_EQ(control.Geometry(), (Rect{1, 2, 3, 4}));
  EXPECT_FALSE(control.Visible());
  EXPECT_EQ(control.Text(), "起始");
  control.SetGeometry({5, 6, 7, 8});
  control.SetVisible(true);
  control.SetText("去");
  EXPECT_EQ(control.Geometry(), (Rect{5, 6, 7, 8}));
  EXPECT_TRUE(control.Visible());
  EXPECT_EQ(control.Text(), "去");
  EXPECT_EQ(control.Def().caption, "跳转");
  EXPECT_EQ(control.geometry, 1);
  EXPECT_EQ(control.visibility, 1);
  EXPECT_EQ(control.text, 1);
}

}  // namespace
}  // namespace vel::shared
