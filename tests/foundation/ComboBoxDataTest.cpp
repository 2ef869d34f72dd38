// The choice records of the in-place combo editors.
#include <gtest/gtest.h>

#include "foundation/ComboBoxData.h"

namespace {

// An empty record yields no names and a null lookup; appended items keep insertion order, and a
// repeated name adds a second item instead of replacing the first.
TEST(ComboBoxData, NamesValuesAndLookups) {
  wxComboBoxData empty;
  EXPECT_EQ(empty.GetNameArray().GetCount(), 0u);
  EXPECT_EQ(empty.FindItemByName("x"), nullptr);

  wxComboBoxData list;
  list.AppendItemData("Auto", "auto", 0, 16);
  list.AppendItemData("640x480", "640x480", 0, 16);
  list.AppendItemData("Auto", "second", 0, 16);  // duplicate names both stay
  list.AppendItemData("Custom (...)", "", 0, 64);
  // The numeric overload stores 1500 as the value text "1500", with extra 7, data 1 and flags 2;
  // the four-argument string form leaves extra at 0, as checked below.
  list.AppendItemData("Number", 1500, 7, 1, 2);

  const wxArrayString names = list.GetNameArray();
  ASSERT_EQ(names.GetCount(), 5u);
  EXPECT_EQ(names[0], "Auto");
  EXPECT_EQ(names[2], "Auto");
  EXPECT_EQ(names[3], "Custom (...)");
  const wxArrayString values = list.GetValueArray();
  EXPECT_EQ(values[2], "second");
  EXPECT_EQ(values[4], "1500");

  // Name lookup returns the first match in insertion order, so "Auto" finds item 0 with value
  // "auto", not item 2.
  wxEditComboBoxItemData* first = list.FindItemByName("Auto");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetValue(), "auto");
  EXPECT_EQ(list.FindItemByValue("second"), list.m_arrItems[2]);
  EXPECT_EQ(list.FindItemByValue("SECOND"), nullptr);  // exact match only
  EXPECT_EQ(list.m_arrItems[3]->m_lFlags, 64);
  EXPECT_EQ(list.m_arrItems[0]->m_lExtra, 0);
  EXPECT_EQ(list.m_arrItems[4]->m_lExtra, 7);
  EXPECT_EQ(list.m_arrItems[4]->m_lData, 1);
  EXPECT_EQ(list.m_arrItems[4]->m_lFlags, 2);

  // The pointer from the lookup is the stored item itself, so changing its value shows in a value
  // array built afterwards.
  EXPECT_TRUE(first->SetValue("changed"));
  EXPECT_EQ(list.GetValueArray()[0], "changed");
}

TEST(ComboBoxData, TimeTexts) {
  struct Case {
    const char* text;
    long seconds;
  } cases[] = {
      {"1:02:03", 3723}, {"00:00:00", 0}, {"::", 0},      {"-1:00:00", -3600},
      {"+1:00:01", 3601}, {"10:0:0", 36000}, {"1:02", -1}, {"1:x:03", -1},
      {"1:2:3:4", -1},   {"", -1},          {"1:02:03 ", -1}, {"1:-:3", 3603},
  };
  // Fields are hours, minutes and seconds: 1:02:03 gives 3600+120+3=3723; a sign on the hours
  // applies to the total, an empty or "-" field counts as 0, and a wrong field count, a letter or
  // a trailing blank gives -1.
  for (const Case& c : cases)
    EXPECT_EQ(wxEditComboBoxItemData::TimeToLong(c.text), c.seconds) << c.text;
  EXPECT_EQ(wxEditComboBoxItemData::LongToTime(3723), "01:02:03");
  // Hours are padded to two digits and do not wrap at 24, so 90000 seconds is 25 hours.
  EXPECT_EQ(wxEditComboBoxItemData::LongToTime(90000), "25:00:00");
}

}  // namespace
