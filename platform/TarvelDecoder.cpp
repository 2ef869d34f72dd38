/*
 * Demuxes the chain's sector range as an MPEG program stream through the reader's custom I/O, and
 * maps packet time stamps onto the chain's timeline using navigation packs. It decodes audio as
 * soon as it is read but keeps video compressed until needed, then hands out pictures on fixed
 * output slots, interleaved with sample blocks of about 1/30 s. Start must succeed before
 * GetFrameData; Seek and ReInit begin a new run or resume one. The clocks are t0_ plus the counts
 * picturesOut_ and samplesOut_. `time_` and `volume_` are atomics shared with the owning handle,
 * so other threads may read the position and set the gain.
 */
#include "platform/TarvelDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kTicks = 90000;             // MPEG time stamps per second
constexpr int kSectorBytes = TarvelVobReader::kSectorBytes;
constexpr int kVideoId = 0x1E0;           // the title's one video stream
constexpr double kJump = 1.0;             // s: a larger time-stamp jump is a discontinuity
constexpr double kRebase = 0.5;           // s: a navigation pack moving the mapping more re-bases it
constexpr double kAudioSlack = 0.03;      // s: gaps and overlaps of audio left as they are
constexpr size_t kMaxPictures = 45;       // pictures waiting (compressed or decoded) while samples lag
constexpr double kMaxAudioLead = 2.0;     // s: samples queued while pictures lag
constexpr int kNavScan = 1024;            // sectors searched each way for a key picture
// Block size is sampleRate/30: 1,600 frames (3,200 values) at 48 kHz, 1,470 at 44,100 Hz.
constexpr int kBlocksPerSecond = 30;      // sample blocks handed out per second

// Rounds and saturates. For example, 30000 at gain 1.5 is 45000, which clamps to 32767.
int16_t Scale(int16_t v, double gain) {
  const long s = std::lrint(v * gain);
  return static_cast<int16_t>(std::clamp<long>(s, -32768, 32767));
}

}  // namespace

// Queued and current pictures are released before the pool is uninitialised; the pool itself is
// freed only once every block is returned, so a caller's reference from RefFrame may outlive the
// decoder.
TarvelDecoder::~TarvelDecoder() {
  DropPictures();
  av_buffer_unref(&current_);
  av_buffer_pool_uninit(&packedPool_);
  avcodec_free_context(&vdec_);
  avcodec_free_context(&adec_);
  swr_free(&swr_);
  av_channel_layout_uninit(&swrIn_);
  sws_freeContext(sws_);
  av_packet_free(&pkt_);
  av_frame_free(&frame_);
  // Closed before the reader, because the demuxer still points at the reader's AVIO.
  avformat_close_input(&ps_);  // custom I/O: the reader owns it
  reader_.Close();
}

bool TarvelDecoder::Start(const Setup& setup) {
  s_ = setup;
  // Odd sizes are refused because the chroma planes are w/2 by h/2; 720x576, for example, passes.
  if (s_.cells.empty() || s_.width <= 0 || s_.height <= 0 || (s_.width | s_.height) & 1 ||
      s_.outRate.num <= 0 || s_.outRate.den <= 0 || s_.sampleRate <= 0)
    return false;
  if (!reader_.Open(s_.vobs)) return false;
  int64_t last = 0;
  double start = 0;
  // Each cell must start inside the VOB files. cellStarts_ is the running sum of durations, so
  // durations 10 s and 20 s give starts 0 and 10.
  for (const TarvelCell& c : s_.cells) {
    if (c.first_sector < 0 || c.first_sector >= reader_.sectors() || c.last_sector < c.first_sector)
      return false;
    last = std::max<int64_t>(last, c.last_sector);
    cellStarts_.push_back(start);
    start += c.duration;
  }
  // The demuxer sees nothing past the highest last_sector: last_sector 99 ends reading after
  // sector 99.
  reader_.SetEnd((last + 1) * kSectorBytes);
  AVIOContext* pb = reader_.avio();
  // Positioned at the first cell before the demuxer opens, so probing begins there.
  if (!pb || avio_seek(pb, int64_t(s_.cells[0].first_sector) * kSectorBytes, SEEK_SET) < 0) return false;
  const AVInputFormat* mpeg = av_find_input_format("mpeg");
  ps_ = avformat_alloc_context();
  pkt_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  // Zeroed once: packing writes the planes only, so the padding stays zero.
  packedPool_ = av_buffer_pool_init(s_.width * s_.height * 3 / 2 + AV_INPUT_BUFFER_PADDING_SIZE, av_buffer_allocz);
  if (!mpeg || !ps_ || !pkt_ || !frame_ || !packedPool_) return false;
  ps_->pb = pb;
  // Custom I/O: avformat_close_input then leaves the AVIO to the reader.
  ps_->flags |= AVFMT_FLAG_CUSTOM_IO;
  // On failure avformat_open_input frees ps_ and sets it to null.
  if (avformat_open_input(&ps_, "", mpeg, nullptr) < 0) return false;  // frees ps_
  ResetRun(0.0);
  return true;
}

