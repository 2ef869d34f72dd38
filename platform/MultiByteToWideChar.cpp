#include "platform/MultiByteToWideChar.h"

#include <cstring>

namespace platform {

namespace {

// Decodes one UTF-8 character at `p` (of `n` bytes left); sets `used` to the bytes it
// takes. Malformed or truncated sequences give U+FFFD for one byte.
uint32_t DecodeUtf8(const unsigned char* p, int n, int& used) {
  const unsigned char c = p[0];
  used = 1;
  int len = 0;
  uint32_t cp = 0, min = 0;
  if (c < 0x80) return c;
  if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, min = 0x80;
  else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, min = 0x800;
  else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, min = 0x10000;
  else return 0xFFFD;
  if (len > n) return 0xFFFD;
  for (int i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0xFFFD;
    cp = cp << 6 | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  used = len;
  return cp;
}

}  // namespace

int MultiByteToWideChar(unsigned codePage, unsigned /*flags*/, const char* text, int byteLength, uint16_t* out,
                        int capacity) {
  if ((codePage != kCodePageSystem && codePage != kCodePageUtf8) || !text || !out || capacity < 2) return 0;
  const int n = byteLength < 0 ? static_cast<int>(std::strlen(text)) + 1 : byteLength;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const int room = capacity - 1;  // the last unit stays free
  int written = 0, i = 0;
  while (i < n) {
    int used = 0;
    const uint32_t cp = DecodeUtf8(p + i, n - i, used);
    const int units = cp >= 0x10000 ? 2 : 1;
    // Keep one unit for the terminator unless this character is the terminator.
    const int needed = cp == 0 ? 1 : units + 1;
    if (written + needed > room) {
      out[written++] = 0;
      return written;
    }
    if (cp >= 0x10000) {
      out[written++] = static_cast<uint16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out[written++] = static_cast<uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out[written++] = static_cast<uint16_t>(cp);
    }
    i += used;
  }
  return written;
}

}  // namespace platform
