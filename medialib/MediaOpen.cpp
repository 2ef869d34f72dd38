#include "medialib/medialib.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

extern "C" {
#include <libavutil/avutil.h>
}

#include "medialib/AacSource.h"
#include "medialib/FfSource.h"
#include "medialib/IfoSource.h"
#include "medialib/MovEnc.h"
#include "medialib/X264Enc.h"

namespace medialib {

namespace {
std::once_flag g_registerOnce;
}

void ml_register_all() {
  std::call_once(g_registerOnce, [] {
    // FFmpeg 5.1 registers its own formats statically; the system's own readers
    // are found by ml_open's rules, the layer's writers and encoder are registered
    // here, once. The library's log level stays its default: vexo sets its own.
    movenc_init();
    ml_register_encoder(&x264_encoder);
  });
}

namespace {

// The text after the file name's last ".", or empty when the name has none.
std::string FileExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

}  // namespace

bool HasProbeOffsetExtension(const std::string& path) {
  const std::string ext = FileExtension(path);
  if (ext.empty()) return false;
  std::string list = kProbeOffsetExtensions;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string entry = list.substr(start, comma - start);
    if (!entry.empty() && strcasecmp(entry.c_str(), ext.c_str()) == 0) return true;
    start = comma + 1;
  }
  return false;
}

namespace {

// The format found in kProbeSize bytes at kProbeOffset, or null.
const AVInputFormat* ProbeAtOffset(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  std::vector<unsigned char> buf(kProbeSize + AVPROBE_PADDING_SIZE, 0);
  size_t n = 0;
  if (fseeko(f, kProbeOffset, SEEK_SET) == 0) n = std::fread(buf.data(), 1, kProbeSize, f);
  std::fclose(f);
  if (n == 0) return nullptr;
  AVProbeData pd{};
  pd.filename = path.c_str();
  pd.buf = buf.data();
  pd.buf_size = static_cast<int>(n);
  return av_probe_input_format(&pd, 1);
}

}  // namespace

int ml_open(const std::string& path, const MlOpenOptions& options, std::unique_ptr<MlSource>& out) {
  ml_register_all();
  out.reset();
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return AVERROR(errno);
  if (!S_ISREG(st.st_mode)) return kMlNotRegularFile;

  // The system's own readers, ahead of FFmpeg: DVD title sets, raw AAC (ADTS) files.
  const std::string ext = FileExtension(path);
  if (strcasecmp(ext.c_str(), "ifo") == 0) return IfoSource::Open(path, options, RealTarvelApi(), out);
  if (strcasecmp(ext.c_str(), "aac") == 0 && AacSource::BeginsWithAdts(path))
    return AacSource::Open(path, options, out);

  const AVInputFormat* fmt = nullptr;
  if (HasProbeOffsetExtension(path)) fmt = ProbeAtOffset(path);  // none found: usual probing from byte 0

  return FfSource::Open(path, fmt, options, out);
}

void safe_exit(int status) {
  std::fputs(status ? "vexo failed.\n" : "vexo success.\n", stderr);
  std::fflush(stderr);
  std::exit(status);
}

}  // namespace medialib
