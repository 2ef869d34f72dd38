/*
 * Text helpers for media settings: time formatting, frame size parsing and date or duration
 * parsing into microseconds. parse_date uses small_strptime, which reads each field through
 * date_get_num, and mktimegm for UTC times. ToTime and ToTimeEx each return a static buffer that
 * the next call of the same function overwrites.
 */
#include "foundation/Utils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct FrameAbbreviation {
  const char* abv;
  int width;
  int height;
};

// In lookup order.
const FrameAbbreviation frame_abvs[] = {
    {"ntsc", 720, 480}, {"pal", 720, 576},  {"qntsc", 352, 240},     {"qpal", 352, 288},
    {"sntsc", 640, 480}, {"spal", 768, 576}, {"film", 352, 240},      {"ntsc-film", 352, 240},
    {"sqcif", 128, 96},  {"qcif", 176, 144}, {"cif", 352, 288},       {"4cif", 704, 576},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* FormatTime(char* buffer, size_t size, int seconds) {
  // Hours are not wrapped: 3725 gives "01:02:05", 90000 gives "25:00:00".
  std::snprintf(buffer, size, "%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60,
                seconds % 60);
  return buffer;
}

}  // namespace

const char* Utils::ToTime(int64_t microseconds) {
  static char buffer[32];
  // Sub-second parts are dropped by the integer division.
  return FormatTime(buffer, sizeof(buffer), static_cast<int>(microseconds / 1000000));
}

const char* Utils::ToTimeEx(int seconds) {
  static char buffer[32];
  return FormatTime(buffer, sizeof(buffer), seconds);
}

int Utils::parse_image_size(int* width, int* height, const char* text) {
  if (!text) return -1;
  long w = 0;
  long h = 0;
  bool found = false;
  // Names match exactly and case-sensitively; the first entry wins.
  for (const FrameAbbreviation& f : frame_abvs) {
    if (std::strcmp(f.abv, text) == 0) {
      w = f.width;
      h = f.height;
      found = true;
      break;
    }
  }
  if (!found) {
    char* p = nullptr;
    w = std::strtol(text, &p, 10);
    // "640x480" reads 640, skips 'x', reads 480; a missing number reads as 0 and is rejected
    // below.
    if (*p) ++p;  // the separator, whatever it is
    h = std::strtol(p, &p, 10);
  }
  if (w <= 0 || h <= 0) return -1;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return 0;
}

int Utils::parse_image_size(int* width, int* height, const wxString& text) {
  return parse_image_size(width, height, text.utf8_str().data());
}

int Utils::date_get_num(const char** position, int min, int max, int digits) {
  const char* p = *position;
  int value = 0;
  int read = 0;
  // At most `digits` digits are read: "123" with 2 digits yields 12 and leaves the pointer at "3".
  while (read < digits && IsDigit(*p)) {
    value = value * 10 + (*p - '0');
    ++p;
    ++read;
  }
  // On failure the position is left unchanged.
  if (read == 0 || value < min || value > max) return -1;
  *position = p;
  return value;
}

const char* Utils::small_strptime(const char* text, const char* format, struct tm* fields) {
  const char* p = text;
  for (const char* f = format; *f; ++f) {
    if (*f != '%') {
      // Any character outside a conversion must match the text exactly.
      if (*p != *f) return nullptr;
      ++p;
      continue;
    }
    ++f;
    int value = 0;
    switch (*f) {
      case 'H':
        if ((value = date_get_num(&p, 0, 23, 2)) < 0) return nullptr;
        fields->tm_hour = value;
        break;
      case 'M':
        if ((value = date_get_num(&p, 0, 59, 2)) < 0) return nullptr;
        fields->tm_min = value;
        break;
      case 'S':
        if ((value = date_get_num(&p, 0, 59, 2)) < 0) return nullptr;
        fields->tm_sec = value;
        break;
      case 'Y':
        if ((value = date_get_num(&p, 0, 9999, 4)) < 0) return nullptr;
        fields->tm_year = value - 1900;
        break;
      case 'm':
        if ((value = date_get_num(&p, 1, 12, 2)) < 0) return nullptr;
        fields->tm_mon = value - 1;
        break;
      case 'd':
        if ((value = date_get_num(&p, 1, 31, 2)) < 0) return nullptr;
        fields->tm_mday = value;
        break;
      case '%':
        if (*p != '%') return nullptr;
        ++p;
        break;
      default:
        return nullptr;
    }
  }
  // Returns where parsing stopped; text after the format is not checked.
  return p;
}

