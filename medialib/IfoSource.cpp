/*
 * Presents a DVD title set as an MlSource by driving an external decoding library through the
 * TarvelApi table. Open finds the IFO and VOB files beside the given path, parses the IFO and
 * starts the library's decoder. It then declares one raw YUV 4:2:0 video stream and one 16-bit
 * stereo PCM stream. read pulls pictures and sample blocks from the library and stamps them with
 * microsecond clocks it keeps itself. seekUs maps a time to a sector in the chain's cells and
 * restarts those clocks from the library's time.
 */
#include "medialib/IfoSource.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace medialib {

namespace {

constexpr int kMaxVobs = 255;
constexpr int kRecoveryAttempts = 10;
constexpr int kMaxRecoveryJump = 10;  // seconds
constexpr char kPreviewPrefix[] = "ffplay";

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The regular files of a folder by their names ignoring case; a name written exactly
// as asked wins over other spellings, else the first in byte order.
class FolderIndex {
 public:
  // Lists every entry once, at construction. An unreadable folder gives an empty index, so every
  // Find returns empty.
  explicit FolderIndex(const std::string& dir) : dir_(dir) {
    if (DIR* d = opendir(dir.c_str())) {
      while (const dirent* e = readdir(d)) names_[Lower(e->d_name)].push_back(e->d_name);
      closedir(d);
    }
    for (auto& entry : names_) std::sort(entry.second.begin(), entry.second.end());
  }

