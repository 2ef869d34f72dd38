/*
 * Presents a title set's VOB files as one continuous byte space, where starts_ holds each file's
 * offset in that space. ReadAt maps an offset to its file and reads across file boundaries;
 * ReadSector uses it for direct reads without touching pos_. avio() wraps ReadPacket and SeekTo,
 * which move pos_ and treat end_ (lowered by SetEnd) as the end of the data.
 */
#include "platform/TarvelVobReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace {
constexpr int kAvioBufferBytes = 32 * 1024;
}

TarvelVobReader::~TarvelVobReader() { Close(); }

bool TarvelVobReader::Open(const std::vector<std::string>& names) {
  // Opening again closes the previous files first and resets end_ to the new total size.
  Close();
  for (const std::string& name : names) {
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    // A file that cannot be opened, or is not a regular file, fails the whole open and closes the
    // files already opened.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      if (fd >= 0) close(fd);
      Close();
      return false;
    }
    fds_.push_back(fd);
    starts_.push_back(size_);
    size_ += st.st_size;
  }
  end_ = size_;
  return true;
}

void TarvelVobReader::Close() {
  if (avio_) {
    // avio_context_free does not free the buffer, so the current buffer is released first.
    av_freep(&avio_->buffer);
    avio_context_free(&avio_);
  }
  for (int fd : fds_) close(fd);
  fds_.clear();
  starts_.clear();
  size_ = end_ = pos_ = 0;
}

int64_t TarvelVobReader::ReadAt(int64_t at, uint8_t* buf, int64_t n) const {
  int64_t done = 0;
  while (done < n && at < size_) {
    // upper_bound finds the first file starting after at, and one less is the file holding at. For
    // example, with starts {0, 1073741824}, offset 1073741824 maps to index 1. Empty files share a
    // start, so they are skipped.
    const size_t i = static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), at) - starts_.begin()) - 1;
    const int64_t fileEnd = i + 1 < starts_.size() ? starts_[i + 1] : size_;
    // A single pread never crosses a file's end; the loop carries on into the next file.
    const int64_t want = std::min(n - done, fileEnd - at);
    const ssize_t got = pread(fds_[i], buf + done, static_cast<size_t>(want), at - starts_[i]);
    if (got <= 0) break;  // a file that shrank while open
    done += got;
    at += got;
  }
  return done;
}

bool TarvelVobReader::ReadSector(int64_t sector, uint8_t* buf) const {
  if (sector < 0 || sector >= sectors()) return false;
  return ReadAt(sector * kSectorBytes, buf, kSectorBytes) == kSectorBytes;
}

int TarvelVobReader::ReadPacket(void* opaque, uint8_t* buf, int size) {
  auto* self = static_cast<TarvelVobReader*>(opaque);
  const int64_t want = std::min<int64_t>(size, self->end_ - self->pos_);
  // A read at or past end_ reports end of file instead of a zero-byte read.
  if (want <= 0) return AVERROR_EOF;
  const int64_t got = self->ReadAt(self->pos_, buf, want);
  if (got <= 0) return AVERROR_EOF;
  self->pos_ += got;
  return static_cast<int>(got);
}

int64_t TarvelVobReader::SeekTo(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<TarvelVobReader*>(opaque);
  int64_t to;
  switch (whence & ~AVSEEK_FORCE) {
    // The demuxer is told the size is end_, so it only sees the clipped space.
    case AVSEEK_SIZE: return self->end_;
    case SEEK_SET: to = offset; break;
    case SEEK_CUR: to = self->pos_ + offset; break;
    case SEEK_END: to = self->end_ + offset; break;
    default: return AVERROR(EINVAL);
  }
  // Seeking past end_ is allowed; the next read then reports end of file.
  if (to < 0) return AVERROR(EINVAL);
  self->pos_ = to;
  return to;
}

AVIOContext* TarvelVobReader::avio() {
  if (!avio_) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kAvioBufferBytes));
    if (!buffer) return nullptr;
    // Write flag 0 and no write callback make the context read-only.
    avio_ = avio_alloc_context(buffer, kAvioBufferBytes, 0, this, ReadPacket, nullptr, SeekTo);
    if (!avio_) av_free(buffer);
  }
  return avio_;
}
