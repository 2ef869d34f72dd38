// Names of the 2005 command line that FFmpeg 5.1 knows otherwise: -target presets,
// codec aliases and output-format aliases.
#pragma once

#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace vexo {

struct TargetPreset {
  std::string format;  // output format the preset implies
  std::vector<std::pair<std::string, std::string>> options;  // table options, applied first
  std::vector<std::pair<std::string, std::string>> muxer;    // muxer options (FFmpeg units)
};

// "vcd", "svcd", "dvd", "dv", "dv50", each optionally prefixed "pal-", "ntsc-" or
// "film-"; without a prefix the norm follows `sourceRate` (25 or 50 fps: PAL; else NTSC).
// False for an unknown target.
bool GetTargetPreset(const std::string& target, AVRational sourceRate, TargetPreset& out);

// The encoder for a codec name of the command line ("h264", "mp3", "xvid", "vorbis"...),
// or null. `note` is set when the name was replaced by a near relative.
const AVCodec* FindEncoder(const std::string& name, AVMediaType type, std::string& note);

// FFmpeg's output format for a -f name ("singlejpeg"...), or null ("kddi" and "docomo"
// are the media library layer's own). `note` is set when the name was replaced by a
// near relative.
const AVOutputFormat* FindOutputFormat(const std::string& name, std::string& note);

}  // namespace vexo