  // The path of the regular file called `name` in any case, or empty.
  std::string Find(const std::string& name) const {
    const auto it = names_.find(Lower(name));
    if (it == names_.end()) return {};
    std::vector<std::string> order;
    // The exact spelling is tried first, then every spelling in byte order. The first one that
    // stat shows to be a regular file wins, so a directory of that name is passed over.
    if (std::find(it->second.begin(), it->second.end(), name) != it->second.end()) order.push_back(name);
    order.insert(order.end(), it->second.begin(), it->second.end());
    for (const std::string& n : order) {
      const std::string path = dir_ + "/" + n;
      struct stat st;
      if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return {};
  }

 private:
  std::string dir_;
  std::map<std::string, std::vector<std::string>> names_;
};

// The display aspect for the library's ratio code, as a sample aspect of w x h
// pictures; 0:1 when unknown.
AVRational SampleAspect(int ratio, int width, int height) {
  int64_t num, den;
  switch (ratio) {
    case 1: num = 4, den = 3; break;
    case 2: num = 16, den = 9; break;
    case 3: num = 221, den = 100; break;
    default: return AVRational{0, 1};
  }
  AVRational sar{0, 1};
  // Example: ratio 2 with 720 x 480 gives 7680:6480, which reduces to 32:27.
  av_reduce(&sar.num, &sar.den, num * height, den * width, INT32_MAX);
  return sar;
}

}  // namespace

dvd_frame_rate_s DvdOutFrameRate(int index) {
  // Indexes outside 0 to 4 fall back to 25000/1001.
  if (index >= 0 && index < 5) return dvd_out_fr[index];
  return dvd_frame_rate_s{25000.0 / 1001.0, 25000, 1001};
}

IfoSource::IfoSource(const TarvelApi& api, TarvelLib* lib, const MlOpenOptions& options)
    : api_(api), lib_(lib), interrupt_(options.interrupt) {}

IfoSource::~IfoSource() {
  // The decoder is ended before the library set is freed. The stream parameters that AddStreams
  // allocated are freed after both.
  api_.TarvelEndDec(lib_);
  api_.FreeTarvelLibs(lib_);
  av_buffer_pool_uninit(&picturePool_);  // buffers still held by packets live on
  for (MlStream& s : streams_) avcodec_parameters_free(&s.par);
}

int IfoSource::Open(const std::string& path, const MlOpenOptions& options, const TarvelApi& api,
                    std::unique_ptr<MlSource>& out) {
  const IfoSettings& set = options.ifo;
  // "ffplay" before the library folder asks for the library's preview mode.
  std::string folder(set.ifo_ac3_filename, strnlen(set.ifo_ac3_filename, sizeof set.ifo_ac3_filename));
  // Example: "ffplaylibs" selects preview mode and loads the library from "libs". The field is
  // read only up to its array size, so it needs no terminator.
  const bool preview = folder.compare(0, std::strlen(kPreviewPrefix), kPreviewPrefix) == 0;
  if (preview) folder.erase(0, std::strlen(kPreviewPrefix));
  char ac3FileName[sizeof set.ifo_ac3_filename] = {};

  TarvelLib* lib = api.LoadTarvelLibs(folder.c_str());
  if (!lib) {
    std::fprintf(stderr, "Load DVD libraries error in ifo. Path: %s \n", folder.c_str());
    return AVERROR_EXTERNAL;
  }
  // From here on, an early return destroys src, whose destructor releases lib.
  std::unique_ptr<IfoSource> src(new IfoSource(api, lib, options));
  src->is_preview_using_ffplay_ = preview;
  src->pass_mode_ = options.ifoOnlyAudioPass ? 3 : 1;

  // VTS_01_0.IFO: base "VTS_01_", IFO "VTS_01_0.ifo", VOBs "VTS_01_1.vob" and up,
  // each found ignoring case; the VOBs end at the first one missing.
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (dot == std::string::npos || dot < nameStart + 1) return AVERROR_INVALIDDATA;
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1));
  // Example: "/d/VIDEO_TS/VTS_01_1.VOB" gives dir "/d/VIDEO_TS" and base "VTS_01_"; the character
  // before the dot is dropped. A file at the root keeps "/" as dir through max(slash, 1).
  const std::string base = path.substr(nameStart, dot - 1 - nameStart);
  const FolderIndex folderIndex(dir);
  std::string ifoName = folderIndex.Find(base + "0.ifo");
  // With no match in any case, the built path still goes to TarvelParseIFO, and its result
  // decides.
  if (ifoName.empty()) ifoName = dir + "/" + base + "0.ifo";
  for (int n = 1; n <= kMaxVobs; ++n) {
    const std::string vob = folderIndex.Find(base + std::to_string(n) + ".vob");
    if (vob.empty()) break;
    src->vobNames_.push_back(vob);
  }

  if (!api.TarvelParseIFO(lib, ifoName.c_str(), 1)) return AVERROR_INVALIDDATA;
  api.TarvelSetPass(lib, src->pass_mode_);
  std::vector<char*> names;
  // The library receives a null-terminated array of pointers into the strings of vobNames_, so
  // vobNames_ must not change while names is in use.
  for (std::string& n : src->vobNames_) names.push_back(&n[0]);
  names.push_back(nullptr);
  double frameRateIn = 0;
  int chroma = 0, width = 0, height = 0;
  const int started = api.TarvelInitDec(
      lib, static_cast<int>(src->vobNames_.size()), names.data(), set.ifo_key_mode, set.ifo_track,
      set.ifo_audio_format, set.ifo_subtitle, set.ifo_sub_offset, set.ifo_sub_color, set.ifo_use_aspi,
      set.ifo_downsampling, set.ifo_out_frame_rate, set.ifo_detect_24hz, set.ifo_force_24hz,
      set.ifo_volume, set.ifo_pgc, set.ifo_angle, set.ifo_idct, set.ifo_lum_filter, set.ifo_lum_gain,
      set.ifo_lum_offset, set.ifo_av_synch, set.ifo_deinterlace, set.ifo_demacro, set.ifo_dolby,
      set.ifo_save_buffer, set.ifo_save_buffer_loc, ac3FileName, &frameRateIn, &chroma, &width, &height);
  if (!started || width <= 0 || height <= 0) return AVERROR_INVALIDDATA;
  const int rate = api.TarvelGetSampleFrequency(lib);

  // The chain's length: the sum of its cells.
  const TarvelIfoInfo* info = api.Tarvel_ifo_info(lib);
  // seekUs relies on this check, because it indexes pgcs with the stored ifo_pgc_ again.
  if (!info || set.ifo_pgc < 0 || set.ifo_pgc >= info->pgc_count || !info->pgcs) return AVERROR_INVALIDDATA;
  const TarvelPgc& chain = info->pgcs[set.ifo_pgc];
  if (chain.cell_count <= 0 || !chain.cells) return AVERROR_INVALIDDATA;
  double duration = 0;
  for (int i = 0; i < chain.cell_count; ++i) duration += chain.cells[i].duration;
  src->ifo_pgc_ = set.ifo_pgc;
  src->durationUs_ = static_cast<int64_t>(duration * 1000000.0);

  // The library's rate is used only for downsampling settings 2 and 4; every other setting
  // declares 44100 Hz.
  const int sampleRate = set.ifo_downsampling == 2 || set.ifo_downsampling == 4 ? rate : 44100;
  if (sampleRate <= 0) return AVERROR_INVALIDDATA;
  if (!src->AddStreams(width, height, sampleRate, api.TarvelGetRatio(lib), set.ifo_out_frame_rate))
    return AVERROR(ENOMEM);
  out = std::move(src);
  return 0;
}