void TarvelDecoder::DropPictures() {
  for (Picture& p : pictures_) av_buffer_unref(&p.packed);
  pictures_.clear();
  for (AVPacket*& p : videoPackets_) av_packet_free(&p);
  videoPackets_.clear();
}

// Begins a run at timeline time t0. All output counters restart at zero, so both clocks read t0.
// Pictures are dropped until a key picture arrives, and only when pictures are being decoded at
// all.
void TarvelDecoder::ResetRun(double t0) {
  DropPictures();
  av_buffer_unref(&current_);
  pictureOut_ = false;
  fifo_.clear();
  fifoHead_ = 0;
  t0_ = t0;
  picturesOut_ = samplesOut_ = samplesPlaced_ = 0;
  audioSeen_ = false;
  waitKey_ = s_.pictures;
  haveVideoEnd_ = haveAudioEnd_ = false;
  demuxEnded_ = false;
  time_.store(t0);
}

// Linear scan in playing order; the first cell containing the sector wins, and -1 means it lies in
// no cell.
int TarvelDecoder::CellOf(int64_t sector) const {
  for (size_t j = 0; j < s_.cells.size(); ++j)
    if (s_.cells[j].first_sector <= sector && sector <= s_.cells[j].last_sector) return static_cast<int>(j);
  return -1;
}

// Interpolates linearly inside the cell. For a cell starting at 5 s with 10 s duration over
// sectors 100 to 300, sector 200 maps to 5 + 100/200*10 = 10 s. A sector past every cell maps to
// the end of the last cell.
double TarvelDecoder::SectorTime(int64_t sector) const {
  const int j = CellOf(sector);
  if (j < 0) {  // between cells: the start of the next one
    for (size_t i = 0; i < s_.cells.size(); ++i)
      if (sector < s_.cells[i].first_sector) return cellStarts_[i];
    return cellStarts_.back() + s_.cells.back().duration;
  }
  const TarvelCell& c = s_.cells[j];
  const double span = c.last_sector - c.first_sector;
  return cellStarts_[j] + (span > 0 ? (sector - c.first_sector) / span * c.duration : 0.0);
}

// At 25/1 with t0_ = 10 and 50 pictures out, the slot is 12 s.
double TarvelDecoder::VideoSlot() const {
  return t0_ + static_cast<double>(picturesOut_) * s_.outRate.den / s_.outRate.num;
}

double TarvelDecoder::AudioClock() const { return t0_ + static_cast<double>(samplesOut_) / s_.sampleRate; }

