// The media library layer: one open routine for every reader of media files
// (the probe, the player engine and vexo), over FFmpeg's public API.
//
// Each opened file is its own MlSource object; the layer keeps no per-file state
// of its own anywhere else. The system's input formats (DVD title sets, raw AAC)
// and the "dat" probe rule are applied here ahead of FFmpeg's own demuxers.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <memory>
#include <string>

namespace medialib {

// DVD settings handed to the DVD input format, in the order the DVD library takes
// them; probing passes them all zero.
struct IfoSettings {
  int ifo_pgc = 0;               // program chain (title) to play
  int ifo_angle = 0;             // camera angle
  int ifo_track = 0;             // audio track
  int ifo_subtitle = 0;          // subtitle stream (-1 none)
  int ifo_key_mode = 0;
  int ifo_audio_format = 0;
  int ifo_sub_offset = 0;
  int ifo_sub_color = 0;
  int ifo_use_aspi = 0;
  int ifo_downsampling = 0;      // 2 or 4: the library's sample rate; other values 44,100 Hz
  int ifo_out_frame_rate = 0;    // index into the picture-rate table dvd_out_fr
  int ifo_detect_24hz = 0;
  int ifo_force_24hz = 0;
  double ifo_volume = 0.0;       // 3.0: as recorded
  int ifo_idct = 0;
  int ifo_lum_filter = 0;
  int ifo_lum_gain = 0;
  int ifo_lum_offset = 0;
  int ifo_av_synch = 0;
  int ifo_deinterlace = 0;
  int ifo_demacro = 0;
  int ifo_dolby = 0;
  int ifo_save_buffer = 0;
  int ifo_save_buffer_loc = 0;
  char ifo_ac3_filename[260] = {};  // "ffplay" + library folder (preview mode), or the folder
};

constexpr IfoSettings MakeIfoEngineDefaults() {
  IfoSettings s{};
  s.ifo_angle = 1;
  s.ifo_subtitle = -1;
  s.ifo_key_mode = 1;
  s.ifo_sub_color = 1;
  s.ifo_use_aspi = 1;
  s.ifo_downsampling = 4;
  s.ifo_out_frame_rate = 3;
  s.ifo_detect_24hz = 1;
  s.ifo_volume = 3.0;
  s.ifo_idct = 1;
  s.ifo_lum_gain = 128;
  s.ifo_deinterlace = 3;
  s.ifo_demacro = 1;
  s.ifo_dolby = 1;
  s.ifo_save_buffer = 10;
  return s;
}

// The DVD settings of the player engine and vexo.
inline constexpr IfoSettings kIfoEngineDefaults = MakeIfoEngineDefaults();

struct MlOpenOptions {
  bool forProbe = false;            // opened to describe the file, not to play or convert it
  IfoSettings ifo;
  bool ifoOnlyAudioPass = false;    // DVD title sets: samples only, no pictures
  AVIOInterruptCB interrupt{nullptr, nullptr};  // checked by long reads; may be empty
  AVDictionary* ffOptions = nullptr;            // passed to FFmpeg's open (not owned)
};

// One stream as the layer exposes it.
struct MlStream {
  AVCodecParameters* par = nullptr;  // owned by the source
  AVRational time_base{1, AV_TIME_BASE};
  AVRational sar{0, 1};
  AVRational frame_rate{0, 1};       // 0/1: unknown
  AVStream* st = nullptr;            // FFmpeg's stream when the source is an FFmpeg demuxer, else null
  std::string label;                 // description override ("ifo_v"); empty: the usual rule
  int64_t declared_bit_rate = -1;    // bit-rate override for the description; -1: none
  bool attached_pic = false;         // a cover picture, not a video stream
};

// One open media file. Not thread-safe: one thread reads it at a time.
class MlSource {
 public:
  virtual ~MlSource() = default;
  virtual int findStreamInfo() = 0;                 // 0 or an AVERROR
  virtual int streamCount() const = 0;
  virtual const MlStream& stream(int i) const = 0;
  virtual int64_t durationUs() const = 0;           // AV_NOPTS_VALUE when unknown
  virtual int64_t startTimeUs() const = 0;          // AV_NOPTS_VALUE when unknown
  virtual int64_t bitRate() const = 0;              // bit/s, 0 when unknown
  virtual int read(AVPacket* pkt) = 0;              // 0, AVERROR_EOF or another AVERROR
  virtual int seekUs(int64_t us) = 0;               // us from the start time; 0 or an AVERROR (ENOSYS: cannot seek)
  virtual void pause() {}
  virtual void play() {}
  virtual double libraryTimeSec() const { return 0; }  // position the source itself keeps (DVD), else 0
  // DVD title sets: the volume (3.0 = as recorded) and the library's preview switch.
  // Safe from another thread while one reads.
  virtual void setVolume(double volume) {}
  virtual void setPassMode(int mode) {}
  virtual std::string formatName() const = 0;
  virtual void dump(const char* name) const = 0;      // the library's format dump on stderr
  virtual AVFormatContext* formatContext() { return nullptr; }  // FFmpeg's context when there is one
};

// Registers the system's formats. Takes effect once per process; safe from any thread.
void ml_register_all();

// ml_open's result for a path that exists but is no regular file (a folder, a named
// pipe, a device or a socket): such a path is refused at once, never opened, since
// opening a pipe or a device can block for good.
inline constexpr int kMlNotRegularFile = FFERRTAG('N', 'R', 'E', 'G');

// Opens `path` with the system's formats and probe rules first, then FFmpeg's.
// Regular files only (symbolic links are followed). Returns 0 and sets `out`, or a
// negative AVERROR (kMlNotRegularFile, AVERROR(ENOENT), ...) and leaves `out` empty.
int ml_open(const std::string& path, const MlOpenOptions& options, std::unique_ptr<MlSource>& out);

// Probe-offset rule: for a file whose extension is in this list (compared ignoring
// case) the format is probed from kProbeOffset bytes into the file.
inline constexpr const char* kProbeOffsetExtensions = "dat";
inline constexpr int64_t kProbeOffset = 70628;
inline constexpr int kProbeSize = 2048;

// True when the extension of `path` (after its last ".") is in kProbeOffsetExtensions.
bool HasProbeOffsetExtension(const std::string& path);

// Ends the process: "vexo failed.\n" or "vexo success.\n" on stderr, then `status`.
[[noreturn]] void safe_exit(int status);

}  // namespace medialib