bool IfoSource::AddStreams(int width, int height, int sampleRate, int ratio, int outFrameRate) {
  MlStream video;
  video.par = avcodec_parameters_alloc();
  MlStream audio;
  audio.par = avcodec_parameters_alloc();
  // Both records enter streams_ before the null check, so the destructor frees whichever
  // allocation succeeded. The references v and a are taken only after both pushes, so no later
  // reallocation moves them.
  streams_.push_back(video);  // released by the destructor from here on
  streams_.push_back(audio);
  if (!video.par || !audio.par) return false;

  // Video: packed YUV 4:2:0 pictures at the output rate.
  const dvd_frame_rate_s fr = DvdOutFrameRate(outFrameRate);
  dvd_video_frame_ = fr.d_frame_rate;
  MlStream& v = streams_[0];
  v.par->codec_type = AVMEDIA_TYPE_VIDEO;
  v.par->codec_id = AV_CODEC_ID_RAWVIDEO;
  v.par->format = AV_PIX_FMT_YUV420P;
  v.par->width = width;
  v.par->height = height;
  v.sar = v.par->sample_aspect_ratio = SampleAspect(ratio, width, height);
  v.time_base = AVRational{1, 1000000};
  v.frame_rate = AVRational{fr.frame_rate, fr.frame_rate_base};
  v.label = "ifo_v";
  v.declared_bit_rate = 0;

  // Audio: interleaved 16-bit stereo in the machine's byte order.
  audio_sample_rate_ = sampleRate;
  audio_channels_ = 2;
  MlStream& a = streams_[1];
  a.par->codec_type = AVMEDIA_TYPE_AUDIO;
  a.par->codec_id = AV_NE(AV_CODEC_ID_PCM_S16BE, AV_CODEC_ID_PCM_S16LE);
  av_channel_layout_default(&a.par->ch_layout, audio_channels_);
  a.par->sample_rate = sampleRate;
  a.par->bits_per_coded_sample = 16;
  a.par->block_align = 2 * audio_channels_;
  a.par->bit_rate = 8 * int64_t(sampleRate);
  a.time_base = AVRational{1, 1000000};
  a.label = "ifo_a";
  a.declared_bit_rate = 8 * int64_t(sampleRate);
  return true;
}

bool IfoSource::Interrupted() const { return interrupt_.callback && interrupt_.callback(interrupt_.opaque); }

void IfoSource::ResetTimeStamps() {
  next_video_pts_ = audio_next_pts_ = api_.TarvelGetTime(lib_) * 1000000.0;
}

