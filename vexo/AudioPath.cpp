/*
 * Carries the input's audio stream into a new encoded stream of the output. The constructor picks
 * the encoder's sample format, rate and channel layout from the settings, the source and what the
 * encoder supports, then opens the encoder and adds its stream. SendPacket decodes packets.
 * Process resamples each frame and places the first sample against the start and offset options.
 * Push queues samples in a FIFO, cutting leading samples and stopping at the -t limit. Drain cuts
 * the FIFO into encoder-sized frames stamped with a running sample count. Flush is called once at
 * the end to empty the decoder, resampler, FIFO and encoder in that order.
 */
#include "vexo/AudioPath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include "vexo/Console.h"
#include "vexo/Encoder.h"
#include "vexo/Presets.h"

namespace vexo {

// The decoder and the input time base come from the input's audio stream, so the input must have
// one before an AudioPath is made.
AudioPath::AudioPath(Input& in, Output& out, const Settings& s)
    : in_(in), out_(out), s_(s), dec_(in.audioDecoder()), inTb_(in.stream(in.audioIndex()).time_base) {
  decoded_ = av_frame_alloc();
  chunk_ = av_frame_alloc();
  pkt_ = av_packet_alloc();
  try {
    if (!decoded_ || !chunk_ || !pkt_) throw std::runtime_error("out of memory");
    OpenEncoder(s);
  } catch (...) {
    Release();  // the destructor does not run for an object that was never made
    throw;
  }
}

AudioPath::~AudioPath() { Release(); }

// Each av_*_free call resets its pointer. converted_ is an array of plane pointers whose first
// entry owns the single buffer holding every plane, so that buffer is freed before the array.
void AudioPath::Release() {
  av_frame_free(&decoded_);
  av_frame_free(&chunk_);
  av_packet_free(&pkt_);
  swr_free(&swr_);
  if (fifo_) av_audio_fifo_free(fifo_);
  fifo_ = nullptr;
  if (converted_) av_freep(&converted_[0]);
  av_freep(&converted_);
  avcodec_free_context(&enc_);
}

void AudioPath::OpenEncoder(const Settings& s) {
  const AudioSettings& a = s.audio;
  const AVCodec* codec = ChooseEncoder(a.codec, AVMEDIA_TYPE_AUDIO, out_, s.output);
  enc_ = AllocEncoder(codec);
  const AVCodecParameters* par = in_.stream(in_.audioIndex()).par;

  // Sample format: the source's when the encoder takes it, else the encoder's first.
  const AVSampleFormat srcFmt = static_cast<AVSampleFormat>(par->format);
  // Example: a source in s16 with an encoder listing fltp then s16 keeps s16. An encoder listing
  // only fltp gets fltp, and the resampler converts to it.
  enc_->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : srcFmt;
  if (codec->sample_fmts) {
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
      if (*f == srcFmt) enc_->sample_fmt = srcFmt;
    }
  }
  // Sample rate: -ar, else the source's; the encoder's nearest supported rate.
  int rate = a.sampleRate > 0 ? a.sampleRate : par->sample_rate;
  // Nearest by absolute difference, with the earlier entry kept on a tie. Example: -ar 22050
  // against a list of 48000, 44100, 32000 gives 32000 (distance 9950). Only an explicit -ar warns;
  // the source's own rate is moved without a word.
  if (codec->supported_samplerates) {
    int best = codec->supported_samplerates[0];
    for (const int* r = codec->supported_samplerates; *r; ++r) {
      if (std::abs(*r - rate) < std::abs(best - rate)) best = *r;
    }
    if (best != rate && a.sampleRate > 0)
      Console::Warning("-ar " + std::to_string(rate) + " is not taken by the " + codec->name + " encoder; " +
                       std::to_string(best) + " is used");
    rate = best;
  }
  enc_->sample_rate = rate;
  // Channels: -ac, else the source's (the source's own layout when the count is kept).
  const int channels = a.channels > 0 ? a.channels : par->ch_layout.nb_channels;
  // Only a native-order layout is copied. A changed channel count, or any other order, gets the
  // default layout for the count.
  if (channels == par->ch_layout.nb_channels && par->ch_layout.order == AV_CHANNEL_ORDER_NATIVE)
    av_channel_layout_copy(&enc_->ch_layout, &par->ch_layout);
  else
    av_channel_layout_default(&enc_->ch_layout, channels);
  // The list ends with an entry of zero channels. An unlisted layout is replaced by the first
  // listed layout of the same count without a warning, or else by the first listed layout, with a
  // warning.
  if (codec->ch_layouts) {
    bool ok = false;
    const AVChannelLayout* sameCount = nullptr;
    for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l) {
      if (!av_channel_layout_compare(l, &enc_->ch_layout)) ok = true;
      if (!sameCount && l->nb_channels == channels) sameCount = l;
    }
    if (!ok) {
      const AVChannelLayout* use = sameCount ? sameCount : &codec->ch_layouts[0];
      if (!sameCount)
        Console::Warning("the " + std::string(codec->name) + " encoder does not take " + std::to_string(channels) +
                         " channels; " + std::to_string(use->nb_channels) + " are used");
      av_channel_layout_uninit(&enc_->ch_layout);
      av_channel_layout_copy(&enc_->ch_layout, use);
    }
  }
  // A 1/rate time base makes every pts a sample count, which is what nextPts_ counts in.
  enc_->time_base = AVRational{1, rate};
  if (a.bitRate > 0) enc_->bit_rate = a.bitRate;
  enc_->thread_count = s.threads;
  if (out_.wantsGlobalHeader()) enc_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (s.bitexact) enc_->flags |= AV_CODEC_FLAG_BITEXACT;
  // Experimental encoders (none of the usual ones) are allowed when -strict asks.
  vexo::OpenEncoder(enc_, a.opts, {});
  st_ = out_.AddStream(enc_);

  const bool variable = (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
  // An encoder with a fixed frame size gets exactly that many samples per frame; a variable or
  // zero size gets chunks of 1024. The FIFO starts with room for four chunks.
  frameSize_ = enc_->frame_size > 0 && !variable ? enc_->frame_size : 1024;
  fifo_ = av_audio_fifo_alloc(enc_->sample_fmt, enc_->ch_layout.nb_channels, frameSize_ * 4);
  if (!fifo_) throw std::runtime_error("out of memory");
  // Example: -t 1.5 at 44100 Hz gives 66150 samples. Push limits the samples only when maxSamples_
  // >= 0.
  if (s.durationUs > 0) maxSamples_ = av_rescale(s.durationUs, rate, AV_TIME_BASE);
}

