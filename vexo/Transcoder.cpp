/*
 * Drives one conversion: builds the input, the settings, the output and the per-medium paths, then
 * pulls packets from the input and hands each one to the path for its stream. This continues until
 * both paths report done or the input ends. The order matters: the video path adds its stream in
 * its constructor, so the paths are built before Open() writes the header. The seek follows the
 * header, and both paths are flushed before Finish() writes the trailer. Progress is reported
 * after each packet and once more at the end.
 */
#include "vexo/Transcoder.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "vexo/AudioPath.h"
#include "vexo/Console.h"
#include "vexo/Input.h"
#include "vexo/OptionMap.h"
#include "vexo/Output.h"
#include "vexo/VideoPath.h"

namespace vexo {

namespace {

double CpuSeconds() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  // Process CPU time, user plus system, in seconds, printed by -benchmark.
  return ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec + ru.ru_stime.tv_usec / 1e6;
}

}  // namespace

void Transcode(const CommandLine& cl) {
  Input in(cl.input, cl.Find("loop") != nullptr);
  // ResolveSettings takes the input's video rate, so the input is opened first.
  Settings s = ResolveSettings(cl, in.VideoRate());
  Console::SetProtocol(s.protocol);

  Output out(s);
  out.dumpPackets = s.dump;
  out.dumpPayload = s.hex;
  const bool wantVideo = !s.video.disabled && out.carriesVideo() && in.videoIndex() >= 0;
  const bool wantAudio = !s.audio.disabled && out.carriesAudio() && in.audioIndex() >= 0;
  // When neither medium can be written, the most specific cause is reported first: a stream the
  // format needs that the input lacks, and only then both media being off.
  if (!wantVideo && !wantAudio) {
    if (out.carriesAudio() && !s.audio.disabled && in.audioIndex() < 0)
      throw std::runtime_error("the input has no audio stream to write");
    if (out.carriesVideo() && !s.video.disabled && in.videoIndex() < 0)
      throw std::runtime_error("the input has no video stream to write");
    throw std::runtime_error("nothing to write: video and audio are both off");
  }
  in.OpenDecoders(wantVideo, wantAudio, s);

  std::unique_ptr<VideoPath> video;
  std::unique_ptr<AudioPath> audio;
  if (wantVideo) video = std::make_unique<VideoPath>(in, out, s);
  if (wantAudio) audio = std::make_unique<AudioPath>(in, out, s);
  out.Open(s);
  Console::StartRun();

  if (s.startUs > 0) in.SeekTo(s.startUs);

  AVPacket* pkt = av_packet_alloc();
  if (!pkt) throw std::runtime_error("out of memory");
  std::unique_ptr<AVPacket, void (*)(AVPacket*)> pktGuard(pkt, [](AVPacket* p) { av_packet_free(&p); });

  const auto wallStart = std::chrono::steady_clock::now();
  auto position = [&] {
    double pos = 0;
    if (video) pos = std::max(pos, video->positionSec());
    if (audio) pos = std::max(pos, audio->positionSec());
    // The position is the later of the two paths, capped at -t so that progress never passes the
    // requested duration.
    if (s.durationUs > 0) pos = std::min(pos, s.durationUs / 1e6);
    return pos;
  };
  auto frames = [&] { return video ? video->framesWritten() : int64_t{0}; };

  int readErrors = 0;
  for (;;) {
    const bool videoDone = !video || video->done();
    const bool audioDone = !audio || audio->done();
    if (videoDone && audioDone) break;
    const int ret = in.source().read(pkt);
    if (ret == AVERROR(EAGAIN)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (ret == AVERROR_EOF) break;
    if (ret < 0) {
      // A damaged spot: skip it; a file that keeps failing ends here.
      if (++readErrors > 100) {
        Console::Warning("reading stopped early: " + ErrorText(ret));
        break;
      }
      continue;
    }
    if (video && pkt->stream_index == in.videoIndex()) video->SendPacket(pkt);
    else if (audio && pkt->stream_index == in.audioIndex()) audio->SendPacket(pkt);
    // The packet is unreferenced after dispatch, so each read() fills an empty packet.
    av_packet_unref(pkt);

    if (s.realTime) {
      // Real-time mode sleeps for as long as the written position is ahead of the wall clock: with
      // 2.5 s written after 2.0 s, it sleeps 0.5 s.
      const double ahead = position() - std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      if (ahead > 0.01) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
    }
    Console::Progress(position(), frames(), out.bytesWritten(), false);
  }

  if (video) video->Flush();
  if (audio) audio->Flush();
  // This throw leaves Finish() uncalled, so Output's destructor removes the partial file.
  if (out.packetsWritten() == 0)
    throw std::runtime_error("nothing was encoded: the input ends before the start position");
  // The byte count is taken before Finish() closes the file.
  const int64_t bytes = out.bytesWritten();
  out.Finish();
  Console::Progress(position(), frames(), bytes, true);
  if (video) {
    const std::string psnr = video->PsnrSummary();
    if (!psnr.empty()) Console::Message(psnr);
  }
  if (s.benchmark) {
    char line[128];
    std::snprintf(line, sizeof line, "bench: utime=%.3fs", CpuSeconds());
    Console::Message(line);
  }
}

}  // namespace vexo
