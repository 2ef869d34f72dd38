// The output side: the multiplexer and its file. The file is created by Open(); when
// the object goes away before Finish() succeeded, the partial file is removed.
// Formats FFmpeg has are written by FFmpeg's muxers; the others the media library layer
// writes ("kddi", "docomo") by its own MOV-family writer.
// Used from the transcoding thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexo/Settings.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace medialib {
struct MlWriterFormat;
class MovWriter;
}  // namespace medialib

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
  // FFmpeg's muxer; null when the media library layer writes the format.
  const AVOutputFormat* format() const { return oc_->oformat; }
  // True when the media library layer's own writer writes the format.
  bool ownWriter() const { return own_ != nullptr; }
  std::string formatName() const;
  // The format's default codec for `type` (AV_CODEC_ID_NONE: it carries none).
  AVCodecID defaultCodec(AVMediaType type, const std::string& outputPath) const;
  bool carriesVideo() const { return FormatCodec(AVMEDIA_TYPE_VIDEO) != AV_CODEC_ID_NONE; }
  bool carriesAudio() const { return FormatCodec(AVMEDIA_TYPE_AUDIO) != AV_CODEC_ID_NONE; }
  // True when encoders must put their global headers into the stream parameters.
  bool wantsGlobalHeader() const { return own_ || (oc_->oformat->flags & AVFMT_GLOBALHEADER) != 0; }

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
  AVCodecID FormatCodec(AVMediaType type) const;  // the format's own default, before the file name
  bool needsFile() const { return own_ || !(oc_->oformat->flags & AVFMT_NOFILE); }
  void OpenOwnWriter(const Settings& s);

  // What the layer's writer reads of each stream's encoder besides its parameters.
  struct EncoderTraits {
    int rcBufferSize = 0;
    bool bitexact = false;
  };

  AVFormatContext* oc_ = nullptr;  // without a muxer (oformat null) for the layer's writer
  const medialib::MlWriterFormat* own_ = nullptr;
  std::unique_ptr<medialib::MovWriter> writer_;
  std::vector<EncoderTraits> traits_;
  std::string path_;
  bool created_ = false;
  bool finished_ = false;
  int64_t packets_ = 0;
};

}  // namespace vexo
