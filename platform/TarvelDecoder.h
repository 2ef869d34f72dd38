// Decodes one program chain of a DVD title set: FFmpeg's MPEG program-stream demuxer
// over the VOB files, the MPEG-2 video decoder and the chosen audio track's decoder.
// Pictures come out at exactly the output rate (decoded pictures repeated or dropped
// by their time), packed YUV 4:2:0 at the title's size; samples come out as 16-bit
// stereo at the output rate, interleaved with the pictures by time.
//
// Times: the chain's timeline in seconds, from the navigation packs (cell start plus
// the VOBU's elapsed time) and the packets' time stamps within a VOBU, so that they
// stay right across cells, time-stamp resets and seeks. Private to libTarvel: one
// thread drives it; Time and SetVolume are safe from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/Tarvel.h"
#include "platform/TarvelNav.h"
#include "platform/TarvelVobReader.h"

struct SwrContext;
struct SwsContext;

class TarvelDecoder {
 public:
  struct Setup {
    std::vector<std::string> vobs;
    std::vector<TarvelCell> cells;  // the chain's cells
    int width = 0, height = 0;      // picture size handed out
    double frameRateIn = 0;         // the title's picture rate
    int audioId = -1;               // demuxer stream id of the audio track; -1: silence
    int sampleRate = 48000;         // of the samples handed out
    AVRational outRate{30000, 1001};
    bool pictures = true;           // false: samples only
  };

  // `time` receives the position after every call (read from any thread); `volume`
  // (3.0 = as recorded) is read for every block of samples (set from any thread).
  TarvelDecoder(std::atomic<double>& time, const std::atomic<double>& volume)
      : time_(time), volume_(volume) {}
  ~TarvelDecoder();
  TarvelDecoder(const TarvelDecoder&) = delete;
  TarvelDecoder& operator=(const TarvelDecoder&) = delete;

  // Opens the VOB files and the demuxer at the chain's first cell; false when a file
  // cannot be read, the chain has no cells or one begins outside the VOB files.
  bool Start(const Setup& setup);
  // As TarvelGetFrameData.
  int GetFrameData(FRAME* frame, int* width, int* height, short** samples, int* sampleCount);
  // As TarvelRefFrame.
  AVBufferRef* RefFrame() const;
  // As TarvelSeek: false when `sector` lies outside the VOB files.
  bool Seek(int64_t sector);
  void ReInit();

 private:
  enum class Ready { Done, Yes, More };
  struct Picture {
    AVBufferRef* packed;  // w * h * 3 / 2 bytes: Y, U, V; then zero padding
    double t, duration;
  };

  bool Pump();  // one demuxer packet; false when nothing more can come
  void Drain();
  bool DecodeQueuedPicture();  // false when no video packet waits
  void DropPictures();         // the queued packets and the decoded pictures
  void HandleNav(const AVPacket& pkt);
  void MapTimes(AVPacket& pkt);  // stream time stamps to timeline ticks
  void DecodeVideo(const AVPacket* pkt);
  void DecodeAudio(const AVPacket* pkt);
  void TakePicture(AVFrame* f);
  void TakeSamples(const AVFrame* f);
  void PlaceSamples(double t, const int16_t* data, int64_t count);
  void AppendSilence(int64_t count);
  bool OpenDecoder(AVCodecContext*& dec, const AVStream* st);
  Ready VideoReady();
  void HandOutPicture(FRAME* frame);
  void HandOutSamples(short** samples, int* sampleCount);
  Ready AudioReady(Ready video);
  void Pack(const AVFrame* f, uint8_t* out);  // at the title's size
  // The video decoder's buffers: a block of packedPool_ for pictures of the title's
  // size (the planes packed as handed out), FFmpeg's own for any other.
  static int GetPictureBuffer(AVCodecContext* c, AVFrame* f, int flags);
  bool IsPacked(const AVFrame* f) const;  // f's planes lie in one block as handed out
  void ResetRun(double t0);
  int CellOf(int64_t sector) const;
  double SectorTime(int64_t sector) const;
  double VideoSlot() const;
  double AudioClock() const;
  int64_t QueuedSamples() const { return static_cast<int64_t>(fifo_.size() - fifoHead_) / 2; }

  Setup s_;
  std::vector<double> cellStarts_;
  TarvelVobReader reader_;
  AVFormatContext* ps_ = nullptr;
  AVPacket* pkt_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVCodecContext* vdec_ = nullptr;
  AVCodecContext* adec_ = nullptr;
  bool videoBroken_ = false, audioBroken_ = false;  // no decoder could be opened
  SwrContext* swr_ = nullptr;
  AVChannelLayout swrIn_{};
  int swrInRate_ = 0, swrInFormat_ = -1;
  SwsContext* sws_ = nullptr;

  // Timeline mapping: timeline 90 kHz ticks = packet time stamp + offset.
  bool offsetValid_ = false;
  int64_t offset_ = 0;

  // The current run (since the start, a seek or a recovery).
  double t0_ = 0;
  int64_t picturesOut_ = 0;
  int64_t samplesOut_ = 0;      // per channel, handed out since t0_
  int64_t samplesPlaced_ = 0;   // per channel, handed out or queued
  bool audioSeen_ = false;
  bool waitKey_ = false;
  double keyTime_ = 0;
  bool haveVideoEnd_ = false, haveAudioEnd_ = false;
  double videoEnd_ = 0, audioEnd_ = 0;  // end of the last decoded picture / samples
  bool demuxEnded_ = false;

  std::deque<AVPacket*> videoPackets_;  // demuxed, time stamps mapped, not yet decoded
  std::deque<Picture> pictures_;
  AVBufferPool* packedPool_ = nullptr;
  AVBufferRef* current_ = nullptr;  // the picture of the current slot; null before the run's first
  bool pictureOut_ = false;  // the last GetFrameData call handed out current_
  double currentEnd_ = 0;
  std::vector<int16_t> fifo_;
  size_t fifoHead_ = 0;
  std::vector<int16_t> block_;    // samples handed out by the last call
  std::vector<int16_t> convert_;  // resampler output

  std::atomic<double>& time_;
  const std::atomic<double>& volume_;
};
