// The input side: the file opened through the media library, the chosen video and
// audio streams and their decoders. Used from the transcoding thread only.
#pragma once

#include <memory>
#include <string>

#include "medialib/medialib.h"
#include "vexo/Settings.h"

namespace vexo {

class Input {
 public:
  // Opens and analyses the file. Throws std::runtime_error with the error line.
  explicit Input(const std::string& path, bool loop);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The frame rate of the video stream (0/1 when none or unknown).
  AVRational VideoRate() const;
  int videoIndex() const { return videoIndex_; }
  int audioIndex() const { return audioIndex_; }
  const medialib::MlStream& stream(int i) const { return source_->stream(i); }
  medialib::MlSource& source() { return *source_; }
  // Start of the file's timeline in microseconds (0 when unknown).
  int64_t startUs() const { return startUs_; }
  int64_t durationUs() const { return source_->durationUs(); }

  // Opens the decoders of the streams wanted; a stream whose decoder cannot be opened
  // is an error. `threads` 0: automatic frame and slice threading.
  void OpenDecoders(bool video, bool audio, const Settings& s);
  AVCodecContext* videoDecoder() { return videoDec_; }
  AVCodecContext* audioDecoder() { return audioDec_; }

  // Positions the file at or before `us` on its timeline (relative to its start).
  void SeekTo(int64_t us);

 private:
  std::unique_ptr<medialib::MlSource> source_;
  int videoIndex_ = -1, audioIndex_ = -1;
  int64_t startUs_ = 0;
  AVCodecContext* videoDec_ = nullptr;
  AVCodecContext* audioDec_ = nullptr;
};

// The text of an FFmpeg error code.
std::string ErrorText(int err);

}  // namespace vexo
