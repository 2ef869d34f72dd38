/*
 * Wraps one avformat input. Open allocates and opens the context, then mirrors its streams into
 * MlStream records. Reads and seeks go straight to FFmpeg, and findStreamInfo mirrors the streams
 * again once probing has filled them in.
 */
#include "medialib/FfSource.h"

namespace medialib {

int FfSource::Open(const std::string& path, const AVInputFormat* fmt, const MlOpenOptions& options,
                   std::unique_ptr<MlSource>& out) {
  AVFormatContext* ic = avformat_alloc_context();
  if (!ic) return AVERROR(ENOMEM);
  ic->interrupt_callback = options.interrupt;
  AVDictionary* opts = nullptr;
  av_dict_copy(&opts, options.ffOptions, 0);
  int ret = avformat_open_input(&ic, path.c_str(), fmt, &opts);  // frees ic on failure
  av_dict_free(&opts);
  if (ret < 0) return ret;
  auto* src = new FfSource(ic);
  // Streams known from the header alone are mirrored now, so stream() works before findStreamInfo
  // is called.
  src->RefreshStreams();
  out.reset(src);
  return 0;
}

FfSource::~FfSource() { avformat_close_input(&ic_); }

void FfSource::RefreshStreams() {
  streams_.clear();
  streams_.reserve(ic_->nb_streams);
  for (unsigned i = 0; i < ic_->nb_streams; ++i) {
    AVStream* st = ic_->streams[i];
    MlStream s;
    s.par = st->codecpar;
    s.time_base = st->time_base;
    s.sar = st->sample_aspect_ratio;
    s.frame_rate = av_guess_frame_rate(ic_, st, nullptr);
    s.st = st;
    s.attached_pic = (st->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
    streams_.push_back(s);
  }
}

int FfSource::findStreamInfo() {
  int ret = avformat_find_stream_info(ic_, nullptr);
  RefreshStreams();  // stream info may add streams and fill frame rates
  return ret < 0 ? ret : 0;
}

int64_t FfSource::durationUs() const { return ic_->duration; }
int64_t FfSource::startTimeUs() const { return ic_->start_time; }

int FfSource::read(AVPacket* pkt) { return av_read_frame(ic_, pkt); }

int FfSource::seekUs(int64_t us) {
  int64_t ts = us;
  if (ic_->start_time != AV_NOPTS_VALUE) ts += ic_->start_time;
  // With stream index -1 the time is in AV_TIME_BASE microseconds. Adding start_time turns the
  // caller's zero-based time into the file's own, and BACKWARD lands on a keyframe at or before
  // it.
  return av_seek_frame(ic_, -1, ts, AVSEEK_FLAG_BACKWARD);
}

}  // namespace medialib
