// Time and frame-size helpers: durations as "hh:mm:ss" texts, and the encoder option
// values for start, duration ("ss", "t") and frame size ("s") read from their texts.
// Independent of the user's locale. ToTime and ToTimeEx return static buffers and
// are for the GUI thread only; the parsers are safe on any thread.
#pragma once

#include <cstdint>
#include <ctime>

#include <wx/string.h>

class Utils {
 public:
  // "%02d:%02d:%02d" of whole seconds (microseconds / 1,000,000, truncated toward
  // zero). The text stays valid until the next call of the same function.
  static const char* ToTime(int64_t microseconds);
  static const char* ToTimeEx(int seconds);

  // A frame size: an abbreviation such as "cif" or "pal", or "<w><any one char><h>"
  // ("640x480", "640*480"). Returns 0 and writes both, or -1 and writes nothing
  // when either dimension is not positive.
  static int parse_image_size(int* width, int* height, const char* text);
  static int parse_image_size(int* width, int* height, const wxString& text);

  // With `duration` true: "[-]HH:MM:SS[.ffffff]" or "[-]seconds[.ffffff]" in
  // microseconds ("" gives 0). With `duration` false: a date and time
  // ("YYYY-MM-DD[T]HH:MM:SS[.f][Z]" or the compact forms) as microseconds since the
  // epoch, UTC with a trailing "Z", local time otherwise; the current time when
  // nothing matches.
  static int64_t parse_date(const char* text, bool duration);
  static int64_t parse_date(const wxString& text, bool duration);

  // The steps of parse_date. small_strptime matches `text` against `format`
  // (%H %M %S %Y %m %d %%) and returns the position after the match, or nullptr.
  static const char* small_strptime(const char* text, const char* format, struct tm* fields);
  // Reads up to `digits` decimal digits at *position; -1 when there are none or the
  // value lies outside [min, max], else the value (and *position moves past it).
  static int date_get_num(const char** position, int min, int max, int digits);
  // Seconds since the epoch of a UTC civil date and time.
  static time_t mktimegm(const struct tm* fields);
};
