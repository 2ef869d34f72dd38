/*
 * Probes a media file through the media library and fills a _HyrFileInfo with its duration,
 * overall bit rate and one record per video, audio or data stream. GetAVFileInfo first turns the
 * path into file-system bytes with ToFileSystemPath, opens a source for probing, hands the
 * duration to SplitDuration and then passes each stream to AddStreamRecord. AddStreamRecord names
 * the codec through GetCodecDescription and clamps every 64-bit rate with ClampToInt. The
 * remaining functions cut names out of a path at its last "/" or "." and touch no file.
 */
#include "conversion/MediaProbe.h"

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <memory>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "medialib/medialib.h"

namespace {

// Saturates instead of wrapping, so a bit rate of 3,000,000,000 is stored as INT_MAX rather than
// as a negative number.
int ClampToInt(int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Plain PCM reports its real rate: rate * channels * bits per sample; 0 for others.
int PcmBitsPerSample(AVCodecID id) {
  // Covers both signs and byte orders of 16-bit PCM, plus the 8-bit forms including mu-law and
  // A-law; every other codec falls through to 0, so the caller uses the bit rate it is given
  // instead.
  switch (id) {
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_S16BE:
    case AV_CODEC_ID_PCM_U16LE:
    case AV_CODEC_ID_PCM_U16BE:
      return 16;
    case AV_CODEC_ID_PCM_S8:
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_MULAW:
    case AV_CODEC_ID_PCM_ALAW:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

bool ToFileSystemPath(const wxString& path, std::string& out) {
  if (path.empty()) return false;
  const wxCharBuffer bytes = path.fn_str();
  if (!bytes.data() || bytes.length() == 0) return false;
  // Converting the bytes back and comparing them catches characters the file-system encoding
  // cannot hold.
  if (wxString(bytes.data(), *wxConvFileName) != path) return false;
  // The encoder receives its arguments in UTF-8: a name whose bytes are no UTF-8 text
  // (the toolkit keeps such bytes in private characters) would name another file there.
  const wxScopedCharBuffer utf8 = path.utf8_str();
  if (utf8.length() != bytes.length() || std::memcmp(utf8.data(), bytes.data(), bytes.length()) != 0)
    return false;
  // A replacement character marks a name the toolkit could not decode: the bytes it
  // stands for are lost, so the text names some other file, or none.
  struct stat st;
  // The check runs only when a replacement character is present; such a name is still accepted if
  // those exact bytes name an existing file.
  if (path.Find(wxUniChar(0xFFFD)) != wxNOT_FOUND && ::stat(bytes.data(), &st) != 0) return false;
  // Every false return above leaves `out` as the caller passed it.
  out.assign(bytes.data(), bytes.length());
  return true;
}

void SplitDuration(int64_t durationUs, _HyrFileInfo& info) {
  // The fields are cleared first, so the early return below leaves all four at 0.
  info.nHour = info.nMinute = info.nSecond = info.nMicroSecond = 0;
  if (durationUs == AV_NOPTS_VALUE) return;
  // Example: 3,723,500,000 microseconds gives 3723 seconds, which is 1 hour, 2 minutes, 3 seconds
  // and 500,000 microseconds.
  const int64_t seconds = durationUs / 1000000;
  info.nMicroSecond = static_cast<int>(durationUs % 1000000);
  info.nSecond = static_cast<int>(seconds % 60);
  info.nMinute = static_cast<int>((seconds / 60) % 60);
  info.nHour = ClampToInt(seconds / 3600);
}

wxString GetCodecDescription(const AVCodecParameters& par, const std::string& label) {
  if (!label.empty()) return wxString::FromUTF8(label.c_str());
  // The codec's common name, not a decoder's internal one ("mp3float" is "mp3").
  if (par.codec_id != AV_CODEC_ID_NONE && avcodec_find_decoder(par.codec_id))
    return wxString::FromUTF8(avcodec_get_name(par.codec_id));
  // Reached only when no decoder exists for the codec.
  if (par.codec_id == AV_CODEC_ID_MPEG2TS) return "mpeg2ts";
  if (par.codec_id != AV_CODEC_ID_NONE) {
    if (const AVCodecDescriptor* d = avcodec_descriptor_get(par.codec_id))
      if (d->name && *d->name) return wxString::FromUTF8(d->name);
  }
  // A video tag prints its four bytes lowest first, so bytes 'a','b','c','d' give "abcd"; other
  // types print at least four hex digits, so tag 1 gives "0x0001".
  const uint32_t tag = par.codec_tag;
  if (par.codec_type == AVMEDIA_TYPE_VIDEO)
    return wxString::Format("%c%c%c%c", static_cast<char>(tag & 0xff),
                            static_cast<char>((tag >> 8) & 0xff),
                            static_cast<char>((tag >> 16) & 0xff),
                            static_cast<char>((tag >> 24) & 0xff));
  return wxString::Format("0x%04x", tag);
}

void AddStreamRecord(const medialib::MlStream& stream, _HyrFileInfo& info) {
  // A stream without codec parameters adds no record.
  if (!stream.par) return;
  const AVCodecParameters& par = *stream.par;
  const wxString description = GetCodecDescription(par, stream.label);
  switch (par.codec_type) {
    case AVMEDIA_TYPE_VIDEO: {
      if (stream.attached_pic) return;  // a cover picture, not a video stream
      _VideoStreamInfo v;
      v.strCodec = description;
      // Unlabelled raw video adds its pixel format, e.g. "rawvideo, yuv420p".
      if (par.codec_id == AV_CODEC_ID_RAWVIDEO && stream.label.empty()) {
        if (const char* pix = av_get_pix_fmt_name(static_cast<AVPixelFormat>(par.format)))
          v.strCodec << ", " << pix;
      }
      // A width of 0 leaves size and frame rate at the record's defaults; a rate of 30000/1001 is
      // stored as about 29.97.
      if (par.width != 0) {
        v.nWidth = par.width;
        v.nHeight = par.height;
        if (stream.frame_rate.den != 0)
          v.fFrameRate = static_cast<float>(stream.frame_rate.num) /
                         static_cast<float>(stream.frame_rate.den);
      }
      // A negative declared rate means none was declared, and the codec parameters' rate is used
      // instead.
      v.nBitRate = ClampToInt(stream.declared_bit_rate >= 0 ? stream.declared_bit_rate : par.bit_rate);
      info.arrVideo.Add(v);
      break;
    }
    case AVMEDIA_TYPE_AUDIO: {
      _AudioStreamInfo a;
      a.strCodec = description;
      a.nChannels = par.ch_layout.nb_channels;
      a.nSampleRate = par.sample_rate;
      const int bits = PcmBitsPerSample(par.codec_id);
      // Example: 16-bit PCM at 44100 Hz with 2 channels gives 44100 * 2 * 16 = 1,411,200 bits per
      // second.
      if (stream.declared_bit_rate >= 0)
        a.nBitRate = ClampToInt(stream.declared_bit_rate);
      else if (bits)
        a.nBitRate = ClampToInt(static_cast<int64_t>(par.sample_rate) * a.nChannels * bits);
      else
        a.nBitRate = ClampToInt(par.bit_rate);
      info.arrAudio.Add(a);
      break;
    }
    case AVMEDIA_TYPE_DATA: {
      _DataStreamInfo d;
      d.strCodec = description;
      d.nBitRate = ClampToInt(stream.declared_bit_rate >= 0 ? stream.declared_bit_rate : par.bit_rate);
      info.arrData.Add(d);
      break;
    }
    default:
      break;
  }
}

bool GetAVFileInfo(const wxString& path, _HyrFileInfo& info) {
  info.strPath = path;
  // The integers are reset before any check, so every false return leaves them at 0.
  info.nHour = info.nMinute = info.nSecond = info.nMicroSecond = info.nBitRate = 0;
  std::string fsPath;
  if (!ToFileSystemPath(path, fsPath)) return false;

  medialib::MlOpenOptions options;
  options.forProbe = true;  // DVD settings all zero
  std::unique_ptr<medialib::MlSource> src;
  // A negative result or an empty source counts as failure.
  if (medialib::ml_open(fsPath, options, src) < 0 || !src) return false;
  src->findStreamInfo();  // a file whose streams cannot be analysed still tells what it holds

  SplitDuration(src->durationUs(), info);
  const int64_t bitRate = src->bitRate();
  // A zero overall rate is stored as -1, so it differs from the 0 left by a failed probe.
  info.nBitRate = bitRate == 0 ? -1 : ClampToInt(bitRate);
  for (int i = 0; i < src->streamCount(); ++i) AddStreamRecord(src->stream(i), info);
  return true;  // the source closes everything it opened
}

wxString GetFileName(const wxString& path) { return path.AfterLast('/'); }

wxString GetFileNameNoExt(const wxString& path) {
  const wxString name = GetFileName(path);
  const int dot = name.Find('.', true);
  // "clip.mp4" gives "clip" (4 < 6), "notes.backup" stays whole (7), and ".avi" gives an empty
  // name.
  if (dot != wxNOT_FOUND && name.length() - static_cast<size_t>(dot) < 6) return name.Left(dot);
  return name;
}

wxString GetFileExt(const wxString& path) {
  const wxString name = GetFileName(path);
  const int dot = name.Find('.', true);
  // "archive.tar.gz" gives "gz"; a name such as ".hidden" gives nothing.
  if (dot == wxNOT_FOUND || dot == 0) return wxString();
  return name.Mid(dot + 1);
}

wxString GetFilePathNoExt(const wxString& path) {
  // The search covers folder names too, so "/x.d/clip" gives "/x".
  const int dot = path.Find('.', true);
  return dot == wxNOT_FOUND ? path : path.Left(dot);
}
