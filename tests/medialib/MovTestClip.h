// Test helpers for the MOV-family writer: synthetic streams and packets, a run of the
// writer into memory, a byte builder for expected boxes and a log catcher.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "MovBoxes.h"
#include "medialib/MovEnc.h"

namespace movtest {

// The streams of a file to write; owns their parameters.
class Clip {
 public:
  ~Clip() {
    for (AVCodecParameters*& p : owned_) avcodec_parameters_free(&p);
  }
  AVCodecParameters* Video(AVCodecID id, int w, int h, AVRational tb = {1, 25}, std::vector<uint8_t> extra = {}) {
    AVCodecParameters* p = New(AVMEDIA_TYPE_VIDEO, id, extra);
    p->width = w;
    p->height = h;
    streams.push_back({p, tb, 0, false});
    return p;
  }
  AVCodecParameters* Audio(AVCodecID id, int rate, int channels, int frameSize, std::vector<uint8_t> extra = {}) {
    AVCodecParameters* p = New(AVMEDIA_TYPE_AUDIO, id, extra);
    p->sample_rate = rate;
    av_channel_layout_default(&p->ch_layout, channels);
    p->frame_size = frameSize;
    streams.push_back({p, AVRational{1, rate}, 0, false});
    return p;
  }
  // MPEG-4 video 320x240 at 25 fps and AAC at 44.1 kHz stereo, with decoder information.
  static void Default(Clip& c, int w = 320, int h = 240) {
    c.Video(AV_CODEC_ID_MPEG4, w, h, {1, 25}, {0x00, 0x00, 0x01, 0xB0, 0x01});
    c.Audio(AV_CODEC_ID_AAC, 44100, 2, 1024, {0x12, 0x10});
  }
  std::vector<medialib::MovStream> streams;

 private:
  AVCodecParameters* New(AVMediaType type, AVCodecID id, const std::vector<uint8_t>& extra) {
    AVCodecParameters* p = avcodec_parameters_alloc();
    p->codec_type = type;
    p->codec_id = id;
    if (!extra.empty()) {
      p->extradata = static_cast<uint8_t*>(av_mallocz(extra.size() + AV_INPUT_BUFFER_PADDING_SIZE));
      std::memcpy(p->extradata, extra.data(), extra.size());
      p->extradata_size = static_cast<int>(extra.size());
    }
    owned_.push_back(p);
    return p;
  }
  std::vector<AVCodecParameters*> owned_;
};

// One packet to write: `size` bytes of `fill`, or `data` when given.
struct Pkt {
  int stream = 0;
  int64_t pts = 0, dts = 0;
  int size = 0;
  bool key = false;
  uint8_t fill = 0;
  std::vector<uint8_t> data;
};

// Two video and two audio packets of the default clip.
inline std::vector<Pkt> DefaultPackets() {
  return {{0, 0, 0, 1000, true, 0x11, {}}, {1, 0, 0, 300, false, 0x22, {}},
          {0, 1, 1, 500, false, 0x33, {}}, {1, 1024, 1024, 300, false, 0x44, {}}};
}

struct Written {
  int header = 0, trailer = 0;
  std::vector<int> packets;
  std::string bytes;
  int m_ident = 0;  // the writer's after the trailer
};

inline int WritePacket(medialib::MovWriter& w, const Pkt& p) {
  AVPacket* pkt = av_packet_alloc();
  const int size = p.data.empty() ? p.size : static_cast<int>(p.data.size());
  av_new_packet(pkt, size);
  if (p.data.empty()) std::memset(pkt->data, p.fill, size);
  else std::memcpy(pkt->data, p.data.data(), size);
  pkt->stream_index = p.stream;
  pkt->pts = p.pts;
  pkt->dts = p.dts;
  if (p.key) pkt->flags |= AV_PKT_FLAG_KEY;
  const int ret = w.mov_write_packet(*pkt);
  av_packet_free(&pkt);
  return ret;
}

// Header, packets and trailer of `format` into memory. The trailer runs only when
// the header succeeded.
inline Written WriteClip(const std::string& format, const medialib::MovMetadata& meta, const Clip& clip,
                         const std::vector<Pkt>& pkts) {
  Written out;
  MemoryOutput mem;
  medialib::MovWriter w(*medialib::ml_find_writer(format), mem.pb(), meta, clip.streams);
  out.header = w.mov_write_header();
  if (out.header == 0) {
    for (const Pkt& p : pkts) out.packets.push_back(WritePacket(w, p));
    out.trailer = w.mov_write_trailer();
    out.m_ident = w.context().m_ident;
  }
  avio_flush(mem.pb());
  out.bytes = mem.bytes();
  return out;
}

// Builds expected bytes: big-endian numbers, tags and texts.
class B {
 public:
  B& u8(unsigned v) { s_ += static_cast<char>(v & 0xFF); return *this; }
  B& u16(unsigned v) { return u8(v >> 8).u8(v); }
  B& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
  B& tag(const char* t) { s_.append(t, 4); return *this; }
  B& text(const std::string& t) { s_ += t; return *this; }
  B& zeros(int n) { s_.append(n, '\0'); return *this; }
  std::string str() const { return s_; }
  operator std::string() const { return s_; }

 private:
  std::string s_;
};

// Lines of the library's log while it lives.
class LogCatcher {
 public:
  LogCatcher() {
    text().clear();
    level_ = av_log_get_level();
    av_log_set_level(AV_LOG_INFO);
    av_log_set_callback(&LogCatcher::Catch);
  }
  ~LogCatcher() {
    av_log_set_callback(av_log_default_callback);
    av_log_set_level(level_);
  }
  static std::string& text() {
    static std::string t;
    return t;
  }

 private:
  static void Catch(void*, int, const char* fmt, va_list vl) {
    char line[1024];
    std::vsnprintf(line, sizeof line, fmt, vl);
    text() += line;
  }
  int level_;
};

// A YUV 4:2:0 test picture that moves with `i` (its pts).
inline AVFrame* TestPicture(int w, int h, int i) {
  AVFrame* f = av_frame_alloc();
  f->format = AV_PIX_FMT_YUV420P;
  f->width = w;
  f->height = h;
  av_frame_get_buffer(f, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool square = x >= 20 + 4 * i && x < 80 + 4 * i && y >= 40 && y < 100;
      f->data[0][y * f->linesize[0] + x] = square ? 235 : static_cast<uint8_t>(16 + (x * 2 + y + i) % 200);
    }
  }
  for (int p = 1; p < 3; ++p) {
    for (int y = 0; y < h / 2; ++y) {
      for (int x = 0; x < w / 2; ++x) f->data[p][y * f->linesize[p] + x] = static_cast<uint8_t>(128 + (p == 1 ? x : y) / 4);
    }
  }
  f->pts = i;
  return f;
}

inline std::string Hex(const std::string& b) {
  std::string out;
  char two[4];
  for (unsigned char c : b) {
    std::snprintf(two, sizeof two, "%02X", c);
    out += two;
  }
  return out;
}

}  // namespace movtest
