/*
 * Translates old command-line names into FFmpeg terms. GetTargetPreset expands a -target name into
 * a format, an option table and muxer options for the chosen TV norm. FindEncoder maps codec
 * aliases to encoders and checks the media type. FindOutputFormat maps old -f names to FFmpeg
 * muxers. The functions share no state and may be called in any order.
 */
#include "vexo/Presets.h"

#include <cmath>

namespace vexo {

bool GetTargetPreset(const std::string& target, AVRational sourceRate, TargetPreset& out) {
  // The norm comes from the prefix, and FILM is reached only through "film-"; without a prefix the
  // whole target is the kind. Example: "ntsc-dvd" gives NTSC and "dvd". A bare "dvd" with a 50/1
  // source rate gives PAL, and so does an unknown rate (0/1), through the 25 fps default.
  enum Norm { PAL, NTSC, FILM } norm;
  std::string kind = target;
  if (kind.rfind("pal-", 0) == 0) {
    norm = PAL;
    kind = kind.substr(4);
  } else if (kind.rfind("ntsc-", 0) == 0) {
    norm = NTSC;
    kind = kind.substr(5);
  } else if (kind.rfind("film-", 0) == 0) {
    norm = FILM;
    kind = kind.substr(5);
  } else {
    const double fps = sourceRate.num > 0 && sourceRate.den > 0 ? av_q2d(sourceRate) : 25;
    norm = (std::fabs(fps - 25) < 0.01 || std::fabs(fps - 50) < 0.01) ? PAL : NTSC;
  }
  const bool pal = norm == PAL;
  // Rate string for the tables; the dv branch ignores it and takes 29.97 for FILM too.
  const char* rate = pal ? "25" : norm == FILM ? "23.976" : "29.97";
  // out is reset before the kind is checked, so an unknown kind returns false with an empty
  // preset.
  out = TargetPreset{};
  auto& o = out.options;
  if (kind == "vcd") {
    out.format = "vcd";
    o = {{"vcodec", "mpeg1video"}, {"s", pal ? "352x288" : "352x240"}, {"r", rate},
         {"g", pal ? "15" : "18"}, {"b", "1150"}, {"maxrate", "1150"}, {"minrate", "1150"},
         {"bufsize", "40"}, {"acodec", "mp2"}, {"ab", "224"}, {"ar", "44100"}, {"ac", "2"}};
    out.muxer = {{"packetsize", "2324"}, {"muxrate", "1411200"}};
  } else if (kind == "svcd") {
    out.format = "svcd";
    o = {{"vcodec", "mpeg2video"}, {"s", pal ? "480x576" : "480x480"}, {"r", rate},
         {"g", pal ? "15" : "18"}, {"b", "2040"}, {"maxrate", "2516"}, {"minrate", "0"},
         {"bufsize", "224"}, {"scan_offset", "1"}, {"acodec", "mp2"}, {"ab", "224"},
         {"ar", "44100"}, {"ac", "2"}};
    out.muxer = {{"packetsize", "2324"}};
  } else if (kind == "dvd") {
    out.format = "dvd";
    o = {{"vcodec", "mpeg2video"}, {"s", pal ? "720x576" : "720x480"}, {"r", rate},
         {"g", pal ? "15" : "18"}, {"b", "6000"}, {"maxrate", "9000"}, {"minrate", "0"},
         {"bufsize", "224"}, {"acodec", "ac3"}, {"ab", "448"}, {"ar", "48000"}, {"ac", "2"}};
    out.muxer = {{"packetsize", "2048"}, {"muxrate", "10080000"}};
  } else if (kind == "dv" || kind == "dv50") {
    out.format = "dv";
    // dv50 always takes yuv422p; plain dv takes yuv420p for PAL and yuv411p otherwise.
    o = {{"vcodec", "dvvideo"}, {"s", pal ? "720x576" : "720x480"}, {"r", pal ? "25" : "29.97"},
         {"pix_fmt", kind == "dv50" ? "yuv422p" : pal ? "yuv420p" : "yuv411p"},
         {"acodec", "pcm_s16le"}, {"ar", "48000"}, {"ac", "2"}};
  } else {
    return false;
  }
  return true;
}

const AVCodec* FindEncoder(const std::string& name, AVMediaType type, std::string& note) {
  struct Alias {
    const char* name;
    const char* encoder;
    bool near;  // a relative, not the same codec
  };
  static const Alias kAliases[] = {
      {"h264", "libx264", false},       {"x264", "libx264", false},
      {"xvid", "libxvid", false},       {"mp3", "libmp3lame", false},
      {"vorbis", "libvorbis", false},   {"msmpeg4v1", "msmpeg4v2", true},
      {"msmpeg4v3", "msmpeg4", false},  {"theora", "libtheora", false},
      {"amr_nb", "aac", true},          {"libamr_nb", "aac", true},
      {"amr_wb", "aac", true},          {"libfaac", "aac", false},
      {"faac", "aac", false},           {"mpeg4aac", "aac", false},
  };
  note.clear();
  std::string encoder = name;
  // The first exact match wins. A near alias also fills note: "amr_nb" becomes aac with a note,
  // while "h264" becomes libx264 silently.
  for (const Alias& a : kAliases) {
    if (name == a.name) {
      encoder = a.encoder;
      if (a.near) note = "codec " + name + " is not available; " + encoder + " is used instead";
      break;
    }
  }
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder.c_str());
  if (!codec) {
    // A codec name that is not an encoder name ("mpeg4" is both; "aac" too).
    const AVCodecDescriptor* d = avcodec_descriptor_get_by_name(encoder.c_str());
    // The descriptor's codec id then finds any encoder registered for that codec.
    if (d) codec = avcodec_find_encoder(d->id);
  }
  // A name found for the other media type yields null, for example "mp3" asked for as video.
  if (codec && codec->type != type) return nullptr;
  return codec;
}

const AVOutputFormat* FindOutputFormat(const std::string& name, std::string& note) {
  // note stays empty on every path. The old JPEG names map to mjpeg, and other names go to
  // av_guess_format unchanged, which returns null for a name it does not know.
  note.clear();
  std::string use = name;
  if (name == "singlejpeg" || name == "jpeg" || name == "jpg") {
    use = "mjpeg";
  }
  return av_guess_format(use.c_str(), nullptr, nullptr);
}

}  // namespace vexo
