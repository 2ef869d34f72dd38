// What a run of the encoder is asked to do, in FFmpeg's own units, resolved from the
// command line by OptionMap. Plain data, owned by the transcoder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

namespace vexo {

// One entry for a codec's or the muxer's option dictionary, with the command-line
// option it came from (named in the warning when nothing takes the entry).
struct OptEntry {
  std::string key;
  std::string value;
  std::string option;
};

struct VideoSettings {
  bool disabled = false;     // -vn, or the output format carries no video
  std::string codec;         // encoder name after aliases; empty: the format's default
  int width = 0, height = 0; // picture size before padding; 0: the cropped source's
  AVRational rate{0, 1};     // 0/1: the source's
  double displayAspect = 0;  // 0: keep the source's sample aspect
  AVPixelFormat pixFmt = AV_PIX_FMT_NONE;
  int cropTop = 0, cropBottom = 0, cropLeft = 0, cropRight = 0;
  int padTop = 0, padBottom = 0, padLeft = 0, padRight = 0;
  uint32_t padColor = 0x000000;  // RGB
  bool deinterlace = false;
  double qscale = -1;        // fixed quantiser; -1: rate control
  int pass = 0;              // 0, 1 or 2
  std::string passLogFile = "ffmpeg2pass";
  int topFieldFirst = -1;    // 1 top first, 0 bottom first, -1 as decoded
  bool psnr = false;
  bool vstats = false;
  std::string motionEst;     // -me as given; translated for the chosen encoder
  std::vector<uint16_t> intraMatrix, interMatrix;  // 64 values or empty
  std::string rcOverride;    // "start,end,q/..."
  int64_t bitRate = 0;       // bit/s; 0: the encoder's default
  std::vector<OptEntry> opts;  // encoder options
  std::string flags;         // "+mv4+loop..." for the generic "flags"
  std::string mpvFlags;      // "+qp_rd..." for "mpv_flags"
};

struct AudioSettings {
  bool disabled = false;
  std::string codec;
  int64_t bitRate = 0;       // bit/s; 0: the encoder's default
  int sampleRate = 0;        // 0: the source's (or the encoder's nearest)
  int channels = 0;          // 0: the source's
  std::vector<OptEntry> opts;
};

struct Settings {
  std::string input, output, format;
  bool protocol = false, overwrite = false;
  int64_t startUs = 0;       // -ss, input side
  int64_t durationUs = 0;    // -t; 0 or less: the whole input
  int64_t itsOffsetUs = 0;   // -itsoffset
  int64_t vframes = -1;
  bool copyTs = false, bitexact = false, benchmark = false, dump = false, hex = false;
  bool realTime = false, loop = false;
  int vsync = 1;             // 0 pass timestamps, 1 constant rate, 2 variable rate
  int threads = 0;           // 0: automatic
  VideoSettings video;
  AudioSettings audio;
  std::vector<OptEntry> decoderOpts;
  std::vector<OptEntry> muxerOpts;
  std::vector<std::pair<std::string, std::string>> metadata;  // output metadata, in order
};

}  // namespace vexo
