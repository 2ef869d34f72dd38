// The video path: decoded pictures are cropped, deinterlaced, scaled and padded,
// brought to the output frame rate (constant rate: frames repeated or dropped) and
// encoded. Used from the transcoding thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "vexo/Input.h"
#include "vexo/Output.h"
#include "vexo/Settings.h"

struct SwsContext;

namespace vexo {

class WrappedH264;

class VideoPath {
 public:
  // Opens the encoder and adds the output stream. Throws on failure.
  VideoPath(Input& in, Output& out, const Settings& s);
  ~VideoPath();
  VideoPath(const VideoPath&) = delete;
  VideoPath& operator=(const VideoPath&) = delete;

  // Decodes one packet of the video stream.
  void SendPacket(const AVPacket* pkt);
  // Drains the decoder and the encoder; afterwards nothing more is written.
  void Flush();
  // True once -t or -vframes is reached.
  bool done() const { return done_; }
  double positionSec() const;
  int64_t framesWritten() const { return framesOut_; }
  // A closing line with the average PSNR when -psnr was given, else empty.
  std::string PsnrSummary() const;

 private:
  void OpenEncoder(const Settings& s);
  void Release();  // frees everything; safe to call twice
  void Process(AVFrame* decoded);
  AVFrame* Convert(AVFrame* src);  // null when the picture cannot be converted
  void Emit(AVFrame* frame, int copies);
  void Encode(const AVFrame* frame);
  void OnPacket(const AVPacket& pkt);
  void FinishPass();

  Input& in_;
  Output& out_;
  const Settings& s_;
  AVCodecContext* dec_;
  AVCodecContext* enc_ = nullptr;
  std::unique_ptr<WrappedH264> h264_;  // H.264 for the media library's own writers; enc_ then stays unopened
  AVStream* st_ = nullptr;
  AVRational inTb_;
  AVRational rate_{25, 1};
  AVFrame* decoded_ = nullptr;
  AVFrame* scaled_ = nullptr;
  AVPacket* pkt_ = nullptr;
  SwsContext* sws_ = nullptr;
  int swsW_ = 0, swsH_ = 0, swsFmt_ = -1;
  int innerW_ = 0, innerH_ = 0;  // picture size inside the padding
  int64_t nextPts_ = 0;          // next output frame number
  double jumpSec_ = 0;           // timestamp jumps closed so far, taken off every picture
  int64_t framesOut_ = 0;
  int64_t maxFrames_ = -1;       // from -t and -vframes; -1: no limit
  bool done_ = false;
  bool flushed_ = false;
  double psnrError_[3] = {0, 0, 0};
  int64_t psnrFrames_ = 0;
  FILE* vstats_ = nullptr;
  FILE* passLog_ = nullptr;
};

}  // namespace vexo