time_t Utils::mktimegm(const struct tm* fields) {
  int64_t y = fields->tm_year + 1900;
  int64_t m = fields->tm_mon + 1;
  const int64_t d = fields->tm_mday;
  if (m < 3) {  // January and February count as months 13 and 14 of the year before
    m += 12;
    --y;
  }
  // Days since 1970-01-01 with March as first month: 1970-01-01 gives y=1969, m=13, d=1 and
  // 718685+492-19+4+306+1-719469 = 0.
  const int64_t days = 365 * y + y / 4 - y / 100 + y / 400 + (153 * m - 457) / 5 + d - 719469;
  return static_cast<time_t>(days * 86400 + 3600 * fields->tm_hour + 60 * fields->tm_min +
                             fields->tm_sec);
}

int64_t Utils::parse_date(const char* text, bool duration) {
  if (!text) text = "";
  const time_t now = std::time(nullptr);
  struct tm fields;
  std::memset(&fields, 0, sizeof(fields));
  const char* p = text;
  const char* q = nullptr;
  bool negative = false;
  int64_t t = 0;

  if (duration) {
    if (*p == '-') {
      negative = true;
      ++p;
    }
    int64_t seconds = 0;
    // "01:02:03" gives 3723 seconds; otherwise a plain number of seconds is read.
    q = small_strptime(p, "%H:%M:%S", &fields);
    if (q) {
      seconds = fields.tm_hour * 3600 + fields.tm_min * 60 + fields.tm_sec;
    } else {
      char* end = nullptr;
      seconds = std::strtol(p, &end, 10);
      q = end;
    }
    t = seconds * 1000000;
  } else {
    const size_t length = std::strlen(text);
    const char last = length > 0 ? text[length - 1] : '\0';
    // A trailing 'z' or 'Z' anywhere in the text makes the time UTC.
    const bool utc = last == 'z' || last == 'Z';
    q = small_strptime(p, "%Y-%m-%d", &fields);
    if (!q) q = small_strptime(p, "%Y%m%d", &fields);
    if (q) {
      p = q;
    } else {
      struct tm today;
      if (utc) gmtime_r(&now, &today);
      else localtime_r(&now, &today);
      // Without a date the time applies to today, starting from midnight.
      fields = today;
      fields.tm_hour = fields.tm_min = fields.tm_sec = 0;
    }
    if (*p == 'T' || *p == 't' || *p == ' ') ++p;
    q = small_strptime(p, "%H:%M:%S", &fields);
    if (!q) q = small_strptime(p, "%H%M%S", &fields);
    // Text without a readable time gives the current time.
    if (!q) return static_cast<int64_t>(now) * 1000000;
    // -1 lets mktime work out daylight saving for the local date.
    fields.tm_isdst = -1;
    t = static_cast<int64_t>(utc ? mktimegm(&fields) : std::mktime(&fields)) * 1000000;
  }

  // Up to six fraction digits are added as microseconds: ".5" adds 500000.
  if (*q == '.') {
    ++q;
    int64_t weight = 100000;
    while (weight >= 1 && IsDigit(*q)) {
      t += weight * (*q - '0');
      weight /= 10;
      ++q;
    }
  }
  return negative ? -t : t;
}

int64_t Utils::parse_date(const wxString& text, bool duration) {
  return parse_date(text.utf8_str().data(), duration);
}
