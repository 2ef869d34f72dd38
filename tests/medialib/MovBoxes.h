// Test helpers for the MOV-family writer: an output in memory (optionally keeping only
// the small writes, so that gigabytes of samples cost nothing) and a small box walker.
#pragma once

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/mem.h>
}

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace movtest {

// A seekable (or, with `seekable` false, a streamed) output into memory.
class MemoryOutput {
 public:
  // `keepLimit`: writes longer than this many bytes are counted but not kept (0: keep all).
  explicit MemoryOutput(bool seekable = true, int keepLimit = 0) : keepLimit_(keepLimit) {
    const int size = 32768;
    auto* buffer = static_cast<unsigned char*>(av_malloc(size));
    pb_ = avio_alloc_context(buffer, size, 1, this, nullptr, &MemoryOutput::Write,
                             seekable ? &MemoryOutput::Seek : nullptr);
    pb_->direct = keepLimit > 0;  // packets go straight to Write, unbuffered
  }
  ~MemoryOutput() {
    if (pb_) av_freep(&pb_->buffer);
    avio_context_free(&pb_);
  }
  MemoryOutput(const MemoryOutput&) = delete;
  MemoryOutput& operator=(const MemoryOutput&) = delete;

  AVIOContext* pb() { return pb_; }
  int64_t end() const { return end_; }
  // The file's bytes; parts that were not kept read as zeros.
  std::string bytes(int64_t from = 0, int64_t count = -1) const {
    if (count < 0) count = end_ - from;
    std::string out(static_cast<size_t>(count), '\0');
    for (const auto& [pos, data] : writes_) {
      const int64_t a = std::max(pos, from), b = std::min<int64_t>(pos + data.size(), from + count);
      if (a < b) std::memcpy(&out[a - from], data.data() + (a - pos), b - a);
    }
    return out;
  }

 private:
  static int Write(void* opaque, uint8_t* buf, int size) {
    auto* self = static_cast<MemoryOutput*>(opaque);
    if (self->keepLimit_ == 0 || size <= self->keepLimit_)
      self->writes_.emplace_back(self->pos_, std::string(reinterpret_cast<char*>(buf), size));
    self->pos_ += size;
    self->end_ = std::max(self->end_, self->pos_);
    return size;
  }
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<MemoryOutput*>(opaque);
    if (whence == AVSEEK_SIZE) return self->end_;
    if (whence != SEEK_SET) return -1;
    self->pos_ = offset;
    return offset;
  }

  AVIOContext* pb_ = nullptr;
  int keepLimit_;
  int64_t pos_ = 0, end_ = 0;
  std::vector<std::pair<int64_t, std::string>> writes_;
};

inline uint32_t U32(const std::string& b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline uint16_t U16(const std::string& b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
  return uint16_t(p[0] << 8 | p[1]);
}
inline uint64_t U64(const std::string& b, size_t at) { return uint64_t(U32(b, at)) << 32 | U32(b, at + 4); }

struct Box {
  std::string type;
  size_t offset = 0;  // of the box's size field in the file
  uint64_t size = 0;  // the size field (0: to the end of the file; 64-bit sizes resolved)
  size_t header = 8;
  size_t payload() const { return offset + header; }
  uint64_t end(size_t fileSize) const { return size ? offset + size : fileSize; }
};

// The boxes laid one after another from `from` to `to` (`to` 0: the end of `b`).
inline std::vector<Box> Boxes(const std::string& b, size_t from, size_t to = 0) {
  if (!to) to = b.size();
  std::vector<Box> out;
  size_t at = from;
  while (at + 8 <= to) {
    Box box;
    box.offset = at;
    box.size = U32(b, at);
    box.type = b.substr(at + 4, 4);
    if (box.size == 1) {
      box.size = U64(b, at + 8);
      box.header = 16;
    }
    out.push_back(box);
    if (box.size == 0 || box.size < box.header) break;
    at += box.size;
  }
  return out;
}

// The children of `parent`, skipping `skip` bytes after its header (full boxes: 4).
inline std::vector<Box> Children(const std::string& b, const Box& parent, size_t skip = 0) {
  return Boxes(b, parent.payload() + skip, parent.end(b.size()));
}

inline std::vector<std::string> Types(const std::vector<Box>& boxes) {
  std::vector<std::string> t;
  for (const Box& box : boxes) t.push_back(box.type);
  return t;
}

// The `nth` box of `type` among `boxes`; a box of type "none" when there is none.
inline Box Find(const std::vector<Box>& boxes, const std::string& type, int nth = 0) {
  for (const Box& box : boxes) {
    if (box.type == type && nth-- == 0) return box;
  }
  Box none;
  none.type = "none";
  return none;
}

// Follows a path of container types from the top level, e.g. "moov/trak/mdia"; a
// "trak#1" element takes the second of its type.
inline Box Path(const std::string& b, const std::string& path) {
  std::vector<Box> level = Boxes(b, 0);
  Box cur;
  cur.type = "none";
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    int nth = 0;
    const size_t hash = part.find('#');
    if (hash != std::string::npos) {
      nth = std::stoi(part.substr(hash + 1));
      part = part.substr(0, hash);
    }
    cur = Find(level, part, nth);
    if (cur.type == "none") return cur;
    level = Children(b, cur, cur.type == "meta" ? 4 : 0);
    start = slash + 1;
  }
  return cur;
}

}  // namespace movtest