// Packet time base is 90 kHz to match the stamps. The packed-block allocator is installed only on
// video decoders that accept custom buffers. On any failure the context is freed and left null;
// the callers then mark the stream broken and never retry.
bool TarvelDecoder::OpenDecoder(AVCodecContext*& dec, const AVStream* st) {
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  dec = codec ? avcodec_alloc_context3(codec) : nullptr;
  if (dec && avcodec_parameters_to_context(dec, st->codecpar) >= 0) {
    dec->pkt_timebase = AVRational{1, kTicks};
    dec->thread_count = 1;
    if (codec->type == AVMEDIA_TYPE_VIDEO && (codec->capabilities & AV_CODEC_CAP_DR1)) {
      dec->opaque = this;
      dec->get_buffer2 = &TarvelDecoder::GetPictureBuffer;
    }
    if (avcodec_open2(dec, codec, nullptr) >= 0) return true;
  }
  avcodec_free_context(&dec);
  return false;
}

// The offset maps a stream PTS to timeline ticks. For example, cell start 60 s plus elapsed 2.5 s
// gives 5,625,000 ticks; with startPts 900,000 the offset is 4,725,000. It changes only when it
// moves by more than 45,000 ticks (0.5 s), so small drift leaves the mapping alone.
void TarvelDecoder::HandleNav(const AVPacket& pkt) {
  TarvelNav nav;
  if (!ParseNavPacket(pkt.data, pkt.size, nav)) return;
  const int cell = CellOf(nav.sector);
  if (cell < 0) return;
  const int64_t offset = std::llround((cellStarts_[cell] + nav.cellElapsed) * kTicks) - nav.startPts;
  if (!offsetValid_ || std::llabs(offset - offset_) > kRebase * kTicks) {
    offset_ = offset;
    offsetValid_ = true;
  }
}

void TarvelDecoder::MapTimes(AVPacket& pkt) {
  const int64_t ref = pkt.pts != AV_NOPTS_VALUE ? pkt.pts : pkt.dts;
  if (ref == AV_NOPTS_VALUE) return;
  // Without a navigation pack, the first stamped packet is placed exactly at t0_.
  if (!offsetValid_) {  // no navigation pack yet: the run starts with this packet
    offset_ = std::llround(t0_ * kTicks) - ref;
    offsetValid_ = true;
  }
  if (pkt.pts != AV_NOPTS_VALUE) pkt.pts += offset_;
  if (pkt.dts != AV_NOPTS_VALUE) pkt.dts += offset_;
}

// Reads one packet. Returns true after progress or after draining at the end; returns false only
// once the end has already been handled, and any read failure counts as the end.
bool TarvelDecoder::Pump() {
  if (demuxEnded_) return false;
  if (av_read_frame(ps_, pkt_) < 0) {  // the end of the chain's data, or nothing readable after
    Drain();
    demuxEnded_ = true;
    return true;
  }
  const AVStream* st = ps_->streams[pkt_->stream_index];
  if (st->codecpar->codec_id == AV_CODEC_ID_DVD_NAV) {
    HandleNav(*pkt_);
  } else if (st->id == kVideoId && s_.pictures) {
    // The decoder opens on the stream's first packet. If it cannot open, the stream is ignored
    // from then on.
    if (!vdec_ && !videoBroken_) videoBroken_ = !OpenDecoder(vdec_, st);
    if (vdec_) {
      // Decoded when its slot comes near (DecodeQueuedPicture): the pictures that wait
      // for samples further on in the file wait compressed.
      MapTimes(*pkt_);
      // If no packet can be allocated, the data stays in pkt_ and is unreferenced below, so that
      // picture is skipped.
      AVPacket* queued = av_packet_alloc();
      if (queued) {
        av_packet_move_ref(queued, pkt_);
        videoPackets_.push_back(queued);
      }
    }
  } else if (st->id == s_.audioId) {
    // Audio is decoded at once, so the FIFO fills as the file is read.
    if (!adec_ && !audioBroken_) audioBroken_ = !OpenDecoder(adec_, st);
    if (adec_) {
      MapTimes(*pkt_);
      DecodeAudio(pkt_);
    }
  }
  av_packet_unref(pkt_);
  return true;
}

