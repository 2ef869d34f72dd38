// Our stand-in for the closed code-page library: 8-bit text to UTF-16 units. It needs
// no toolkit, so the media library can use it without linking wxWidgets.
#pragma once

#include <cstdint>

namespace platform {

// Code page 0 (the system's 8-bit encoding) is UTF-8 here, like 65001.
inline constexpr unsigned kCodePageSystem = 0;
inline constexpr unsigned kCodePageUtf8 = 65001;

// Converts `byteLength` bytes of `text` (-1: up to and including its terminating zero)
// in `codePage` to UTF-16 in `out`, which holds `capacity` units. A zero byte in the
// input converts to a zero unit, so passing the terminator gives the text's units
// with their terminator. At most `capacity` - 1 units are written: a text that does
// not fit is cut before the first character that does not fit, whole characters only
// (never half a surrogate pair), and a zero unit ends it, so the caller's last unit
// stays free for a second zero. Malformed UTF-8 bytes become U+FFFD.
// Returns the number of units written; 0 for an unknown code page, no room or no text.
// Safe to call from any thread.
int MultiByteToWideChar(unsigned codePage, unsigned flags, const char* text, int byteLength, uint16_t* out,
                        int capacity);

}  // namespace platform
