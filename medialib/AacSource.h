// The raw AAC reader: an ".aac" file of ADTS frames, handed out one frame per packet
// without time stamps. Rate and channels come from the first frame header, the
// duration from one scan over the headers; the reader cannot seek. Private to
// medialib (tests include it).
#pragma once

#include "medialib/medialib.h"

namespace medialib {

class AacSource : public MlSource {
 public:
  // True when the file begins with the ADTS sync word (12 bits set).
  static bool BeginsWithAdts(const std::string& path);
  // Returns 0 and sets `out`, or an AVERROR.
  static int Open(const std::string& path, const MlOpenOptions& options, std::unique_ptr<MlSource>& out);
  ~AacSource() override;

  int findStreamInfo() override { return 0; }  // the header scan told everything
  int streamCount() const override { return 1; }
  const MlStream& stream(int) const override { return stream_; }
  int64_t durationUs() const override { return durationUs_; }
  int64_t startTimeUs() const override { return 0; }
  int64_t bitRate() const override { return bitRate_; }
  int read(AVPacket* pkt) override;                         // 0 or AVERROR_EOF
  int seekUs(int64_t) override { return AVERROR(ENOSYS); }  // no seeking
  std::string formatName() const override { return "aac"; }
  void dump(const char* name) const override;

 private:
  AacSource() = default;

  AVIOContext* pb_ = nullptr;
  MlStream stream_;
  int64_t durationUs_ = AV_NOPTS_VALUE;
  int64_t bitRate_ = 0;
};

}  // namespace medialib
