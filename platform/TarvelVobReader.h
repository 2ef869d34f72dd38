// The VOB files of a title set read as one space of 2,048-byte sectors, for the
// library's MPEG program-stream demuxer (through an AVIOContext) and for direct
// sector reads. Private to libTarvel; one thread uses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avio.h>
}

class TarvelVobReader {
 public:
  static constexpr int kSectorBytes = 2048;

  TarvelVobReader() = default;
  ~TarvelVobReader();
  TarvelVobReader(const TarvelVobReader&) = delete;
  TarvelVobReader& operator=(const TarvelVobReader&) = delete;

  // Opens the files in order; false when one cannot be opened (none stays open).
  bool Open(const std::vector<std::string>& names);
  void Close();

  int64_t size() const { return size_; }  // bytes of all files together
  int64_t sectors() const { return size_ / kSectorBytes; }
  // Reading through avio() ends at byte `end` (clipped to the size).
  void SetEnd(int64_t end) { end_ = end < size_ ? end : size_; }
  int64_t end() const { return end_; }

  // One whole sector into `buf`, without moving the reading place; false past the end.
  bool ReadSector(int64_t sector, uint8_t* buf) const;

  // The reading place for a demuxer; owned by this object, valid until Close.
  AVIOContext* avio();

 private:
  static int ReadPacket(void* opaque, uint8_t* buf, int size);
  static int64_t SeekTo(void* opaque, int64_t offset, int whence);
  // Bytes at `at` into `buf`, across files; returns the count read.
  int64_t ReadAt(int64_t at, uint8_t* buf, int64_t n) const;

  std::vector<int> fds_;
  std::vector<int64_t> starts_;  // byte offset of each file in the space
  int64_t size_ = 0;
  int64_t end_ = 0;
  int64_t pos_ = 0;
  AVIOContext* avio_ = nullptr;
};
