// The "ifo" input format: a DVD title set (an ".ifo" file and the ".vob" files beside
// it) read through the DVD library. The library's pictures become rawvideo yuv420p
// packets (stream 0, "ifo_v") and its samples native 16-bit stereo PCM packets
// (stream 1, "ifo_a"), time-stamped in microseconds by counting. Each object has its
// own library handle and state, so title sets open at the same time share nothing.
// Private to medialib (tests include it).
#pragma once

#include <vector>

#include "medialib/TarvelApi.h"
#include "medialib/medialib.h"

namespace medialib {

struct dvd_frame_rate_s {
  double d_frame_rate;
  int frame_rate;
  int frame_rate_base;
};

// Output picture rates by IfoSettings::ifo_out_frame_rate.
inline constexpr dvd_frame_rate_s dvd_out_fr[5] = {
    {24000.0 / 1001.0, 24000, 1001}, {24.0, 24000, 1000}, {25.0, 25000, 1000},
    {30000.0 / 1001.0, 30000, 1001}, {30.0, 30000, 1000}};

// The rate for an index; outside the table 25000/1001.
dvd_frame_rate_s DvdOutFrameRate(int index);

class IfoSource : public MlSource {
 public:
  // Opens the title set of `path` through `api`. Returns 0 and sets `out`, or an
  // AVERROR: the library cannot be loaded, the IFO cannot be parsed, decoding cannot
  // start, or the chosen chain does not exist or has no cells.
  static int Open(const std::string& path, const MlOpenOptions& options, const TarvelApi& api,
                  std::unique_ptr<MlSource>& out);
  ~IfoSource() override;

  int findStreamInfo() override { return 0; }  // everything is known after the open
  int streamCount() const override { return static_cast<int>(streams_.size()); }
  const MlStream& stream(int i) const override { return streams_[i]; }
  int64_t durationUs() const override { return durationUs_; }
  int64_t startTimeUs() const override { return 0; }
  int64_t bitRate() const override { return 0; }
  int read(AVPacket* pkt) override;
  int seekUs(int64_t us) override;
  // The library's time in whole milliseconds, as seconds. Safe from any thread.
  double libraryTimeSec() const override;
  void setVolume(double volume) override;
  void setPassMode(int mode) override;
  std::string formatName() const override { return "ifo"; }
  void dump(const char* name) const override;

 private:
  IfoSource(const TarvelApi& api, TarvelLib* lib, const MlOpenOptions& options);
  bool Interrupted() const;
  bool AddStreams(int width, int height, int sampleRate, int ratio, int outFrameRate);
  void ResetTimeStamps();
  // The library's block of the waiting picture when it can be the packet as it is
  // (`plane`: width x height), else null.
  AVBufferRef* KeptPicture(int plane) const;

  const TarvelApi& api_;
  TarvelLib* lib_;
  AVIOInterruptCB interrupt_;
  int ifo_pgc_ = 0;
  bool is_preview_using_ffplay_ = false;
  int pass_mode_ = 1;
  std::vector<std::string> vobNames_;
  std::vector<MlStream> streams_;
  int64_t durationUs_ = 0;
  AVBufferPool* picturePool_ = nullptr;

  FRAME dvd_frame_{};
  int dvd_width_ = 0, dvd_height_ = 0;
  short* audio_samples_ = nullptr;
  int nb_smp_ = 0;
  bool dvd_video_decoded_ = false, dvd_audio_decoded_ = false;
  double next_video_pts_ = 0, audio_next_pts_ = 0;  // microseconds
  double dvd_video_frame_ = 0;                      // pictures per second
  double audio_sample_rate_ = 0;
  int audio_channels_ = 2;
};

}  // namespace medialib