// Decodes exactly one queued packet; false when the queue is empty.
bool TarvelDecoder::DecodeQueuedPicture() {
  if (videoPackets_.empty()) return false;
  AVPacket* p = videoPackets_.front();
  videoPackets_.pop_front();
  DecodeVideo(p);
  av_packet_free(&p);
  return true;
}

// Queued video is decoded first; the null packets then flush frames the decoders still hold.
void TarvelDecoder::Drain() {
  while (DecodeQueuedPicture()) {
  }
  if (vdec_) DecodeVideo(nullptr);
  if (adec_) DecodeAudio(nullptr);
}

void TarvelDecoder::DecodeVideo(const AVPacket* pkt) {
  // A data packet the decoder rejects is skipped. A rejected flush still collects whatever frames
  // remain.
  if (avcodec_send_packet(vdec_, pkt) < 0 && pkt) return;  // a damaged packet
  while (avcodec_receive_frame(vdec_, frame_) == 0) TakePicture(frame_);
}

// frame_ is unreferenced after each frame because TakeSamples keeps no reference, while
// TakePicture unreferences it itself.
void TarvelDecoder::DecodeAudio(const AVPacket* pkt) {
  if (avcodec_send_packet(adec_, pkt) < 0 && pkt) return;
  while (avcodec_receive_frame(adec_, frame_) == 0) {
    TakeSamples(frame_);
    av_frame_unref(frame_);
  }
}

void TarvelDecoder::TakePicture(AVFrame* f) {
  const AVRational fr = vdec_->framerate;
  const double rate = fr.num > 0 && fr.den > 0 ? av_q2d(fr) : (s_.frameRateIn > 0 ? s_.frameRateIn : 25.0);
  // repeat_pict extends the duration in field halves: repeat_pict 1 at 25 fps gives 3/50 = 0.06 s.
  const double duration = (2 + std::max(0, f->repeat_pict)) / (2 * rate);
  const double expected = haveVideoEnd_ ? videoEnd_ : t0_;
  double t = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp / double(kTicks) : expected;
  // A stamp more than 1 s from where the previous picture ended is replaced by that end.
  if (std::fabs(t - expected) > kJump) t = expected;  // a time-stamp reset or a damaged stamp
  // After a start, seek or re-init, non-key pictures are dropped. Once a key picture is taken,
  // pictures timed before it are dropped too, since they depend on data before the seek point.
  if (waitKey_) {
    if (!f->key_frame && f->pict_type != AV_PICTURE_TYPE_I) {
      av_frame_unref(f);
      return;
    }
    waitKey_ = false;
    keyTime_ = t;
  } else if (t < keyTime_ - 1e-3) {  // shown before the key picture: refers to what came before it
    av_frame_unref(f);
    return;
  }
  haveVideoEnd_ = true;
  videoEnd_ = t + duration;
  // Decoded straight into a packed block, the picture is kept as it is; otherwise it is
  // packed at once, while it is still in the cache, and the decoder gets its buffer back.
  AVBufferRef* packed = nullptr;
  // A picture decoded through GetPictureBuffer is already packed, so it is kept by reference
  // without copying.
  if (IsPacked(f)) {
    packed = av_buffer_ref(f->buf[0]);
  } else {
    packed = av_buffer_pool_get(packedPool_);
    if (packed) Pack(f, packed->data);
  }
  av_frame_unref(f);
  if (packed) pictures_.push_back(Picture{packed, t, duration});
}

