/*
 * Reads a DVD navigation pack either from a raw 2048-byte sector or from the PCI and DSI payload
 * the demuxer hands out. Both paths end in ParseNav, which takes the VOBU's sector, the start time
 * of its first picture and its elapsed time within the cell. TarvelTimeSeconds converts the BCD
 * playing times into seconds.
 */
#include "platform/TarvelNav.h"

namespace {

constexpr int kPciBytes = 980;   // substream byte + PCI
constexpr int kDsiBytes = 1018;  // substream byte + DSI
constexpr int kSectorBytes = 2048;

uint32_t Be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool Bcd(uint8_t v, int limit, int& out) {
  // For example, 0x59 gives 59, which passes a limit of 60; 0x5A fails because a nibble is above
  // 9.
  const int hi = v >> 4, lo = v & 0x0F;
  if (hi > 9 || lo > 9) return false;
  out = hi * 10 + lo;
  return out < limit;
}

// `pci` and `dsi` point at the substream bytes (0x00 and 0x01).
bool ParseNav(const uint8_t* pci, const uint8_t* dsi, TarvelNav& nav) {
  if (pci[0] != 0x00 || dsi[0] != 0x01) return false;
  double elapsed;
  // The +1 skips the substream byte, so the offsets are counted inside the DSI and PCI data.
  if (!TarvelTimeSeconds(dsi + 1 + 28, elapsed)) return false;
  nav.sector = Be32(dsi + 1 + 4);
  nav.startPts = Be32(pci + 1 + 12);
  nav.cellElapsed = elapsed;
  return true;
}

bool IsPrivateStream2(const uint8_t* p, int length) {
  return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == 0xBF && ((p[4] << 8) | p[5]) == length;
}

}  // namespace

bool TarvelTimeSeconds(const uint8_t time[4], double& seconds) {
  int h, m, s, f;
  if (!Bcd(time[0], 100, h) || !Bcd(time[1], 60, m) || !Bcd(time[2], 60, s) ||
      !Bcd(time[3] & 0x3F, 40, f))
    return false;
  // When the two rate bits are 1 the rate is 25 frames per second; any other value is taken as
  // 30000/1001. For example, 00:01:30 plus 12 frames at 25 gives 90.48 s.
  const double fps = (time[3] >> 6) == 1 ? 25.0 : 30000.0 / 1001.0;
  seconds = h * 3600.0 + m * 60.0 + s + f / fps;
  return true;
}

bool ParseNavSector(const uint8_t* sector, TarvelNav& nav) {
  // MPEG-2 pack header (14 bytes and stuffing), then the system header.
  if (sector[0] || sector[1] || sector[2] != 1 || sector[3] != 0xBA || (sector[4] & 0xC0) != 0x40)
    return false;
  // The pack header is 14 bytes, followed by as many stuffing bytes as the low 3 bits of byte 13
  // say.
  int p = 14 + (sector[13] & 7);
  if (sector[p] == 0 && sector[p + 1] == 0 && sector[p + 2] == 1 && sector[p + 3] == 0xBB)
    p += 6 + ((sector[p + 4] << 8) | sector[p + 5]);
  // Both PES packets must fit inside the sector before any of their bytes are read.
  if (p + 6 + kPciBytes + 6 + kDsiBytes > kSectorBytes) return false;
  if (!IsPrivateStream2(sector + p, kPciBytes)) return false;
  const uint8_t* dsiPes = sector + p + 6 + kPciBytes;
  if (!IsPrivateStream2(dsiPes, kDsiBytes)) return false;
  return ParseNav(sector + p + 6, dsiPes + 6, nav);
}

bool ParseNavPacket(const uint8_t* data, int size, TarvelNav& nav) {
  if (!data || size < kPciBytes + kDsiBytes) return false;
  return ParseNav(data, data + kPciBytes, nav);
}
