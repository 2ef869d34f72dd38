// DVD title sets through the "ifo" format against FFmpeg on the same VOB files, run
// by hand: dvd [seconds] [runs] [steps] [side]
//   probe:   ml_open with the probe's settings + stream analysis, against
//            avformat_open_input("concat:…") + avformat_find_stream_info
//   reading: every packet through ml_open (engine settings) and FFmpeg's rawvideo/pcm
//            decoders, against demuxing and decoding the VOBs (MPEG-2 + AC-3); one
//            thread each, CPU time
//   vexo:    vexo from the IFO against ffmpeg on "concat:", MPEG-4 2000k + AAC 128k,
//            wall time, and the PSNR of each output against the decoded VOBs
// The title (720x480 NTSC, default 120 s) is split into two VOB files at a sector
// boundary. The sides alternate; medians with the spread (min-max) are printed.
// `steps` (default "probe,reading,vexo") picks the comparisons; `side` "ours" or
// "ffmpeg" runs one side only (for a profiler) and prints its times.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "medialib/medialib.h"

namespace fs = std::filesystem;

namespace {

// Single quotes keep spaces and shell characters in the generated paths and the concat URL from
// being split or expanded by the shell.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

int Run(const std::string& cmd) { return std::system(cmd.c_str()); }

// Returns everything the command writes to standard output; if popen fails the result is empty,
// and the exit status from pclose is discarded. Psnr appends 2>&1 so that ffmpeg's log is what
// arrives here.
std::string Capture(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// CPU time of the whole process, summed over all of its threads, which is why the decoders below
// are held to one thread each.
double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// steady_clock has no fixed epoch, so only differences of two calls mean anything.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Samples of one measurement, one per run. median picks the upper middle for even counts:
// {1,2,3,4} gives s[2] = 3, and an empty set gives 0. min and max dereference their result, so
// Report calls them only on sets that have samples.
struct Stat {
  std::vector<double> v;
  double median() const {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0 : s[s.size() / 2];
  }
  double min() const { return *std::min_element(v.begin(), v.end()); }
  double max() const { return *std::max_element(v.begin(), v.end()); }
};

// Prints each side's median times scale in unit, with its min-max, then the ratio of the medians
// against limit. Example: probe medians 0.012 s and 0.010 s with scale 1000 print 12.00 ms and
// 10.00 ms and a ratio of 1.200, "OVER" against the limit 1.0.
void Report(const char* what, const char* unit, double scale, const Stat& ours, const Stat& theirs, double limit) {
  if (ours.v.empty() && theirs.v.empty()) return;
  std::printf("%-8s", what);
  if (!ours.v.empty())
    std::printf(" ours %8.2f %s (%.2f-%.2f)", ours.median() * scale, unit, ours.min() * scale, ours.max() * scale);
  if (!theirs.v.empty())
    std::printf("  ffmpeg %8.2f %s (%.2f-%.2f)", theirs.median() * scale, unit, theirs.min() * scale,
                theirs.max() * scale);
  if (!ours.v.empty() && !theirs.v.empty()) {
    const double ratio = ours.median() / theirs.median();
    std::printf("  ratio %.3f (limit %.2f) %s", ratio, limit, ratio <= limit ? "ok" : "OVER");
    if (ours.v.size() == theirs.v.size()) {  // each run's two sides ran back to back
      Stat pairs;
      // Pairs sample i of each side, which match up only when both sides ran in every run;
      // slowdowns that hit both halves of one run cancel in these ratios.
      for (size_t i = 0; i < ours.v.size(); ++i) pairs.v.push_back(ours.v[i] / theirs.v[i]);
      std::printf("; run by run %.3f (%.3f-%.3f)", pairs.median(), pairs.min(), pairs.max());
    }
  }
  std::printf("\n");
}

// Decodes every packet of `ic`'s streams `wanted` (codec parameters per stream) on one thread.
struct Decoders {
  // One slot per entry of pars, so a slot's index is the stream index. A null slot means that
  // stream is skipped: no parameters were given or the decoder failed to open.
  std::vector<AVCodecContext*> dec;
  explicit Decoders(const std::vector<const AVCodecParameters*>& pars) {
    for (const AVCodecParameters* par : pars) {
      AVCodecContext* c = nullptr;
      if (par) {
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        c = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(c, par);
        // One decoding thread on both sides, so the CPU times compare the same amount of
        // parallelism.
        c->thread_count = 1;
        // avcodec_free_context sets c to null, so the slot pushed below stays empty and Decode
        // drops that stream's packets.
        if (avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
      }
      dec.push_back(c);
    }
  }
  ~Decoders() {
    for (AVCodecContext*& c : dec) avcodec_free_context(&c);
  }
  // Frames from all streams together, video pictures and audio frames alike.
  int64_t frames = 0;
  // Sends one packet and drains every frame it made ready. Packets whose index is outside dec or
  // names a null slot are ignored, and a packet the decoder refuses is dropped without retry.
  void Decode(int index, const AVPacket* pkt, AVFrame* f) {
    if (index < 0 || index >= static_cast<int>(dec.size()) || !dec[index]) return;
    if (avcodec_send_packet(dec[index], pkt) < 0) return;
    while (avcodec_receive_frame(dec[index], f) == 0) {
      ++frames;
      av_frame_unref(f);
    }
  }
};

// Wall time of opening the title set through its IFO with probe settings plus stream analysis; any
// open failure ends the program. The return value is computed before src is destroyed, so closing
// the source is outside the measured time, whereas ProbeFfmpeg's interval includes
// avformat_close_input.
double ProbeOurs(const std::string& ifo) {
  const double t0 = WallSeconds();
  medialib::MlOpenOptions o;
  o.forProbe = true;
  std::unique_ptr<medialib::MlSource> src;
  if (medialib::ml_open(ifo, o, src) != 0) std::exit(1);
  src->findStreamInfo();
  return WallSeconds() - t0;
}

double ProbeFfmpeg(const std::string& concat) {
  const double t0 = WallSeconds();
  AVFormatContext* ic = nullptr;
  if (avformat_open_input(&ic, concat.c_str(), nullptr, nullptr) < 0) std::exit(1);
  avformat_find_stream_info(ic, nullptr);
  avformat_close_input(&ic);
  return WallSeconds() - t0;
}

// CPU time of opening with the engine defaults, reading every packet and decoding streams 0 and 1
// only; read returning anything other than 0 ends the loop.
double ReadOurs(const std::string& ifo, int64_t* frames) {
  const double t0 = CpuSeconds();
  medialib::MlOpenOptions o;
  o.ifo = medialib::kIfoEngineDefaults;
  std::unique_ptr<medialib::MlSource> src;
  if (medialib::ml_open(ifo, o, src) != 0) std::exit(1);
  Decoders d({src->stream(0).par, src->stream(1).par});
  AVPacket* p = av_packet_alloc();
  AVFrame* f = av_frame_alloc();
  while (src->read(p) == 0) {
    d.Decode(p->stream_index, p, f);
    av_packet_unref(p);
  }
  av_frame_free(&f);
  av_packet_free(&p);
  *frames = d.frames;
  return CpuSeconds() - t0;
}

// The concat protocol presents the two VOB files as one byte stream. Every video and audio stream
// is decoded; any other stream gets a null slot and its packets are only demuxed.
double ReadFfmpeg(const std::string& concat, int64_t* frames) {
  const double t0 = CpuSeconds();
  AVFormatContext* ic = nullptr;
  if (avformat_open_input(&ic, concat.c_str(), nullptr, nullptr) < 0) std::exit(1);
  avformat_find_stream_info(ic, nullptr);
  std::vector<const AVCodecParameters*> pars;
  for (unsigned i = 0; i < ic->nb_streams; ++i) {
    const AVCodecParameters* par = ic->streams[i]->codecpar;
    const bool wanted = (par->codec_type == AVMEDIA_TYPE_VIDEO || par->codec_type == AVMEDIA_TYPE_AUDIO);
    pars.push_back(wanted ? par : nullptr);
  }
  {
    // The inner block frees the decoders, packet and frame before the input is closed, all within
    // the timed interval.
    Decoders d(pars);
    AVPacket* p = av_packet_alloc();
    AVFrame* f = av_frame_alloc();
    while (av_read_frame(ic, p) == 0) {
      d.Decode(p->stream_index, p, f);
      av_packet_unref(p);
    }
    av_frame_free(&f);
    av_packet_free(&p);
    *frames = d.frames;
  }
  avformat_close_input(&ic);
  return CpuSeconds() - t0;
}

// Wall time of a shell command including its startup; a nonzero exit status prints the command and
// ends the program with 1.
double Timed(const std::string& cmd) {
  const double t0 = WallSeconds();
  if (Run(cmd) != 0) {
    std::fprintf(stderr, "failed: %s\n", cmd.c_str());
    std::exit(1);
  }
  return WallSeconds() - t0;
}

// Average PSNR (luma and chroma together) of `file` against the decoded VOBs.
double Psnr(const std::string& file, const std::string& concat) {
  // setpts resets both streams to start at zero, so the psnr filter pairs the first picture of the
  // encode with the first picture of the VOBs.
  const std::string out = Capture("ffmpeg -nostdin -v info -i " + Quote(file) + " -i " + Quote(concat) +
                                  " -lavfi '[0:v]setpts=PTS-STARTPTS[a];[1:v]setpts=PTS-STARTPTS[b];[a][b]psnr'"
                                  " -f null - 2>&1");
  // rfind takes the last "average:" in the log, the filter's summary; the 8 skips that word. A log
  // without it gives 0.
  const size_t at = out.rfind("average:");
  return at == std::string::npos ? 0 : std::strtod(out.c_str() + at + 8, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 120;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::string steps = argc > 3 ? argv[3] : "probe,reading,vexo";
  const std::string side = argc > 4 ? argv[4] : "";
  // Commas around both sides make only whole items match: in ",probe,vexo," the search for
  // ",reading," fails, so that step is skipped.
  const auto wanted = [&](const char* step) { return ("," + steps + ",").find(std::string(",") + step + ",") != std::string::npos; };
  const std::string vexo = std::string(MC_BINARY_DIR) + "/Morrowclip.app/Contents/MacOS/vexo";
  const fs::path dir = fs::temp_directory_path() / ("dvd-bench-" + std::to_string(getpid()));
  // Clears any leftover directory of the same process id before the title set is written into it.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string mpg = (dir / "title.mpg").string(), out = (dir / "dvd").string();
  std::printf("making a %d s title set in %s\n", seconds, dir.c_str());
  // Encodes an NTSC DVD program stream, has dvdauthor add it as a title, then writes the table of
  // contents with -T; the && chain stops at the first failing command and main returns 1.
  if (Run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=720x480:rate=30000/1001 -f lavfi -i "
          "sine=frequency=440:sample_rate=48000 -t " + std::to_string(seconds) +
          " -target ntsc-dvd -aspect 4:3 -ac 2 -b:v 2M " + Quote(mpg) + " && VIDEO_FORMAT=NTSC dvdauthor -o " +
          Quote(out) + " -t " + Quote(mpg) + " >/dev/null 2>&1 && VIDEO_FORMAT=NTSC dvdauthor -o " + Quote(out) +
          " -T >/dev/null 2>&1") != 0)
    return 1;
  const std::string ts = out + "/VIDEO_TS", vob1 = ts + "/VTS_01_1.VOB", vob2 = ts + "/VTS_01_2.VOB";
  {  // two VOB files, cut at a sector boundary near the middle
    std::ifstream in(vob1, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Rounds half the size down to a multiple of 2048 bytes, the DVD sector size: for 10,000,001
    // bytes, half is 5,000,000, 5,000,000 / 2048 = 2441, and 2441 * 2048 = 4,999,168.
    const size_t cut = all.size() / 2 / 2048 * 2048;
    std::ofstream(vob1, std::ios::binary | std::ios::trunc).write(all.data(), cut);
    std::ofstream(vob2, std::ios::binary | std::ios::trunc).write(all.data() + cut, all.size() - cut);
  }
  const std::string ifo = ts + "/VTS_01_0.IFO", concat = "concat:" + vob1 + "|" + vob2;
  medialib::ml_register_all();
  // Silences library logging so it does not interleave with the results.
  av_log_set_level(AV_LOG_QUIET);

  Stat probeOurs, probeTheirs, readOurs, readTheirs, vexoOurs, vexoTheirs;
  int64_t framesOurs = 0, framesTheirs = 0;
  const std::string outOurs = (dir / "vexo.mp4").string(), outTheirs = (dir / "ffmpeg.mp4").string();
  // Both commands encode MPEG-4 at 2000 kbit/s and audio at 128 kbit/s into MP4, so their wall
  // times and PSNR compare the same target.
  const std::string vexoCmd = Quote(vexo) + " -@ -y -vcodec mpeg4 -b 2000 -acodec aac -ab 128 -t 0.00 -i " +
                              Quote(ifo) + " -f mp4 " + Quote(outOurs) + " >/dev/null 2>&1";
  const std::string ffmpegCmd = "ffmpeg -nostdin -v error -y -i " + Quote(concat) +
                                " -c:v mpeg4 -b:v 2000k -c:a aac -b:a 128k -f mp4 " + Quote(outTheirs);
  for (int r = 0; r < runs; ++r) {
    // Even runs put ours first and odd runs ffmpeg first, so warm caches and ordering effects fall
    // on both sides equally.
    const bool oursFirst = r % 2 == 0;
    // Index 0 holds our side and index 1 FFmpeg's; within each, the order probe, reading, vexo
    // matches kSteps.
    std::vector<std::function<void()>> sides[2] = {
        {[&] { probeOurs.v.push_back(ProbeOurs(ifo)); }, [&] { readOurs.v.push_back(ReadOurs(ifo, &framesOurs)); },
         [&] { vexoOurs.v.push_back(Timed(vexoCmd)); }},
        {[&] { probeTheirs.v.push_back(ProbeFfmpeg(concat)); },
         [&] { readTheirs.v.push_back(ReadFfmpeg(concat, &framesTheirs)); },
         [&] { vexoTheirs.v.push_back(Timed(ffmpegCmd)); }}};
    static const char* const kSteps[3] = {"probe", "reading", "vexo"};
    for (size_t s = 0; s < 3; ++s) {
      if (!wanted(kSteps[s])) continue;
      // With side empty, the two calls run ours then ffmpeg on even runs and the reverse on odd
      // ones. With "ours" only this line runs, with index 0; with "ffmpeg" only the next, with
      // index 1. Any other value acts like empty.
      if (side != "ffmpeg") sides[oursFirst || side == "ours" ? 0 : 1][s]();
      if (side != "ours") sides[oursFirst || side == "ffmpeg" ? 1 : 0][s]();
    }
    std::printf("run %d done", r + 1);
    if (!readOurs.v.empty() || !readTheirs.v.empty())
      std::printf(": reading ours %.2f s, ffmpeg %.2f s CPU", readOurs.v.empty() ? 0.0 : readOurs.v.back(),
                  readTheirs.v.empty() ? 0.0 : readTheirs.v.back());
    std::printf("\n");
    // Flushes so progress shows at once when the output goes to a pipe or file.
    std::fflush(stdout);
  }
  // Limits are ratios of the medians: our probe may take at most as long as FFmpeg's, reading 1.15
  // times and vexo 1.10 times.
  Report("probe", "ms", 1000, probeOurs, probeTheirs, 1.0);
  Report("reading", "s", 1, readOurs, readTheirs, 1.15);
  Report("vexo", "s", 1, vexoOurs, vexoTheirs, 1.10);
  std::printf("decoded frames (pictures + audio frames): ours %lld, ffmpeg %lld\n",
              static_cast<long long>(framesOurs), static_cast<long long>(framesTheirs));
  // PSNR needs both encodes, so it is computed only when both vexo sides ran.
  if (vexoOurs.v.empty() || vexoTheirs.v.empty()) {
    fs::remove_all(dir);
    return 0;
  }
  const double psnrOurs = Psnr(outOurs, concat), psnrTheirs = Psnr(outTheirs, concat);
  // Passes when the two PSNR values differ by at most 0.2 dB in either direction.
  std::printf("PSNR     vexo %.2f dB  ffmpeg %.2f dB  difference %.2f dB (limit 0.2) %s\n", psnrOurs, psnrTheirs,
              psnrOurs - psnrTheirs, std::abs(psnrOurs - psnrTheirs) <= 0.2 ? "ok" : "OVER");
  fs::remove_all(dir);
  return 0;
}
