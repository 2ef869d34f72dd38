// The audio path: decoded samples are resampled to the encoder's format, rate and
// channels, cut to the start and length asked for, gathered into the encoder's frame
// size and encoded. Used from the transcoding thread only.
#pragma once

#include <cstdint>

#include "vexo/Input.h"
#include "vexo/Output.h"
#include "vexo/Settings.h"

struct SwrContext;
struct AVAudioFifo;

namespace vexo {

class AudioPath {
 public:
  AudioPath(Input& in, Output& out, const Settings& s);
  ~AudioPath();
  AudioPath(const AudioPath&) = delete;
  AudioPath& operator=(const AudioPath&) = delete;

  void SendPacket(const AVPacket* pkt);
  void Flush();
  bool done() const { return done_; }
  double positionSec() const;

 private:
  void OpenEncoder(const Settings& s);
  void Release();  // frees everything; safe to call twice
  void Process(AVFrame* frame);
  void Push(uint8_t** data, int samples);
  void Drain(bool last);

  Input& in_;
  Output& out_;
  const Settings& s_;
  AVCodecContext* dec_;
  AVCodecContext* enc_ = nullptr;
  AVStream* st_ = nullptr;
  AVRational inTb_;
  AVFrame* decoded_ = nullptr;
  AVFrame* chunk_ = nullptr;
  AVPacket* pkt_ = nullptr;
  SwrContext* swr_ = nullptr;
  AVAudioFifo* fifo_ = nullptr;
  uint8_t** converted_ = nullptr;
  int convertedCap_ = 0;
  int swrRate_ = 0, swrFmt_ = -1, swrChannels_ = 0;
  int frameSize_ = 1024;
  bool started_ = false;        // the first sample is placed
  int64_t skip_ = 0;            // samples still to drop before the start
  int64_t nextPts_ = 0;         // output sample number of the next encoded sample
  int64_t maxSamples_ = -1;     // from -t; -1: no limit
  int64_t samplesIn_ = 0;       // samples taken into the fifo
  bool done_ = false;
  bool flushed_ = false;
};

}  // namespace vexo
