/*
 * Parses one title set's IFO file into per-chain cell lists plus the picture size, aspect code and
 * audio formats. Before libdvdread is involved, every IFO or BUP file it might pick for this title
 * set has its raw chain table checked for bounds, and any failure rejects the parse. The file is
 * then read through libdvdread with its logging silenced, and each cell is checked for sector
 * order and a valid playing time. Only after all of that succeeds are the TarvelPgc views built
 * over cells_ and published through info_; on any failure Clear leaves everything empty.
 */
#include "platform/TarvelIfo.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>

#include "platform/TarvelNav.h"

namespace {

constexpr int kSectorBytes = 2048;
constexpr int64_t kChainTableSectorAt = 0xCC;  // VTSI_MAT: sector of VTS_PGCIT
constexpr int64_t kChainTableHeader = 8;       // count (2), reserved (2), last byte (4)
constexpr int64_t kChainPointerSize = 8;       // one search pointer per chain
constexpr int64_t kChainSize = 236;            // fixed part of a program chain

uint32_t Be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// A negative offset is refused, and a short read counts as a failure just like an error.
bool ReadAt(int fd, int64_t at, unsigned char* buf, int64_t n) {
  return at >= 0 && pread(fd, buf, static_cast<size_t>(n), at) == n;
}

// The chain table's bounds in one IFO or BUP file; true also when the file cannot be
// read (libdvdread cannot read it either).
bool FileChainTableSound(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  struct stat st;
  bool sound = false;
  unsigned char b[kChainTableHeader];
  if (fstat(fd, &st) == 0 && ReadAt(fd, kChainTableSectorAt, b, 4)) {
    const int64_t size = st.st_size;
    // The sector number is turned into a byte offset; for example, sector 3 puts the table at byte
    // 6144.
    const int64_t table = int64_t(Be32(b)) * kSectorBytes;
    if (table > 0 && table + kChainTableHeader <= size && ReadAt(fd, table, b, kChainTableHeader)) {
      const int64_t count = (int64_t(b[0]) << 8) | b[1];
      // The header stores the table's last byte, so adding one gives its size; for example, 0x1FF
      // gives 512.
      const int64_t end = int64_t(Be32(b + 4)) + 1;  // the table's size in bytes
      const int64_t pointers = count * kChainPointerSize;
      // The list of search pointers has to fit both inside the size the table declares and inside
      // the file itself.
      sound = pointers + kChainTableHeader <= end && table + kChainTableHeader + pointers <= size;
      std::vector<unsigned char> list(static_cast<size_t>(pointers));
      if (sound && pointers > 0) sound = ReadAt(fd, table + kChainTableHeader, list.data(), pointers);
      // The second word of each pointer is read as an offset within the table, and the chain's
      // fixed part has to end inside the declared table size.
      for (int64_t i = 0; sound && i < count; ++i)
        sound = int64_t(Be32(&list[static_cast<size_t>(i * kChainPointerSize + 4)])) + kChainSize <= end;
    }
  }
  close(fd);
  return sound;
}

// Every file that libdvdread may take for `name` when it opens the folder `dir`: it
// searches the folder (and its parent when the folder is VIDEO_TS) and their VIDEO_TS
// subfolders, ignoring case.
std::vector<std::string> LibraryCandidates(const std::string& dir, const std::string& name) {
  std::vector<std::string> roots{dir};
  // The suffix is 9 characters long. For example, "/mnt/dvd/VIDEO_TS" also searches "/mnt/dvd",
  // while "/video_ts" alone falls back to "/".
  if (dir.size() >= 9 && strcasecmp(dir.c_str() + dir.size() - 9, "/video_ts") == 0)
    roots.push_back(dir.size() == 9 ? "/" : dir.substr(0, dir.size() - 9));
  std::vector<std::string> folders;
  for (const std::string& r : roots)
    for (const char* sub : {"", "/VIDEO_TS", "/video_ts"}) folders.push_back(r + sub);
  std::vector<std::string> found;
  for (const std::string& f : folders) {
    DIR* d = opendir(f.c_str());
    if (!d) continue;
    while (const dirent* e = readdir(d))
      if (strcasecmp(e->d_name, name.c_str()) == 0) found.push_back(f + "/" + e->d_name);
    closedir(d);
  }
  return found;
}

// Drops every libdvdread log message, so a failed open only shows up as Parse returning false.
void SilentLog(void*, dvd_logger_level_t, const char*, va_list) {}

// The VTS number of a "VTS_nn_0.IFO" file name (any case), or 0.
int TitleSetNumber(const std::string& fileName) {
  // The name is 12 characters: "VTS_", two digits, then "_0.IFO". For example, "vts_03_0.ifo"
  // gives 3; "VTS_00_0.IFO" gives 0, which Parse rejects.
  if (fileName.size() != 12 || strncasecmp(fileName.c_str(), "VTS_", 4) != 0 ||
      strcasecmp(fileName.c_str() + 6, "_0.IFO") != 0)
    return 0;
  const char a = fileName[4], b = fileName[5];
  if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

void TarvelIfo::Clear() {
  parsed_ = false;
  width_ = height_ = ratio_ = 0;
  pal_ = false;
  audio_.clear();
  cells_.clear();
  pgcs_.clear();
  info_ = TarvelIfoInfo{0, nullptr};
}

bool TarvelIfo::Parse(const std::string& ifoPath) {
  Clear();
  const size_t slash = ifoPath.find_last_of('/');
  // With no slash the directory is ".", and with a file at the root it is "/".
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : ifoPath.substr(0, slash));
  const std::string name = slash == std::string::npos ? ifoPath : ifoPath.substr(slash + 1);
  const int vts = TitleSetNumber(name);
  if (vts <= 0) return false;
  // The stem keeps its dot, so adding "IFO" or "BUP" gives the complete file name.
  const std::string stem = name.substr(0, 9);  // "VTS_nn_0."
  for (const char* ext : {"IFO", "BUP"})
    for (const std::string& f : LibraryCandidates(dir, stem + ext))
      if (!FileChainTableSound(f)) return false;

  static const dvd_logger_cb kSilent = {SilentLog};
  dvd_reader_t* dvd = DVDOpen2(nullptr, &kSilent, dir.c_str());
  if (!dvd) return false;
  ifo_handle_t* ifo = ifoOpen(dvd, vts);
  bool ok = ifo && ifo->vtsi_mat && ifo->vts_pgcit;
  if (ok) {
    const vtsi_mat_t& mat = *ifo->vtsi_mat;
    const video_attr_t& v = mat.vts_video_attr;
    pal_ = v.video_format == 1;
    static const int kWidths[4] = {720, 704, 352, 352};
    // picture_size is masked to 0..3 before indexing the table. Code 3 also halves the height, so
    // a PAL title gives 352x288.
    width_ = kWidths[v.picture_size & 3];
    height_ = pal_ ? 576 : 480;
    if (v.picture_size == 3) height_ /= 2;
    ratio_ = v.display_aspect_ratio == 0 ? 1 : v.display_aspect_ratio == 3 ? 2 : 0;
    // At most 8 audio streams are kept, however many the IFO declares.
    const int streams = mat.nr_of_vts_audio_streams < 8 ? mat.nr_of_vts_audio_streams : 8;
    for (int i = 0; i < streams; ++i) audio_.push_back(Audio{mat.vts_audio_attr[i].audio_format});

    const pgcit_t& table = *ifo->vts_pgcit;
    // There is one cell list per chain search pointer, and none at all when the pointer table is
    // null.
    cells_.resize(table.pgci_srp ? table.nr_of_pgci_srp : 0);
    for (size_t i = 0; ok && i < cells_.size(); ++i) {
      const pgc_t* pgc = table.pgci_srp[i].pgc;
      // A chain without cells keeps an empty list, so chain indices stay the same as in the IFO.
      if (!pgc || !pgc->cell_playback) continue;  // a chain without cells
      for (int j = 0; ok && j < pgc->nr_of_cells; ++j) {
        const cell_playback_t& c = pgc->cell_playback[j];
        TarvelCell cell{};
        // A cell whose sectors are reversed, whose last sector does not fit in an int, or whose
        // playing time is not valid BCD sets ok to false. The bad cell is still pushed, but the
        // loops stop and Clear discards it.
        ok = c.first_sector <= c.last_sector && c.last_sector <= uint32_t(INT_MAX) &&
             TarvelTimeSeconds(reinterpret_cast<const uint8_t*>(&c.playback_time), cell.duration);
        cell.first_sector = static_cast<int>(c.first_sector);
        cell.last_sector = static_cast<int>(c.last_sector);
        cells_[i].push_back(cell);
      }
    }
  }
  // Both handles are closed before the result is checked, so the failure path releases them as
  // well.
  if (ifo) ifoClose(ifo);
  DVDClose(dvd);
  if (!ok) {
    Clear();
    return false;
  }
  // pgcs_ keeps pointers into the cells_ vectors. It is built only once cells_ can no longer grow,
  // so those pointers stay valid until the next Clear.
  for (std::vector<TarvelCell>& c : cells_)
    pgcs_.push_back(TarvelPgc{0, static_cast<int>(c.size()), c.empty() ? nullptr : c.data()});
  info_ = TarvelIfoInfo{static_cast<int>(pgcs_.size()), pgcs_.empty() ? nullptr : pgcs_.data()};
  parsed_ = true;
  return true;
}
