// An MlSource over one of FFmpeg's own demuxers. Private to medialib.
#pragma once

#include <vector>

#include "medialib/medialib.h"

namespace medialib {

class FfSource : public MlSource {
 public:
  // Opens `path` with `fmt` (null: probe). Returns 0 or an AVERROR.
  static int Open(const std::string& path, const AVInputFormat* fmt, const MlOpenOptions& options,
                  std::unique_ptr<MlSource>& out);
  ~FfSource() override;

  int findStreamInfo() override;
  int streamCount() const override { return static_cast<int>(streams_.size()); }
  // No range check: i must be below streamCount().
  const MlStream& stream(int i) const override { return streams_[i]; }
  int64_t durationUs() const override;
  int64_t startTimeUs() const override;
  int64_t bitRate() const override { return ic_->bit_rate; }
  int read(AVPacket* pkt) override;
  int seekUs(int64_t us) override;
  void pause() override { av_read_pause(ic_); }
  void play() override { av_read_play(ic_); }
  std::string formatName() const override { return ic_->iformat ? ic_->iformat->name : ""; }
  void dump(const char* name) const override { av_dump_format(ic_, 0, name, 0); }
  // Hands out the context itself; it stays owned by this source.
  AVFormatContext* formatContext() override { return ic_; }

 private:
  // Instances come only from Open, which has already opened ic.
  explicit FfSource(AVFormatContext* ic) : ic_(ic) {}
  void RefreshStreams();

  // Owned and closed by the destructor. The par and st of every record in streams_ point into it,
  // so they are valid only while this source lives.
  AVFormatContext* ic_;
  std::vector<MlStream> streams_;
};

}  // namespace medialib