// Each call returns at most one packet. A waiting picture goes before waiting audio, and the
// library is asked for the next frame only when neither waits. The loop then goes round to hand
// out what the library produced.
int IfoSource::read(AVPacket* pkt) {
  for (;;) {
    if (dvd_video_decoded_) {
      dvd_video_decoded_ = false;
      const MlStream& v = streams_[0];
      // A picture whose size differs from the stream's is dropped, because the packet size and
      // plane offsets come from the declared width and height.
      if (dvd_width_ != v.par->width || dvd_height_ != v.par->height) continue;  // not the stream's size
      // A packet holds Y followed by U and V of a quarter plane each. Example: 720 x 576 gives a
      // plane of 414720 and a 622080-byte packet.
      const int plane = dvd_width_ * dvd_height_;
      av_packet_unref(pkt);
      if (AVBufferRef* kept = KeptPicture(plane)) {  // the library's planes, handed over
        pkt->buf = kept;
        pkt->data = kept->data;
      } else {
        // Picture packets are all of one size: their buffers come from a pool.
        if (!picturePool_)
          picturePool_ = av_buffer_pool_init(plane * 3 / 2 + AV_INPUT_BUFFER_PADDING_SIZE, av_buffer_allocz);
        AVBufferRef* buf = picturePool_ ? av_buffer_pool_get(picturePool_) : nullptr;
        if (!buf) return AVERROR(ENOMEM);
        pkt->buf = buf;
        pkt->data = buf->data;
        std::memcpy(pkt->data, dvd_frame_.y, plane);
        std::memcpy(pkt->data + plane, dvd_frame_.u, plane / 4);
        std::memcpy(pkt->data + plane + plane / 4, dvd_frame_.v, plane / 4);
      }
      pkt->size = plane * 3 / 2;
      pkt->pts = pkt->dts = static_cast<int64_t>(next_video_pts_);
      // The duration is truncated to whole microseconds: 29.97 frames per second gives 33366, and
      // each picture advances next_video_pts_ by that amount.
      pkt->duration = static_cast<int>(1000000.0 / dvd_video_frame_);
      next_video_pts_ += pkt->duration;
      pkt->stream_index = 0;
      pkt->flags |= AV_PKT_FLAG_KEY;
      return 0;
    }
    if (dvd_audio_decoded_ && audio_samples_ && nb_smp_) {
      dvd_audio_decoded_ = false;
      if (av_new_packet(pkt, nb_smp_ * 2) < 0) return AVERROR(ENOMEM);
      std::memcpy(pkt->data, audio_samples_, static_cast<size_t>(nb_smp_) * 2);
      pkt->pts = pkt->dts = static_cast<int64_t>(audio_next_pts_);
      // nb_smp_ counts 16-bit values over both channels. Example: 7680 values at 48000 Hz stereo
      // give 7680 x 1000000 / 96000 = 80000 microseconds.
      pkt->duration = static_cast<int>(nb_smp_ * 1000000.0 / (audio_channels_ * audio_sample_rate_));
      audio_next_pts_ += pkt->duration;
      pkt->stream_index = 1;
      pkt->flags |= AV_PKT_FLAG_KEY;
      return 0;
    }
    dvd_video_decoded_ = dvd_audio_decoded_ = false;
    if (Interrupted()) return AVERROR_EXIT;
    if (!api_.TarvelGetFrameData(lib_, &dvd_frame_, &dvd_width_, &dvd_height_, &audio_samples_, &nb_smp_)) {
      // Decoding stopped: start again one second further on, up to ten times.
      const double t = api_.TarvelGetTime(lib_);
      bool moved = false;
      // Attempt i reinitialises the library and seeks to t + 1 + i seconds, and an interrupt is
      // checked before each try. Because a successful seek resets both clocks, stamping continues
      // from the library's new time.
      for (int i = 0; i < kRecoveryAttempts && !moved; ++i) {
        if (Interrupted()) return AVERROR_EXIT;
        api_.TarvelReInit(lib_);
        moved = seekUs(static_cast<int64_t>((i + t + 1) * 1000000.0)) == 0;
      }
      if (!moved) return AVERROR_EOF;
      const int got = api_.TarvelGetFrameData(lib_, &dvd_frame_, &dvd_width_, &dvd_height_, &audio_samples_, &nb_smp_);
      const double t1 = api_.TarvelGetTime(lib_);
      // The read gives up when the retried fetch fails or the clock jumped more than ten seconds.
      // The difference is truncated to int first, so a 10.9-second jump still passes.
      if (!got || std::abs(static_cast<int>(t1 - t)) > kMaxRecoveryJump) return AVERROR_EOF;
    }
    // A picture counts only when all three planes and a nonzero size are present; audio counts
    // only with a buffer and a nonzero count.
    dvd_video_decoded_ = dvd_frame_.y && dvd_frame_.u && dvd_frame_.v && dvd_width_ && dvd_height_;
    dvd_audio_decoded_ = audio_samples_ && nb_smp_;
  }
}