double AudioPath::positionSec() const { return static_cast<double>(nextPts_) / enc_->sample_rate; }

// A null pkt, sent by Flush, drains the decoder. Once the duration limit has set done_, packets
// are ignored, and the receive loop stops even in the middle of a packet.
void AudioPath::SendPacket(const AVPacket* pkt) {
  if (done_) return;
  int ret = avcodec_send_packet(dec_, pkt);
  if (ret < 0 && ret != AVERROR_EOF && ret != AVERROR(EAGAIN))
    Console::Warning("a damaged audio packet was skipped: " + ErrorText(ret));
  while (!done_) {
    ret = avcodec_receive_frame(dec_, decoded_);
    if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) break;
    if (ret < 0) {
      Console::Warning("an audio frame could not be decoded: " + ErrorText(ret));
      break;
    }
    Process(decoded_);
    av_frame_unref(decoded_);
  }
}

// The resampler is rebuilt whenever a frame's rate, format or channel count differs from the last
// one's, so a stream that changes partway still converts. An unspecified channel order is given
// the default layout for its count.
void AudioPath::Process(AVFrame* frame) {
  if (!swr_ || frame->sample_rate != swrRate_ || frame->format != swrFmt_ ||
      frame->ch_layout.nb_channels != swrChannels_) {
    swr_free(&swr_);
    AVChannelLayout inLayout;
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&inLayout, frame->ch_layout.nb_channels);
    else
      av_channel_layout_copy(&inLayout, &frame->ch_layout);
    int ret = swr_alloc_set_opts2(&swr_, &enc_->ch_layout, enc_->sample_fmt, enc_->sample_rate, &inLayout,
                                  static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    if (ret >= 0) ret = swr_init(swr_);
    if (ret < 0) throw std::runtime_error("cannot convert the audio: " + ErrorText(ret));
    swrRate_ = frame->sample_rate;
    swrFmt_ = frame->format;
    swrChannels_ = frame->ch_layout.nb_channels;
  }
  // Example at 44100 Hz, -ss 2.5, input starting at 0: a frame at 2.48 s has outSec -0.02 and
  // first -882, and with 1152 samples lastOfFrame is 270. That frame starts the audio, and skip_
  // cuts its first 882 samples. A frame at 2.0 s ends at -20898 and is dropped. With copyTs only
  // the source time and -itsoffset count.
  if (!started_) {
    // Place the first sample: before the start it is cut, after it the audio begins late.
    int64_t ts = frame->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = frame->pts;
    double outSec = 0;
    if (ts != AV_NOPTS_VALUE) {
      outSec = ts * av_q2d(inTb_) - in_.startUs() / 1e6 - s_.startUs / 1e6 + s_.itsOffsetUs / 1e6;
      if (s_.copyTs) outSec = ts * av_q2d(inTb_) + s_.itsOffsetUs / 1e6;
    }
    const int64_t first = std::llround(outSec * enc_->sample_rate);
    const int64_t lastOfFrame = first + av_rescale(frame->nb_samples, enc_->sample_rate, frame->sample_rate);
    if (lastOfFrame <= 0) return;  // wholly before the start
    started_ = true;
    if (first < 0) skip_ = -first;
    else nextPts_ = first;
  }
  // This call bounds the output for this many input samples; the buffer is reallocated only when a
  // larger bound appears.
  const int outMax = swr_get_out_samples(swr_, frame->nb_samples);
  if (outMax > convertedCap_) {
    if (converted_) av_freep(&converted_[0]);
    av_freep(&converted_);
    if (av_samples_alloc_array_and_samples(&converted_, nullptr, enc_->ch_layout.nb_channels, outMax,
                                           enc_->sample_fmt, 0) < 0)
      throw std::runtime_error("out of memory");
    convertedCap_ = outMax;
  }
  // The resampler may hold samples back, so n can be below the frame's count; Flush collects the
  // rest.
  const int n = swr_convert(swr_, converted_, convertedCap_, const_cast<const uint8_t**>(frame->extended_data),
                            frame->nb_samples);
  if (n < 0) throw std::runtime_error("cannot convert the audio: " + ErrorText(n));
  Push(converted_, n);
  Drain(false);
}