void TarvelDecoder::TakeSamples(const AVFrame* f) {
  if (f->sample_rate <= 0 || f->nb_samples <= 0 || f->ch_layout.nb_channels <= 0) return;
  const double expected = haveAudioEnd_ ? audioEnd_ : t0_;
  double t = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp / double(kTicks) : expected;
  if (std::fabs(t - expected) > kJump) t = expected;
  haveAudioEnd_ = true;
  audioEnd_ = t + static_cast<double>(f->nb_samples) / f->sample_rate;

  // The resampler is rebuilt whenever rate, format or layout changes. It outputs stereo 16-bit at
  // the title's output rate.
  if (!swr_ || f->sample_rate != swrInRate_ || f->format != swrInFormat_ ||
      av_channel_layout_compare(&f->ch_layout, &swrIn_) != 0) {
    swr_free(&swr_);
    av_channel_layout_uninit(&swrIn_);
    AVChannelLayout in{};
    // An unspecified layout is replaced by the default layout for its channel count.
    if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&in, f->ch_layout.nb_channels);
    else av_channel_layout_copy(&in, &f->ch_layout);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const bool ok = swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, s_.sampleRate, &in,
                                        static_cast<AVSampleFormat>(f->format), f->sample_rate, 0,
                                        nullptr) >= 0 && swr_init(swr_) >= 0;
    av_channel_layout_uninit(&in);
    if (!ok) {
      swr_free(&swr_);
      return;
    }
    // The frame's own layout is stored, not the substitute, so the next frame compares equal.
    av_channel_layout_copy(&swrIn_, &f->ch_layout);
    swrInRate_ = f->sample_rate;
    swrInFormat_ = f->format;
  }
  // cap is an upper bound in frames; convert_ holds two values per frame.
  const int cap = swr_get_out_samples(swr_, f->nb_samples);
  if (cap <= 0) return;
  convert_.resize(static_cast<size_t>(cap) * 2);
  uint8_t* out = reinterpret_cast<uint8_t*>(convert_.data());
  const int got = swr_convert(swr_, &out, cap, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
  if (got > 0) PlaceSamples(t, convert_.data(), got);
}

// Counts are frames; each adds two zero values.
void TarvelDecoder::AppendSilence(int64_t count) {
  if (count <= 0) return;
  fifo_.insert(fifo_.end(), static_cast<size_t>(count) * 2, 0);
  samplesPlaced_ += count;
}

void TarvelDecoder::PlaceSamples(double t, const int16_t* data, int64_t count) {
  // Samples belong at their time: a gap is filled with silence, an overlap cut off.
  const int64_t at = std::llround((t - t0_) * s_.sampleRate);
  const int64_t slack = audioSeen_ ? std::llround(kAudioSlack * s_.sampleRate) : 0;
  int64_t skip = 0;
  if (at > samplesPlaced_ + slack) AppendSilence(at - samplesPlaced_);
  else if (at < samplesPlaced_ - slack) skip = std::min(count, samplesPlaced_ - at);
  audioSeen_ = true;
  // Gain is volume/3, read per block: 3.0 leaves samples unchanged and 6.0 doubles them with
  // saturation. A change affects only samples placed after it.
  const double gain = volume_.load() / 3.0;
  const size_t from = fifo_.size();
  fifo_.insert(fifo_.end(), data + skip * 2, data + count * 2);
  if (gain != 1.0)
    for (size_t i = from; i < fifo_.size(); ++i) fifo_[i] = Scale(fifo_[i], gain);
  // samplesPlaced_ counts frames placed since t0, handed out or not.
  samplesPlaced_ += count - skip;
}

// A static callback; the decoder object arrives through opaque.
int TarvelDecoder::GetPictureBuffer(AVCodecContext* c, AVFrame* f, int flags) {
  const TarvelDecoder& self = *static_cast<const TarvelDecoder*>(c->opaque);
  const int w = self.s_.width, h = self.s_.height;
  // The packed layout serves only where it is the layout the decoder would ask for
  // anyway (rows of whole macroblocks, no extra rows below the picture); the rows
  // stay 16-byte aligned for luma and 8-byte for chroma.
  int alignedW = f->width, alignedH = f->height;
  int lineAlign[AV_NUM_DATA_POINTERS];
  if (f->format == AV_PIX_FMT_YUV420P) avcodec_align_dimensions2(c, &alignedW, &alignedH, lineAlign);
  // Any picture the packed layout cannot hold exactly goes to the default allocator, for example a
  // height the alignment would enlarge or a width not a multiple of 16.
  if (f->format != AV_PIX_FMT_YUV420P || f->width != w || f->height != h || alignedW != w || alignedH != h ||
      w % 16 != 0)
    return avcodec_default_get_buffer2(c, f, flags);
  // A block from the pool is one nobody holds any more: never a picture still handed out.
  AVBufferRef* block = av_buffer_pool_get(self.packedPool_);
  if (!block) return AVERROR(ENOMEM);
  // Only buf[0] is set, so IsPacked recognises these frames.
  f->buf[0] = block;
  f->data[0] = block->data;
  f->data[1] = block->data + w * h;
  f->data[2] = f->data[1] + w * h / 4;
  f->linesize[0] = w;
  f->linesize[1] = f->linesize[2] = w / 2;
  f->extended_data = f->data;
  return 0;
}

