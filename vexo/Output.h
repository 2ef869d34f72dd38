// The output side: the multiplexer and its file. The file is created by Open(); when
// the object goes away before Finish() succeeded, the partial file is removed.
// Used from the transcoding thread only.
#pragma once

#include <cstdint>
#include <string>

#include "vexo/Settings.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace vexo {

class Output {
 public:
  // Chooses the format (-f, or from the file name). Throws std::runtime_error when the
  // format is unknown or the target exists and overwriting is off.
  explicit Output(const Settings& s);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  AVFormatContext* context() { return oc_; }
  const AVOutputFormat* format() const { return oc_->oformat; }
  bool carriesVideo() const { return oc_->oformat->video_codec != AV_CODEC_ID_NONE; }
  bool carriesAudio() const { return oc_->oformat->audio_codec != AV_CODEC_ID_NONE; }
  // True when encoders must put their global headers into the stream parameters.
  bool wantsGlobalHeader() const { return (oc_->oformat->flags & AVFMT_GLOBALHEADER) != 0; }

  // A new stream for an opened encoder.
  AVStream* AddStream(const AVCodecContext* enc);
  // Creates the file and writes the header with the muxer options and metadata.
  void Open(const Settings& s);
  // Writes one encoded packet (timestamps in `encTimeBase`); takes the packet's data.
  void Write(AVPacket* pkt, AVStream* st, AVRational encTimeBase);
  // Writes the trailer and closes the file. Throws on failure.
  void Finish();

  int64_t bytesWritten() const;
  int64_t packetsWritten() const { return packets_; }
  bool dumpPackets = false;  // -dump: each packet written is dumped on standard error
  bool dumpPayload = false;  // -hex

 private:
  AVFormatContext* oc_ = nullptr;
  std::string path_;
  bool created_ = false;
  bool finished_ = false;
  int64_t packets_ = 0;
};

}  // namespace vexo
