// The navigation pack at the start of every VOBU of a DVD title: where the VOBU lies
// and where it sits on its cell's timeline. Private to libTarvel.
#pragma once

#include <cstdint>

struct TarvelNav {
  int64_t sector = 0;        // the pack's sector in the title's VOB space
  int64_t startPts = 0;      // presentation time of the VOBU's first picture, 90 kHz
  double cellElapsed = 0.0;  // seconds from the start of the cell to the VOBU
};

// A DVD playing time (BCD hours, minutes, seconds; two rate bits and BCD frames) in
// seconds. False when a digit is not decimal or a field is out of range.
bool TarvelTimeSeconds(const uint8_t time[4], double& seconds);

// The pack in a whole raw sector; false when the sector holds no navigation pack.
bool ParseNavSector(const uint8_t* sector, TarvelNav& nav);

// The pack as FFmpeg's demuxer hands it out (a "dvd_nav_packet": the PCI substream
// byte and data, then the DSI substream byte and data).
bool ParseNavPacket(const uint8_t* data, int size, TarvelNav& nav);