// True only for frames laid out exactly like a pool block: a single buffer, contiguous planes,
// strides equal to the plane widths, and room for the padding.
bool TarvelDecoder::IsPacked(const AVFrame* f) const {
  const int w = s_.width, h = s_.height;
  return f->buf[0] && !f->buf[1] && f->format == AV_PIX_FMT_YUV420P && f->width == w && f->height == h &&
         f->data[0] == f->buf[0]->data && f->data[1] == f->data[0] + w * h && f->data[2] == f->data[1] + w * h / 4 &&
         f->linesize[0] == w && f->linesize[1] == w / 2 && f->linesize[2] == w / 2 &&
         f->buf[0]->size >= static_cast<size_t>(w) * h * 3 / 2 + AV_INPUT_BUFFER_PADDING_SIZE;
}

void TarvelDecoder::Pack(const AVFrame* f, uint8_t* out) {
  const int w = s_.width, h = s_.height;
  uint8_t* dst[4] = {out, out + w * h, out + w * h + w * h / 4, nullptr};
  int lines[4] = {w, w / 2, w / 2, 0};
  // Frames of the title's size and format are copied plane by plane; any other size or format is
  // scaled into place.
  if (f->width == w && f->height == h && f->format == AV_PIX_FMT_YUV420P) {
    av_image_copy_plane(dst[0], w, f->data[0], f->linesize[0], w, h);
    av_image_copy_plane(dst[1], w / 2, f->data[1], f->linesize[1], w / 2, h / 2);
    av_image_copy_plane(dst[2], w / 2, f->data[2], f->linesize[2], w / 2, h / 2);
    return;
  }
  // A picture of another size or chroma format than the title declares.
  sws_ = sws_getCachedContext(sws_, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                              AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (sws_) sws_scale(sws_, f->data, f->linesize, 0, f->height, dst, lines);
}

// Picks the newest picture starting by slot + half a slot, dropping older ones. At 25 fps with
// slot 2.00 s (tolerance 0.02 s), pictures at 1.98, 2.02 and 2.06 leave 2.02 current. With none
// due, current_ is shown again.
TarvelDecoder::Ready TarvelDecoder::VideoReady() {
  if (!s_.pictures) return Ready::Done;
  // The slot shows the newest picture due by its middle.
  const double slot = VideoSlot(), tolerance = 0.5 * s_.outRate.den / s_.outRate.num;
  size_t take = 0;
  while (take < pictures_.size() && pictures_[take].t <= slot + tolerance) ++take;
  // Ensures a run's first slot always has a picture, even one timed later.
  if (take == 0 && !current_ && !pictures_.empty()) take = 1;  // the run's first picture is late
  if (take > 0) {
    Picture& p = pictures_[take - 1];
    av_buffer_unref(&current_);
    current_ = p.packed;
    p.packed = nullptr;
    currentEnd_ = p.t + p.duration;
    for (size_t i = 0; i < take; ++i) {
      av_buffer_unref(&pictures_.front().packed);
      pictures_.pop_front();
    }
  }
  if (!pictures_.empty()) return Ready::Yes;
  // After the end, the last picture is repeated until its duration runs out.
  if (demuxEnded_) return current_ && slot + tolerance < currentEnd_ ? Ready::Yes : Ready::Done;
  return Ready::More;
}

TarvelDecoder::Ready TarvelDecoder::AudioReady(Ready video) {
  const int64_t block = s_.sampleRate / kBlocksPerSecond;
  // Without a track, silence is generated one block at a time, up to the end of the next picture
  // slot.
  if (s_.audioId < 0 || audioBroken_) {  // no track: silence in step with the pictures
    if (!s_.pictures) return Ready::Done;
    const double until = video == Ready::Done ? (current_ ? currentEnd_ : t0_)
                                              : VideoSlot() + double(s_.outRate.den) / s_.outRate.num;
    const int64_t want = std::llround((until - t0_) * s_.sampleRate) - samplesPlaced_;
    if (QueuedSamples() == 0 && want > 0) AppendSilence(std::min(want, block));
    if (QueuedSamples() > 0) return Ready::Yes;
    return video == Ready::Done ? Ready::Done : Ready::More;
  }
  // Whole blocks only, until the end of the data; the remainder then goes out as a partial block.
  if (QueuedSamples() >= block) return Ready::Yes;
  if (demuxEnded_) return QueuedSamples() > 0 ? Ready::Yes : Ready::Done;
  return Ready::More;
}

void TarvelDecoder::HandOutPicture(FRAME* frame) {
  const int w = s_.width, h = s_.height;
  frame->y = current_->data;
  frame->u = frame->y + w * h;
  frame->v = frame->u + w * h / 4;
  frame->id = static_cast<int>(picturesOut_);
  // pts is the slot time, not the decoded time; the clock then moves to the next slot.
  frame->pts = VideoSlot();
  frame->sy = 0;
  frame->ey = h - 1;
  ++picturesOut_;
  time_.store(VideoSlot());
}

void TarvelDecoder::HandOutSamples(short** samples, int* sampleCount) {
  const int64_t n = std::min<int64_t>(QueuedSamples(), s_.sampleRate / kBlocksPerSecond);
  block_.assign(fifo_.begin() + fifoHead_, fifo_.begin() + fifoHead_ + n * 2);
  fifoHead_ += static_cast<size_t>(n) * 2;
  // The FIFO is compacted only once more than half of it has been consumed, so each erase moves at
  // most as many values as were consumed.
  if (fifoHead_ * 2 > fifo_.size()) {
    fifo_.erase(fifo_.begin(), fifo_.begin() + fifoHead_);
    fifoHead_ = 0;
  }
  samplesOut_ += n;
  *samples = block_.data();
  *sampleCount = static_cast<int>(n * 2);
  // With samples only, the clock follows the audio.
  if (!s_.pictures) time_.store(AudioClock());
}

// Only the picture of the latest call: pictureOut_ is cleared at the start of each GetFrameData.
AVBufferRef* TarvelDecoder::RefFrame() const { return pictureOut_ && current_ ? av_buffer_ref(current_) : nullptr; }

int TarvelDecoder::GetFrameData(FRAME* frame, int* width, int* height, short** samples, int* sampleCount) {
  *frame = FRAME{};
  pictureOut_ = false;
  *samples = nullptr;
  *sampleCount = 0;
  *width = s_.width;
  *height = s_.height;
  if (!ps_) return 0;
  for (;;) {
    const Ready video = VideoReady();
    const Ready audio = AudioReady(video);
    if (video == Ready::Done && audio == Ready::Done) return 0;
    // The earlier of the next picture slot and the next block of samples goes first.
    const bool videoFirst = video != Ready::Done && (audio == Ready::Done || VideoSlot() <= AudioClock());
    if (videoFirst && video == Ready::Yes) {
      HandOutPicture(frame);
      pictureOut_ = true;
      return 1;
    }
    // Samples also go out ahead of a due picture once 2 s are queued (96,000 frames at 48 kHz).
    if (audio == Ready::Yes && (!videoFirst || QueuedSamples() >= kMaxAudioLead * s_.sampleRate)) {
      HandOutSamples(samples, sampleCount);  // due, or the pictures lag far behind
      return 1;
    }
    // Decoding one compressed picture comes before reading more of the file.
    if (video == Ready::More && DecodeQueuedPicture()) continue;
    // With 45 pictures waiting while the audio clock lags, silence (at least one block) fills up
    // to the picture slot.
    if (!videoFirst && video == Ready::Yes && pictures_.size() + videoPackets_.size() >= kMaxPictures) {
      // The track has no samples for this stretch: silence up to the pictures.
      const int64_t due = std::llround((VideoSlot() - t0_) * s_.sampleRate) - samplesPlaced_;
      AppendSilence(std::max<int64_t>(due, s_.sampleRate / kBlocksPerSecond));
      continue;
    }
    if (!Pump()) return 0;
  }
}

bool TarvelDecoder::Seek(int64_t sector) {
  if (!ps_ || sector < 0 || sector >= reader_.sectors()) return false;
  // The navigation pack nearest to the sector starts the VOBU of the key picture.
  std::vector<uint8_t> buf(kSectorBytes);
  TarvelNav nav, ahead;
  int64_t forward = -1, back = -1;
  // Up to 1,024 sectors are searched forward. The backward search then runs only while it is
  // strictly closer: from sector 500 with a pack at 510, it checks 499 down to 491.
  for (int64_t i = sector; i < std::min(reader_.sectors(), sector + kNavScan); ++i)
    if (reader_.ReadSector(i, buf.data()) && ParseNavSector(buf.data(), ahead)) {
      forward = i;
      break;
    }
  for (int64_t i = sector - 1; i >= std::max<int64_t>(0, sector - kNavScan) && (forward < 0 || sector - i < forward - sector); --i)
    if (reader_.ReadSector(i, buf.data()) && ParseNavSector(buf.data(), nav)) {
      back = i;
      break;
    }
  if (back < 0 && forward >= 0) nav = ahead;
  // A sector with no pack nearby is used as it is, and its time is interpolated.
  const int64_t land = back >= 0 ? back : forward >= 0 ? forward : sector;
  const int cell = CellOf(land);
  const bool navTime = (back >= 0 || forward >= 0) && cell >= 0;
  const double t0 = navTime ? cellStarts_[cell] + nav.cellElapsed : SectorTime(land);

  // A byte seek to the sector's offset.
  if (av_seek_frame(ps_, -1, land * kSectorBytes, AVSEEK_FLAG_BYTE) < 0) return false;
  if (vdec_) avcodec_flush_buffers(vdec_);
  if (adec_) avcodec_flush_buffers(adec_);
  // The resampler is rebuilt on the next audio frame.
  swr_free(&swr_);  // drops the samples it holds
  av_channel_layout_uninit(&swrIn_);
  ResetRun(t0);
  offsetValid_ = navTime;
  // Seeding the offset from the pack lets packets map at once; without a pack, the first stamped
  // packet anchors the run at t0.
  if (offsetValid_) offset_ = std::llround(t0 * kTicks) - nav.startPts;
  return true;
}

// Keeps t0_ and both output counts, so the clocks carry on. Setting samplesPlaced_ to samplesOut_
// forgets the discarded queue, and the next samples are placed at their own time with any gap
// filled.
void TarvelDecoder::ReInit() {
  if (!ps_) return;
  if (vdec_) avcodec_flush_buffers(vdec_);
  if (adec_) avcodec_flush_buffers(adec_);
  swr_free(&swr_);
  av_channel_layout_uninit(&swrIn_);
  DropPictures();
  fifo_.clear();
  fifoHead_ = 0;
  samplesPlaced_ = samplesOut_;
  waitKey_ = s_.pictures;
  // After the end nothing is flushed, so GetFrameData goes on reporting the end.
  if (!demuxEnded_) avformat_flush(ps_);  // goes on from the current place; the end stays the end
}
