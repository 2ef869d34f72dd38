/*
 * Reads raw ADTS AAC files for medialib. A check of the first two bytes recognises them. Open
 * takes rate and channels from the first header, and duration and bit rate from one scan over all
 * headers. read hands out one frame per packet. The scan and read apply the same rule to a cut
 * last frame, so the counted duration covers exactly the frames read delivers.
 */
#include "medialib/AacSource.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace medialib {

namespace {

constexpr int kHeaderBytes = 6;  // read first; enough for the frame length
constexpr int kSamplesPerBlock = 1024;
constexpr int kScanBuffer = 1 << 16;
const int kSampleRates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                              16000, 12000, 11025, 8000,  7350,  0,     0,     0};

bool IsSync(const uint8_t* h) { return h[0] == 0xFF && (h[1] & 0xF0) == 0xF0; }

// The 13-bit frame length (header included) of bytes 3 to 5.
int FrameLength(const uint8_t* h) { return ((h[3] & 0x03) << 11) | (h[4] << 3) | (h[5] >> 5); }

// Frames and samples from one pass over the headers; stops where the frames stop.
struct Scan {
  int64_t samples = 0;
  int64_t bytes = 0;
};

// Walks the file frame by frame through a 64 KiB buffer without decoding. It stops at the first
// place that lacks the sync bits or claims fewer than 6 bytes, so trailing bytes end the count. A
// file that cannot be opened gives zero samples and bytes.
Scan ScanHeaders(const std::string& path) {
  Scan scan;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return scan;
  std::vector<uint8_t> buf(kScanBuffer);
  size_t have = 0, at = 0;
  for (;;) {
    // Refills once fewer than 7 bytes remain, so byte 6 (the block count) is normally buffered;
    // the unread tail moves to the front first.
    if (have - at < kHeaderBytes + 1) {  // keep the unread bytes, refill behind them
      std::copy(buf.begin() + at, buf.begin() + have, buf.begin());
      have -= at;
      at = 0;
      have += std::fread(buf.data() + have, 1, buf.size() - have, f);
      if (have < kHeaderBytes) break;
    }
    const uint8_t* h = buf.data() + at;
    const int length = FrameLength(h);
    if (!IsSync(h) || length < kHeaderBytes) break;
    // The block count is read only when a seventh byte is buffered; at the very end of the file
    // one block is assumed.
    const int blocks = have - at > kHeaderBytes ? (h[6] & 0x03) + 1 : 1;
    // Skip the frame, refilling as needed.
    int64_t skip = length;
    // A frame longer than the buffered rest is skipped across refills. If the file ends inside the
    // frame, skip stays positive.
    while (skip > 0) {
      const int64_t step = std::min<int64_t>(skip, have - at);
      at += step;
      skip -= step;
      if (skip > 0) {
        at = 0;
        have = std::fread(buf.data(), 1, buf.size(), f);
        if (have == 0) break;
      }
    }
    // A frame counts once at least one byte past its header exists. This matches read(), which
    // fails only when no payload byte follows.
    if (length - skip > kHeaderBytes) {  // the reader hands out this frame, cut or whole
      scan.samples += int64_t(blocks) * kSamplesPerBlock;
      scan.bytes += length - skip;
    }
    if (skip > 0) break;  // the last frame was cut
  }
  std::fclose(f);
  return scan;
}

}  // namespace

bool AacSource::BeginsWithAdts(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t h[2] = {0, 0};
  const bool sync = std::fread(h, 1, 2, f) == 2 && IsSync(h);
  std::fclose(f);
  return sync;
}

int AacSource::Open(const std::string& path, const MlOpenOptions& options, std::unique_ptr<MlSource>& out) {
  std::unique_ptr<AacSource> src(new AacSource);
  int ret = avio_open2(&src->pb_, path.c_str(), AVIO_FLAG_READ, &options.interrupt, nullptr);
  if (ret < 0) return ret;
  uint8_t h[kHeaderBytes];
  // On any early return src is destroyed, and its destructor closes pb_.
  if (avio_read(src->pb_, h, kHeaderBytes) != kHeaderBytes || !IsSync(h)) return AVERROR_INVALIDDATA;
  if (avio_seek(src->pb_, 0, SEEK_SET) < 0) return AVERROR(EIO);

  src->stream_.par = avcodec_parameters_alloc();
  AVCodecParameters* par = src->stream_.par;
  if (!par) return AVERROR(ENOMEM);
  par->codec_type = AVMEDIA_TYPE_AUDIO;
  par->codec_id = AV_CODEC_ID_AAC;
  par->sample_rate = kSampleRates[(h[2] >> 2) & 0x0F];
  const int config = ((h[2] & 0x01) << 2) | (h[3] >> 6);  // 0: told inside the stream
  av_channel_layout_default(&par->ch_layout, config == 7 ? 8 : config);
  par->frame_size = kSamplesPerBlock;
  // A zero entry of the rate table would make the time base 1/0, so 1 is used instead.
  src->stream_.time_base = AVRational{1, par->sample_rate > 0 ? par->sample_rate : 1};

  if (par->sample_rate > 0) {
    const Scan scan = ScanHeaders(path);
    // Example: 441 one-block frames at 44100 Hz give 451584 samples, which is 10240000
    // microseconds. 160000 bytes over that time give 125000 bits per second.
    src->durationUs_ = av_rescale(scan.samples, 1000000, par->sample_rate);
    if (src->durationUs_ > 0) src->bitRate_ = av_rescale(scan.bytes * 8, 1000000, src->durationUs_);
    par->bit_rate = src->bitRate_;
  }
  out = std::move(src);
  return 0;
}

AacSource::~AacSource() {
  avio_closep(&pb_);
  avcodec_parameters_free(&stream_.par);
}

int AacSource::read(AVPacket* pkt) {
  uint8_t h[kHeaderBytes];
  if (avio_read(pb_, h, kHeaderBytes) != kHeaderBytes) return AVERROR_EOF;
  const int length = FrameLength(h);
  if (length < kHeaderBytes) return AVERROR_EOF;  // not a frame: the stream ends here
  if (av_new_packet(pkt, length) < 0) return AVERROR_EOF;
  std::copy(h, h + kHeaderBytes, pkt->data);
  const int got = avio_read(pb_, pkt->data + kHeaderBytes, length - kHeaderBytes);
  if (got < 1) {
    av_packet_unref(pkt);
    return AVERROR_EOF;
  }
  av_shrink_packet(pkt, got + kHeaderBytes);  // a cut last frame keeps what there is
  pkt->stream_index = 0;
  return 0;
}

void AacSource::dump(const char* name) const {
  std::fprintf(stderr, "Input #0, aac, from '%s':\n  Stream #0:0: Audio: aac, %d Hz, %d channels\n",
               name ? name : "", stream_.par->sample_rate, stream_.par->ch_layout.nb_channels);
}

}  // namespace medialib
