// Time texts, frame sizes and the start/duration values of profiles.
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>

#include "foundation/Utils.h"

namespace {

TEST(Utils, TimeTexts) {
  struct Case {
    int64_t us;
    const char* text;
  } cases[] = {
      {0, "00:00:00"},
      {999999, "00:00:00"},
      {3723000000LL, "01:02:03"},
      {3723999999LL, "01:02:03"},  // truncated, not rounded
      {90000LL * 1000000, "25:00:00"},
      {359999LL * 1000000, "99:59:59"},
  };
  // ToTime takes microseconds and drops everything below a second: 3723000000 us is 3723 s, that
  // is 1 h 2 min 3 s. Hours are not wrapped at 24.
  for (const Case& c : cases) EXPECT_STREQ(Utils::ToTime(c.us), c.text) << c.us;
  // ToTimeEx takes whole seconds, so 90000 is 25 hours.
  EXPECT_STREQ(Utils::ToTimeEx(90000), "25:00:00");
  EXPECT_STREQ(Utils::ToTimeEx(59), "00:00:59");
  EXPECT_STREQ(Utils::ToTimeEx(3600), "01:00:00");
}

TEST(Utils, FrameSizes) {
  struct Case {
    const char* text;
    int result;
    int width;
    int height;
  } cases[] = {
      {"cif", 0, 352, 288},       {"ntsc", 0, 720, 480},     {"pal", 0, 720, 576},
      {"ntsc-film", 0, 352, 240}, {"4cif", 0, 704, 576},     {"sqcif", 0, 128, 96},
      {"640x480", 0, 640, 480},   {"640*480", 0, 640, 480},  {" 320x240", 0, 320, 240},
      {"352x288 (cif)", 0, 352, 288},
      {"CIF", -1, 0, 0},  // abbreviations are case-sensitive
      {"640", -1, 0, 0},  {"-640x480", -1, 0, 0}, {"640x-480", -1, 0, 0},
      {"640x0", -1, 0, 0}, {"", -1, 0, 0},       {"Auto", -1, 0, 0},
  };
  for (const Case& c : cases) {
    // The -5 sentinel shows whether the parser wrote anything; a failed parse must leave both
    // untouched.
    int w = -5, h = -5;
    EXPECT_EQ(Utils::parse_image_size(&w, &h, c.text), c.result) << c.text;
    if (c.result == 0) {
      EXPECT_EQ(w, c.width) << c.text;
      EXPECT_EQ(h, c.height) << c.text;
    } else {
      EXPECT_EQ(w, -5) << "nothing written for " << c.text;
      EXPECT_EQ(h, -5) << "nothing written for " << c.text;
    }
  }
  int w = 0, h = 0;
  // The wxString overload parses the same abbreviations.
  EXPECT_EQ(Utils::parse_image_size(&w, &h, wxString("qcif")), 0);
  EXPECT_EQ(w, 176);
}

TEST(Utils, Durations) {
  // Durations come back in microseconds: "00:01:30.5" is 90.5 s, so 90500000; a lone number counts
  // as seconds and keeps its sign.
  struct Case {
    const char* text;
    int64_t us;
  } cases[] = {
      {"00:01:30.5", 90500000},
      {"-10", -10000000},
      {"90", 90000000},
      {"25:00:00", 25000000},  // hour out of range: the leading number is seconds
      {"1:2", 1000000},        // no seconds: only the leading number counts
      {"", 0},
      {"01:02:03", 3723000000LL},
      {"1:02:03", 3723000000LL},
      {"00:00:01.1234567", 1123456},  // fraction cut at six digits
      {"2.05", 2050000},
      {"-00:00:01.5", -1500000},
      {"Full", 0},
      {"12abc", 12000000},
      {"00:60:00", 0},  // minute out of range, leading "00" as seconds
  };
  // The true flag reads the text as a duration; false, in the tests below, reads a date and time.
  for (const Case& c : cases) EXPECT_EQ(Utils::parse_date(c.text, true), c.us) << c.text;
  EXPECT_EQ(Utils::parse_date(wxString("00:00:10"), true), 10000000);
}

TEST(Utils, DurationsIgnoreTheLocale) {
  // Whatever the user's locale, "." is the fraction mark.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The string setlocale returns may be overwritten by the next call, so it is copied before
  // switching and restored afterwards, leaving later tests in the locale they started with.
  const std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "C.UTF-8");
  EXPECT_EQ(Utils::parse_date("1.5", true), 1500000);
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Utils, DatesAndTimes) {
  EXPECT_EQ(Utils::parse_date("1970-01-01T00:00:00Z", false), 0);
  EXPECT_EQ(Utils::parse_date("2000-03-01 12:30:15Z", false), 951913815LL * 1000000);
  EXPECT_EQ(Utils::parse_date("20000301T123015.25Z", false), 951913815LL * 1000000 + 250000);
  EXPECT_EQ(Utils::parse_date("2024-02-29T23:59:59Z", false), 1709251199LL * 1000000);
  // No date: today (UTC) at that time.
  const int64_t t = Utils::parse_date("01:00:00Z", false);
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // The time of day must be exactly 3600 s, while the day itself may be up to a day plus an hour
  // from now.
  EXPECT_EQ((t / 1000000) % 86400, 3600);
  EXPECT_LE(std::llabs(t / 1000000 - now), 86400 + 3600);
  // Nothing matches: the current time.
  EXPECT_LE(std::llabs(Utils::parse_date("garbage", false) / 1000000 - now), 5);

  // tm_year counts from 1900 and tm_mon from 0; all other fields stay zero from the initializer.
  struct tm fields = {};
  fields.tm_year = 100;
  fields.tm_mon = 0;
  fields.tm_mday = 1;
  EXPECT_EQ(Utils::mktimegm(&fields), 946684800);
}

TEST(Utils, StrptimeSteps) {
  struct tm fields = {};
  // On success the returned pointer sits just past the consumed text.
  const char* end = Utils::small_strptime("2024-12-31rest", "%Y-%m-%d", &fields);
  ASSERT_NE(end, nullptr);
  EXPECT_STREQ(end, "rest");
  // 124 is 2024 - 1900, and month 11 is the twelfth because months count from 0.
  EXPECT_EQ(fields.tm_year, 124);
  EXPECT_EQ(fields.tm_mon, 11);
  EXPECT_EQ(fields.tm_mday, 31);
  EXPECT_EQ(Utils::small_strptime("2024-13-01", "%Y-%m-%d", &fields), nullptr);
  // "%%" matches a literal percent sign; an unknown directive such as %Q makes the call return
  // null.
  EXPECT_NE(Utils::small_strptime("50%", "%S%%", &fields), nullptr);
  EXPECT_EQ(Utils::small_strptime("12", "%Q", &fields), nullptr);

  const char* p = "123";
  // At most 2 digits are read, so "123" yields 12 and leaves "3"; without a digit the result is -1
  // and the pointer stays put.
  EXPECT_EQ(Utils::date_get_num(&p, 0, 99, 2), 12);
  EXPECT_STREQ(p, "3");
  p = "x";
  EXPECT_EQ(Utils::date_get_num(&p, 0, 99, 2), -1);
  EXPECT_STREQ(p, "x");
}

}  // namespace
