// The code-page stand-in: UTF-8 to UTF-16 units with the terminator, cut to fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MultiByteToWideChar.h"

using platform::MultiByteToWideChar;

TEST(MultiByteToWideChar, ConvertsAndCutsAtCharacterBoundaries) {
  const std::string g = "\xF0\x9D\x84\x9E";  // U+1D11E, a surrogate pair
  struct Case {
    const char* name;
    std::string text;
    int capacity;
    std::vector<uint16_t> head;  // the first units written
    int units;                   // returned, with the terminator
  };
  const Case cases[] = {
      {"ascii", "vexo", 256, {'v', 'e', 'x', 'o', 0}, 5},
      {"two- and three-byte characters", "\xC3\xA9\xE2\x98\x83", 256, {0xE9, 0x2603, 0}, 3},
      {"surrogate pair", g, 256, {0xD834, 0xDD1E, 0}, 3},
      {"malformed byte", "a\xFF" "b", 256, {'a', 0xFFFD, 'b', 0}, 4},
      {"empty", "", 256, {0}, 1},
      {"long text: 254 characters and the zero", std::string(300, 'x'), 256, {'x', 'x'}, 255},
      {"a pair that does not fit is left out whole", std::string(253, 'x') + g, 256, {'x'}, 254},
      {"a pair that just fits", std::string(252, 'x') + g + "y", 256, {'x'}, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> out(c.capacity, 0xBEEF);
    const int n = MultiByteToWideChar(0, 0, c.text.c_str(), static_cast<int>(c.text.size()) + 1, out.data(),
                                      c.capacity);
    EXPECT_EQ(n, c.units);
    ASSERT_GE(n, 1);
    EXPECT_LE(n, c.capacity - 1);          // room for a second zero
    EXPECT_EQ(out[n - 1], 0);              // always ends with the terminator
    EXPECT_EQ(out[c.capacity - 1], 0xBEEF);  // the last unit is never written
    for (size_t i = 0; i < c.head.size(); ++i) EXPECT_EQ(out[i], c.head[i]) << i;
    if (n >= 2 && out[n - 2] >= 0xD800 && out[n - 2] < 0xDC00) ADD_FAILURE() << "half a surrogate pair";
  }
  uint16_t buf[8];
  EXPECT_EQ(MultiByteToWideChar(932, 0, "a", 2, buf, 8), 0);  // other code pages are not offered
  EXPECT_EQ(MultiByteToWideChar(65001, 0, "a", -1, buf, 8), 2);
}
