/*
 * Opens the input through medialib, picks at most one video and one audio stream, and opens their
 * decoders on request. The constructor throws on any failure, so a built Input always has a source
 * and at least one chosen stream. Input owns the decoder contexts and frees them in its
 * destructor; the unique_ptr releases the source.
 */
#include "vexo/Input.h"

#include <stdexcept>

extern "C" {
#include <libavutil/opt.h>
}

namespace vexo {

std::string ErrorText(int err) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(err, buf, sizeof buf);
  return buf;
}

Input::Input(const std::string& path, bool loop) {
  medialib::MlOpenOptions options;
  options.ifo = medialib::kIfoEngineDefaults;
  if (loop) av_dict_set(&options.ffOptions, "loop", "1", 0);
  const int ret = medialib::ml_open(path, options, source_);
  // The FFmpeg option dictionary is freed whether or not the open succeeded.
  av_dict_free(&options.ffOptions);
  if (ret < 0) {
    // Two causes get their own wording; any other failure falls back to the library's error text.
    if (ret == AVERROR(ENOENT)) throw std::runtime_error("input file \"" + path + "\" does not exist");
    if (ret == medialib::kMlNotRegularFile)
      throw std::runtime_error("input \"" + path + "\" is not a regular file (a folder, pipe or device)");
    throw std::runtime_error("cannot read \"" + path + "\" as media: " + ErrorText(ret));
  }
  const int info = source_->findStreamInfo();
  if (info < 0) throw std::runtime_error("cannot analyse \"" + path + "\": " + ErrorText(info));

  // The first real video stream and the first audio stream with known parameters.
  for (int i = 0; i < source_->streamCount(); ++i) {
    const medialib::MlStream& st = source_->stream(i);
    const AVCodecParameters* par = st.par;
    // An attached picture, such as cover art, is skipped, as are streams whose size, rate or
    // channel count is still unknown. The index checks keep the first match of each type.
    if (par->codec_type == AVMEDIA_TYPE_VIDEO && !st.attached_pic && videoIndex_ < 0 &&
        par->width > 0 && par->height > 0)
      videoIndex_ = i;
    if (par->codec_type == AVMEDIA_TYPE_AUDIO && audioIndex_ < 0 && par->sample_rate > 0 &&
        par->ch_layout.nb_channels > 0)
      audioIndex_ = i;
  }
  if (videoIndex_ < 0 && audioIndex_ < 0)
    throw std::runtime_error("\"" + path + "\" has no video or audio stream that can be decoded");
  const int64_t start = source_->startTimeUs();
  // AV_NOPTS_VALUE becomes 0, so callers can always subtract startUs.
  startUs_ = start == AV_NOPTS_VALUE ? 0 : start;
}

Input::~Input() {
  // avcodec_free_context accepts a null context, so decoders that were never opened are fine here.
  avcodec_free_context(&videoDec_);
  avcodec_free_context(&audioDec_);
}

AVRational Input::VideoRate() const {
  if (videoIndex_ < 0) return AVRational{0, 1};
  return source_->stream(videoIndex_).frame_rate;
}

namespace {

AVCodecContext* OpenDecoder(const medialib::MlStream& st, const Settings& s, bool video) {
  const AVCodec* codec = avcodec_find_decoder(st.par->codec_id);
  const char* what = video ? "video" : "audio";
  if (!codec) {
    throw std::runtime_error(std::string("no decoder for the ") + what + " codec " +
                             avcodec_get_name(st.par->codec_id));
  }
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  if (!dec) throw std::runtime_error("out of memory");
  avcodec_parameters_to_context(dec, st.par);
  // Lets the decoder put frame timestamps in the stream's own time base.
  dec->pkt_timebase = st.time_base;
  if (video) {
    // Threading is set for the video decoder only; audio uses the library default.
    dec->thread_count = s.threads;  // 0: one thread per core
    dec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  }
  AVDictionary* opts = nullptr;
  // Both decoders receive the same decoderOpts.
  for (const OptEntry& e : s.decoderOpts) av_dict_set(&opts, e.key.c_str(), e.value.c_str(), 0);
  const int ret = avcodec_open2(dec, codec, &opts);
  av_dict_free(&opts);
  if (ret < 0) {
    // Freed before throwing, because the caller never receives the context.
    avcodec_free_context(&dec);
    throw std::runtime_error(std::string("cannot open the ") + what + " decoder " + codec->name + ": " +
                             ErrorText(ret));
  }
  return dec;
}

}  // namespace

void Input::OpenDecoders(bool video, bool audio, const Settings& s) {
  // A wanted stream that the file lacks is skipped, and its decoder stays null.
  if (video && videoIndex_ >= 0) videoDec_ = OpenDecoder(source_->stream(videoIndex_), s, true);
  if (audio && audioIndex_ >= 0) audioDec_ = OpenDecoder(source_->stream(audioIndex_), s, false);
}

void Input::SeekTo(int64_t us) {
  // A position of zero or less needs no seek, because reading starts at the file's beginning.
  if (us <= 0) return;
  source_->seekUs(us);  // a file that cannot seek is read from its start; frames before are dropped
}

}  // namespace vexo
