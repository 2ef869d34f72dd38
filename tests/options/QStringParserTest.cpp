// Field splitting of profile values: separators, quoting and the trailing empty field.
#include "conversion/QStringParser.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Fields(const CQStringParser& p, bool strip = false) {
  std::vector<std::string> out;
  for (int i = 1; i <= p.GetCount(); ++i) out.push_back(p.GetField(i, strip).ToStdString());
  return out;
}

TEST(QStringParser, SplitsFields) {
  struct Case {
    const char* text;
    char sep, quote;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"a,b", ',', '"', {"a", "b"}},
      {"a,b,", ',', '"', {"a", "b", ""}},
      {"", ',', '"', {""}},
      {"a", ',', '"', {"a"}},
      {",", ',', '"', {"", ""}},
      {"a,,b", ',', '"', {"a", "", "b"}},
      {"readonly,Auto,320x240 ", ',', '"', {"readonly", "Auto", "320x240 "}},
      // A quoted field keeps its separators and its quotes.
      {"\"a,b\",c", ',', '"', {"\"a,b\"", "c"}},
      // After the closing quote, characters up to the next separator belong to the field.
      {"\"a,b\"x,c", ',', '"', {"\"a,b\"x", "c"}},
      {"\"a,b\",", ',', '"', {"\"a,b\"", ""}},
      // An unclosed quote runs to the end.
      {"\"a,b", ',', '"', {"\"a,b"}},
      // A rest without separator is taken whole, quotes and all.
      {"x,\"y\"", ',', '"', {"x", "\"y\""}},
      // A quote that does not start the field is an ordinary character.
      {"a\"b,c\"", ',', '"', {"a\"b", "c\""}},
      // Without a quote character quotes do not protect separators.
      {"\"a,b\"", ',', 0, {"\"a", "b\""}},
      // Separator 0: the whole text is the one field.
      {"a,b,c", 0, '"', {"a,b,c"}},
      {"x|readonly", '|', 0, {"x", "readonly"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CQStringParser p(c.text, c.sep, c.quote);
    EXPECT_EQ(p.GetCount(), int(c.fields.size()));
    EXPECT_EQ(Fields(p), c.fields);
    EXPECT_EQ(p.GetField(0), c.text);
    EXPECT_EQ(p.GetOriginalString(), c.text);
  }
}

TEST(QStringParser, StripAndOutOfRange) {
  CQStringParser p("\"Hello, World\",\"x\"y", ',', '"');
  EXPECT_EQ(Fields(p, true), (std::vector<std::string>{"Hello, World", "xy"}));
  EXPECT_EQ(p.GetField(1, false), "\"Hello, World\"");
  EXPECT_EQ(p.GetField(3), "ERROR: Array index out of range.");
  EXPECT_EQ(p.GetField(-1), "ERROR: Array index out of range.");

  p.ResetOriginalString("a,b,c", ',', '"');
  EXPECT_EQ(p.GetCount(), 3);
  EXPECT_EQ(p.GetField(3), "c");
}

TEST(QStringParser, EditingAndSearch) {
  CQStringParser p("one,Two,three", ',', '"');
  EXPECT_EQ(p.Find("WO"), 2);
  EXPECT_EQ(p.Find("WO", true), 0);
  EXPECT_EQ(p.FindExact("two"), 2);
  EXPECT_EQ(p.FindExact("tw"), 0);
  EXPECT_TRUE(p.SetField(1, "1"));
  EXPECT_TRUE(p.InsertField(2, "x"));
  EXPECT_TRUE(p.DeleteField(4));
  p.AddField("end");
  EXPECT_FALSE(p.DeleteField(9));
  EXPECT_EQ(p.GetOriginalString(), "one,Two,three");  // unchanged until rebuilt
  EXPECT_EQ(p.RebuildOriginalString(), "1,x,Two,end");
  EXPECT_EQ(p.GetOriginalString(), "1,x,Two,end");
}

}  // namespace