// Example: maxSamples_ 66150, samplesIn_ 65536 and 1152 new samples: 614 are written and done_ is
// set.
void AudioPath::Push(uint8_t** data, int samples) {
  int offset = 0;
  if (skip_ > 0) {
    const int cut = static_cast<int>(std::min<int64_t>(skip_, samples));
    skip_ -= cut;
    offset = cut;
  }
  int count = samples - offset;
  if (maxSamples_ >= 0) count = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(count, maxSamples_ - samplesIn_)));
  if (count <= 0) {
    if (maxSamples_ >= 0 && samplesIn_ >= maxSamples_) done_ = true;
    return;
  }
  uint8_t* planes[AV_NUM_DATA_POINTERS] = {nullptr};
  const int bytesPerSample = av_get_bytes_per_sample(enc_->sample_fmt);
  const bool planar = av_sample_fmt_is_planar(enc_->sample_fmt);
  const int nb = planar ? enc_->ch_layout.nb_channels : 1;
  const int step = planar ? bytesPerSample : bytesPerSample * enc_->ch_layout.nb_channels;
  // Skipped samples are passed over by moving each plane pointer. Planar formats have one plane
  // per channel and step by the sample size; packed formats have a single plane and step by size
  // times channels.
  for (int i = 0; i < nb && i < AV_NUM_DATA_POINTERS; ++i) planes[i] = data[i] + offset * step;
  if (av_audio_fifo_write(fifo_, reinterpret_cast<void**>(planes), count) < count)
    throw std::runtime_error("out of memory");
  samplesIn_ += count;
  if (maxSamples_ >= 0 && samplesIn_ >= maxSamples_) done_ = true;
}

// Example with frameSize_ 1024 and 1500 samples queued: one full frame goes out. On the last call
// the 476 left go out as they are if the encoder takes a small or variable last frame, or else
// padded with 548 samples of silence. nextPts_ advances by 476 either way.
void AudioPath::Drain(bool last) {
  const bool smallLast = (enc_->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) ||
                         (enc_->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
  while (av_audio_fifo_size(fifo_) >= frameSize_ || (last && av_audio_fifo_size(fifo_) > 0)) {
    const int available = av_audio_fifo_size(fifo_);
    const int take = std::min(available, frameSize_);
    // The unref drops the previous buffer and layout, so the layout is copied again for each
    // chunk.
    av_frame_unref(chunk_);
    chunk_->nb_samples = take < frameSize_ && !smallLast ? frameSize_ : take;
    chunk_->format = enc_->sample_fmt;
    chunk_->sample_rate = enc_->sample_rate;
    av_channel_layout_copy(&chunk_->ch_layout, &enc_->ch_layout);
    if (av_frame_get_buffer(chunk_, 0) < 0) throw std::runtime_error("out of memory");
    if (chunk_->nb_samples > take)
      av_samples_set_silence(chunk_->extended_data, take, chunk_->nb_samples - take, enc_->ch_layout.nb_channels,
                             enc_->sample_fmt);
    av_audio_fifo_read(fifo_, reinterpret_cast<void**>(chunk_->extended_data), take);
    chunk_->pts = nextPts_;
    nextPts_ += take;
    EncodeAndWrite(enc_, chunk_, pkt_, out_, st_);
  }
}

// Runs only once. It drains the decoder, pulls what the resampler still holds, empties the FIFO
// with a possibly short last frame, then sends a null frame to flush the encoder.
void AudioPath::Flush() {
  if (flushed_) return;
  flushed_ = true;
  if (!done_) SendPacket(nullptr);
  if (swr_ && !done_) {
    // Samples still inside the resampler.
    const int outMax = swr_get_out_samples(swr_, 0);
    if (outMax > 0 && outMax <= convertedCap_) {
      const int n = swr_convert(swr_, converted_, convertedCap_, nullptr, 0);
      if (n > 0) Push(converted_, n);
    }
  }
  Drain(true);
  EncodeAndWrite(enc_, nullptr, pkt_, out_, st_);
}

}  // namespace vexo