AVBufferRef* IfoSource::KeptPicture(int plane) const {
  if (!api_.TarvelRefFrame) return nullptr;
  AVBufferRef* kept = api_.TarvelRefFrame(lib_);
  // Usable as the packet when it holds the planes as the packet lays them out.
  const uint8_t* y = dvd_frame_.y;
  // The library's buffer becomes the packet only when Y, U and V lie back to back from its start
  // with room for padding. Otherwise the reference is dropped and read() copies the planes.
  if (kept && (kept->data != y || dvd_frame_.u != y + plane || dvd_frame_.v != y + plane + plane / 4 ||
               kept->size < static_cast<size_t>(plane) * 3 / 2 + AV_INPUT_BUFFER_PADDING_SIZE))
    av_buffer_unref(&kept);
  return kept;
}

int IfoSource::seekUs(int64_t us) {
  const double t = std::max<int64_t>(us, 0) / 1000000.0;
  const TarvelIfoInfo* info = api_.Tarvel_ifo_info(lib_);
  const TarvelPgc& chain = info->pgcs[ifo_pgc_];
  // Durations are summed cell by cell up to the cell holding t. Example: cells of 100 and 50
  // seconds, first sector 1000 and last 2000 in the second cell: t 120 lands 20/50 of the way in,
  // at sector 1400.
  double start = 0;
  int cell = 0;
  while (cell < chain.cell_count && start + chain.cells[cell].duration <= t) start += chain.cells[cell++].duration;
  if (cell == chain.cell_count) return 0;  // at or past the end: nothing to do
  const TarvelCell& c = chain.cells[cell];
  const int sector = c.first_sector + static_cast<int>((t - start) / c.duration * (c.last_sector - c.first_sector));
  const bool moved = api_.TarvelSeek(lib_, sector) != 0;
  if (moved) dvd_video_decoded_ = dvd_audio_decoded_ = false;  // what waited belongs to the old place
  // The packets' time stamps go on from where the library now is.
  if (moved || is_preview_using_ffplay_) ResetTimeStamps();
  return moved ? 0 : AVERROR(EIO);
}

double IfoSource::libraryTimeSec() const {
  // The library's time is truncated to milliseconds: 12.34567 becomes 12.345.
  return static_cast<int64_t>(api_.TarvelGetTime(lib_) * 1000.0) / 1000.0;
}

void IfoSource::setVolume(double volume) { api_.TarvelSetVolume(lib_, volume); }

void IfoSource::setPassMode(int mode) { api_.TarvelSetPPCPreviewMode(lib_, mode); }

void IfoSource::dump(const char* name) const {
  // Example: 3725.5 seconds prints 01:02:05.50, with the hundredths taken from durationUs_ / 10000
  // % 100.
  const int64_t s = durationUs_ / 1000000;
  std::fprintf(stderr, "Input #0, ifo, from '%s':\n  Duration: %02d:%02d:%02d.%02d\n", name ? name : "",
               static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60),
               static_cast<int>(durationUs_ / 10000 % 100));
  const MlStream& v = streams_[0];
  const MlStream& a = streams_[1];
  std::fprintf(stderr, "  Stream #0:0: Video: ifo_v, yuv420p, %dx%d [SAR %d:%d], %.2f fps\n", v.par->width,
               v.par->height, v.sar.num, v.sar.den, av_q2d(v.frame_rate));
  std::fprintf(stderr, "  Stream #0:1: Audio: ifo_a, %d Hz, stereo, s16\n", a.par->sample_rate);
}

}  // namespace medialib
