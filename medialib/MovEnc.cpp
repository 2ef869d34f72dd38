/*
 * Writes the MOV family of containers (the rows of kMovFormats) to a seekable AVIOContext through
 * three calls made in order. mov_write_header checks the streams, sets the mode, track IDs and
 * timescales, and writes the leading boxes. mov_write_packet appends each packet to one "mdat" and
 * records its position, size, sample count and times in the track's index. mov_write_trailer
 * patches the "mdat" size and builds "moov" from that index. Boxes of unknown size are opened by
 * BeginBox with a zero size and closed by UpdateSize, which seeks back and fills it in.
 */
#include "medialib/MovEnc.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
}

#include "platform/MultiByteToWideChar.h"

namespace medialib {

namespace {

// The eight formats, in registration order.
const MlWriterFormat kMovFormats[] = {
    {"mov", "mov format", nullptr, "mov", AV_CODEC_ID_AAC, AV_CODEC_ID_MPEG4, MODE_MOV},
    {"3gp", "3gp format", nullptr, "3gp", AV_CODEC_ID_AMR_NB, AV_CODEC_ID_H263, MODE_3GP},
    {"mp4", "mp4 format", "application/mp4", "mp4,m4a", AV_CODEC_ID_AAC, AV_CODEC_ID_MPEG4, MODE_MP4},
    {"psp", "psp mp4 format", nullptr, "mp4,psp", AV_CODEC_ID_AAC, AV_CODEC_ID_MPEG4, MODE_PSP},
    {"3g2", "3gp2 format", nullptr, "3g2", AV_CODEC_ID_AMR_NB, AV_CODEC_ID_H263, MODE_3G2},
    {"kddi", "kddi 3gp2 format", nullptr, "3g2", AV_CODEC_ID_AMR_NB, AV_CODEC_ID_MPEG4, MODE_KDDI},
    {"docomo", "docomo 3gp format", nullptr, "3gp", AV_CODEC_ID_AMR_NB, AV_CODEC_ID_MPEG4, MODE_DOCOMO},
    {"ipod", "iPod MP4 format", nullptr, "m4v,mp4,m4a", AV_CODEC_ID_AAC, AV_CODEC_ID_H264, MODE_IPOD},
};

constexpr int64_t kMacEpochOffset = 2082844800;  // seconds from 1904-01-01 to 1970-01-01
constexpr uint32_t kUuidWords[3] = {0x21D24FCE, 0xBB88695C, 0xFAC9C740};  // after "PROF" and "USMT"
constexpr unsigned char kKddiUuid[12] = {0xA8, 0x8C, 0x11, 0xD4, 0x81, 0x97, 0x00, 0x90, 0x27, 0x08, 0x77, 0x03};
constexpr const char* kQuickTimeRequirement = "QuickTime 6.0 or greater";
constexpr int kUsmtUnits = 256;  // the conversion buffer of the "psp" metadata entries

// The "ftyp" contents for a mode: major brand, minor version and compatible brands. Tag writes
// each brand as four raw bytes, so every string needs four characters.
struct Brands {
  const char* major;
  uint32_t minor;
  std::vector<const char*> compatible;
};

// MODE_MP4 takes the default row; MODE_MOV reaches the default only in theory, since
// mov_write_header writes no "ftyp" for it.
Brands BrandsFor(int mode) {
  switch (mode) {
    case MODE_3GP: return {"3gp4", 0x200, {"3gp4"}};
    case MODE_3G2: return {"3g2a", 0x200, {"3g2a"}};
    case MODE_PSP: return {"MSNV", 0x0100002C, {"MSNV", "isom", "mp42"}};
    case MODE_KDDI: return {"kddi", 0, {"kddi", "3g2a", "mp41", "3gp5"}};
    case MODE_DOCOMO: return {"mmp4", 1, {"mmp4", "3gp5", "3gp4"}};
    case MODE_IPOD: return {"M4V ", 1, {"M4V ", "M4A ", "mp42", "isom"}};
    default: return {"isom", 0x200, {"mp41"}};
  }
}

// av_codec_get_tag takes a null-terminated list of tables, hence the two-element array; it returns
// 0 when the codec has no tag in the table.
uint32_t TagFrom(const AVCodecTag* table, AVCodecID id) {
  const AVCodecTag* tables[] = {table, nullptr};
  return av_codec_get_tag(tables, id);
}

// The MP4 object types this writer describes in "esds".
int Mp4ObjectType(AVCodecID id) {
  // MP2 and MP3 share one value; any other codec gets 0, which WriteEsds writes as it is.
  switch (id) {
    case AV_CODEC_ID_MPEG4: return 0x20;
    case AV_CODEC_ID_H264: return 0x21;
    case AV_CODEC_ID_AAC: return 0x40;
    case AV_CODEC_ID_MP2:
    case AV_CODEC_ID_MP3: return 0x6B;
    default: return 0;
  }
}

// Bytes of an AMR-NB frame by the mode in bits 3-6 of its first byte; 0: the walk ends.
int AmrFrameSize(uint8_t first) {
  // The index is a 4-bit field, so every byte value maps inside the 16 entries; a 0 entry stops
  // mov_write_packet's frame walk.
  static const int kSize[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 1};
  return kSize[(first >> 3) & 0x0F];
}

// The 3GPP-style modes, in which WriteVideoEntry tags H.263 as "s263" in place of the table's tag.
bool IsMp4Family3gpp(int mode) {
  return mode == MODE_3GP || mode == MODE_3G2 || mode == MODE_KDDI || mode == MODE_DOCOMO;
}

// Total bytes of a descriptor: one tag byte, PutDescr's 1 to 4 length bytes, then the payload.
// Example: a 20-byte payload takes 2 + 20 = 22, and a 200-byte one takes 3 + 200 = 203.
unsigned DescrLength(unsigned len) {
  if (len < 0x80) return 2 + len;
  if (len < 0x4000) return 3 + len;
  if (len < 0x200000) return 4 + len;
  return 5 + len;
}

// An object-descriptor tag and its length in the fewest 7-bit groups.
void PutDescr(AVIOContext* pb, int tag, unsigned size) {
  avio_w8(pb, tag);
  if (size >= 0x10000000) return;
  // Example: size 200 needs two groups, so the loop writes 0x81 (the high group 1 with the
  // continuation bit) and then 0x48 (200 - 128 = 72); every byte except the last has bit 0x80 set.
  int groups = size < 0x80 ? 1 : size < 0x4000 ? 2 : size < 0x200000 ? 3 : 4;
  for (int g = groups - 1; g >= 0; --g) {
    const int bits = (size >> (7 * g)) & 0x7F;
    avio_w8(pb, g ? (bits | 0x80) : bits);
  }
}

// Counts one more sample of `value`: the last run grows while the value stays.
void AddRun(std::vector<std::pair<uint32_t, uint32_t>>& runs, uint32_t value) {
  // Each pair is (count, value), the order in which stts and ctts rows are written; a change of
  // value starts a new pair even if that value appeared earlier.
  if (!runs.empty() && runs.back().second == value) ++runs.back().first;
  else runs.emplace_back(1, value);
}

// Text as UTF-16 units in a zeroed buffer of kUsmtUnits; returns the units including
// the terminator.
int ToUsmtUnits(const std::string& text, uint16_t (&units)[kUsmtUnits]) {
  // The buffer is cleared on each call because WriteMovieUsmt reuses it for several texts; the
  // source length passed includes the terminating zero.
  std::fill(std::begin(units), std::end(units), 0);
  return platform::MultiByteToWideChar(platform::kCodePageSystem, 0, text.c_str(), static_cast<int>(text.size()) + 1,
                                       units, kUsmtUnits);
}

}  // namespace

// ml_register_writer skips names already listed, so a second call adds nothing.
void movenc_init() {
  for (const MlWriterFormat& f : kMovFormats) ml_register_writer(&f);
}

// Any name not listed, "mp4" among them, yields MODE_MP4; the row's own mode field is not read
// here.
int MovModeForName(const std::string& name) {
  if (name == "3gp") return MODE_3GP;
  if (name == "3g2") return MODE_3G2;
  if (name == "mov") return MODE_MOV;
  if (name == "psp") return MODE_PSP;
  if (name == "kddi") return MODE_KDDI;
  if (name == "docomo") return MODE_DOCOMO;
  if (name == "ipod") return MODE_IPOD;
  return MODE_MP4;
}

MovWriter::MovWriter(const MlWriterFormat& format, AVIOContext* pb, const MovMetadata& meta,
                     std::vector<MovStream> streams)
    : format_(format), pb_(pb), meta_(meta), streams_(std::move(streams)) {
  // Genre is held to at most 31 bytes before any box is written.
  if (meta_.genre.size() > 31) meta_.genre.resize(31);
}

// Writes the first four bytes of `fourcc` as they are; the caller must pass at least four bytes.
void MovWriter::Tag(const char* fourcc) { avio_write(pb_, reinterpret_cast<const unsigned char*>(fourcc), 4); }

// Opens a box by recording its start and writing a zero size and the type; the caller writes the
// body and then passes the returned position to UpdateSize.
int64_t MovWriter::BeginBox(const char* type) {
  const int64_t pos = avio_tell(pb_);
  avio_wb32(pb_, 0);  // the size, written by UpdateSize
  Tag(type);
  return pos;
}

// Opens a box whose type is a codec tag from the libavformat tables or from MKTAG, which pack the
// first character in the low byte.
int64_t MovWriter::BeginBox(uint32_t codecTag) {
  const int64_t pos = avio_tell(pb_);
  avio_wb32(pb_, 0);
  avio_wl32(pb_, codecTag);  // a codec tag is kept in reading order
  return pos;
}

// The distance from `pos` to the current position is the full box size, header included; it
// replaces the zero at `pos`, and writing resumes at the end. Example: a box begun at 100 whose
// body ends at 140 gets size 40.
int64_t MovWriter::UpdateSize(int64_t pos) {
  const int64_t cur = avio_tell(pb_);
  avio_seek(pb_, pos, SEEK_SET);
  avio_wb32(pb_, static_cast<uint32_t>(cur - pos));
  avio_seek(pb_, cur, SEEK_SET);
  return cur - pos;
}

// ---------------------------------------------------------------- header

int MovWriter::mov_write_header() {
  // Every box size and the "mdat" size are patched after the fact, so output that cannot seek is
  // refused before anything is written.
  if (!(pb_->seekable & AVIO_SEEKABLE_NORMAL)) {
    av_log(nullptr, AV_LOG_ERROR, "MOV-family output needs a file that can seek\n");
    return -1;
  }
  const int n = static_cast<int>(streams_.size());
  // mov_.tracks is indexed by stream number and bounded by MOV_MAX_TRACKS.
  if (n > MOV_MAX_TRACKS) {
    av_log(nullptr, AV_LOG_ERROR, "at most %d streams can be written\n", MOV_MAX_TRACKS);
    return -1;
  }
  // Each stream needs a sample-description tag: a MOV table tag, or else a RIFF one with a
  // warning. A codec in neither table, or a stream that is neither video nor audio, makes the
  // header fail with -1.
  int videos = 0, audios = 0;
  for (const MovStream& s : streams_) {
    const AVCodecParameters* c = s.par;
    if (c->codec_type == AVMEDIA_TYPE_VIDEO) {
      ++videos;
      if (!TagFrom(avformat_get_mov_video_tags(), c->codec_id)) {
        if (!TagFrom(avformat_get_riff_video_tags(), c->codec_id)) return -1;
        av_log(nullptr, AV_LOG_WARNING, "Warning, using MS style video codec tag, the file may be unplayable!\n");
      }
    } else if (c->codec_type == AVMEDIA_TYPE_AUDIO) {
      ++audios;
      if (!TagFrom(avformat_get_mov_audio_tags(), c->codec_id)) {
        if (!TagFrom(avformat_get_riff_audio_tags(), c->codec_id)) return -1;
        av_log(nullptr, AV_LOG_WARNING, "Warning, using MS style audio codec tag, the file may be unplayable!\n");
      }
    } else {
      return -1;  // no sample description for other streams
    }
  }
  // The mode comes from the format's name, not its mode field; every later step reads mov_.mode or
  // the per-track copy set below.
  mov_.mode = MovModeForName(format_.name);
  if (mov_.mode == MODE_PSP) {
    // MODE_PSP requires exactly one video and one audio stream, and a picture of at most 76800
    // pixels (320x240 is exactly that) unless it is 480x272.
    if (n != 2 || videos != 1 || audios != 1) {
      av_log(nullptr, AV_LOG_ERROR, "PSP mode need one video and one audio stream\n");
      return -1;
    }
    for (const MovStream& s : streams_) {
      const AVCodecParameters* c = s.par;
      if (c->codec_type == AVMEDIA_TYPE_VIDEO && c->width * c->height > 76800 &&
          !(c->width == 480 && c->height == 272)) {
        av_log(nullptr, AV_LOG_ERROR, "error: PSP mode need width*height < 76800 or must be 480x272\n");
        return -1;
      }
    }
  }

  mov_.nb_streams = n;
  mov_.timescale = 90000;
  // Every track slot gets the mode, used or not, because WriteTrak and its helpers read the
  // track's own copy.
  for (int i = 0; i < MOV_MAX_TRACKS; ++i) mov_.tracks[i].mode = mov_.mode;
  for (int i = 0; i < n; ++i) {
    MOVIndex& t = mov_.tracks[i];
    t.enc = &streams_[i];
    const AVMediaType type = streams_[i].par->codec_type;
    // One metadata bit rate applies to all video streams and one to all audio streams; they end up
    // in "esds". Track IDs are 1-based stream numbers. Video samples are timed in the 90 kHz movie
    // timescale from the first packet on, while audio timescales are set only in WriteMoov.
    t.bit_rate = type == AVMEDIA_TYPE_VIDEO ? meta_.video_bit_rate : type == AVMEDIA_TYPE_AUDIO ? meta_.audio_bit_rate : 0;
    t.trackID = i + 1;
    if (type == AVMEDIA_TYPE_VIDEO) t.timescale = mov_.timescale;
  }

  if (mov_.mode != MODE_MOV) WriteFtyp();
  if (mov_.mode == MODE_PSP) WriteUuidProf();
  if (mov_.mode == MODE_KDDI) {
    if (!meta_.title.empty() || !meta_.author.empty() || !meta_.copyright.empty() || !meta_.comment.empty())
      WriteUuidProp();
    WriteUuidCpgd();
  }
  avio_flush(pb_);
  return 0;
}

void MovWriter::WriteFtyp() {
  const Brands b = BrandsFor(mov_.mode);
  // The size is known up front: 16 bytes of header, major brand and minor version, plus four per
  // compatible brand. Example: MODE_PSP with three brands gives 16 + 12 = 28.
  avio_wb32(pb_, 16 + 4 * static_cast<uint32_t>(b.compatible.size()));
  Tag("ftyp");
  Tag(b.major);
  avio_wb32(pb_, b.minor);
  for (const char* c : b.compatible) Tag(c);
}

// Relies on the two streams mov_write_header requires for MODE_PSP: the video one, and the other,
// which is taken as audio. The IDs match the trackIDs set there.
void MovWriter::WriteUuidProf() {
  const MovStream* video = nullptr;
  const MovStream* audio = nullptr;
  int videoId = 0, audioId = 0;
  for (int i = 0; i < mov_.nb_streams; ++i) {
    if (streams_[i].par->codec_type == AVMEDIA_TYPE_VIDEO) video = &streams_[i], videoId = i + 1;
    else audio = &streams_[i], audioId = i + 1;
  }
  const AVCodecParameters* v = video->par;
  const AVCodecParameters* a = audio->par;
  // Picture rate as 16.16 fixed point from the time base, den/num; the max guards a zero
  // numerator. Example: time base 1001/30000 gives 30000 * 65536 / 1001 = 1964115.
  const uint32_t frameRate =
      static_cast<uint32_t>(static_cast<int64_t>(video->time_base.den) * 0x10000 / std::max(1, video->time_base.num));
  // Whole kbit/s, e.g. 128000 becomes 128.
  const int audioKbit = meta_.audio_bit_rate / 1000, videoKbit = meta_.video_bit_rate / 1000;
  // Only 160x112 video is described with that size; every other size is written as 320x240.
  const bool small = v->width == 160 && v->height == 112;

  // Fixed sizes: a 32-byte header with UUID and section count, then sections of 20, 44 and 52
  // bytes, 148 in all.
  avio_wb32(pb_, 148);
  Tag("uuid");
  Tag("PROF");
  for (uint32_t w : kUuidWords) avio_wb32(pb_, w);
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 3);  // sections

  avio_wb32(pb_, 20);
  Tag("FPRF");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 0);

  avio_wb32(pb_, 44);
  Tag("APRF");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, audioId);
  Tag("mp4a");
  avio_wb32(pb_, 0x20F);
  avio_wb32(pb_, 0);
  avio_wb32(pb_, audioKbit);
  avio_wb32(pb_, audioKbit);
  avio_wb32(pb_, a->sample_rate);
  avio_wb32(pb_, a->ch_layout.nb_channels);

  avio_wb32(pb_, 52);
  Tag("VPRF");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, videoId);
  if (v->codec_id == AV_CODEC_ID_H264) {
    Tag("avc1");
    avio_wb16(pb_, 0x014D);
    avio_wb16(pb_, 0x0015);
  } else {
    Tag("mp4v");
    avio_wb16(pb_, 0);
    avio_wb16(pb_, 0x0103);
  }
  avio_wb32(pb_, 0);
  avio_wb32(pb_, videoKbit);
  avio_wb32(pb_, videoKbit);
  avio_wb32(pb_, frameRate);
  avio_wb32(pb_, frameRate);
  avio_wb16(pb_, small ? 160 : 320);
  avio_wb16(pb_, small ? 112 : 240);
  avio_wb32(pb_, 0x00010001);
}

void MovWriter::WriteUuidProp() {
  const std::pair<const char*, const std::string*> entries[] = {
      {"titl", &meta_.title}, {"athr", &meta_.author}, {"rght", &meta_.copyright}, {"memo", &meta_.comment}};
  // 28 bytes of header and UUID, four entries of 9 bytes plus their text, and 12 for "vrsn",
  // giving 76 plus the text lengths; each text is written with its terminating zero, so an empty
  // one still takes a 9-byte entry.
  uint32_t size = 76;
  for (const auto& e : entries) size += static_cast<uint32_t>(e.second->size());
  avio_wb32(pb_, size);
  Tag("uuid");
  Tag("prop");
  avio_write(pb_, kKddiUuid, sizeof kKddiUuid);
  avio_wb32(pb_, 0);
  for (const auto& e : entries) {
    avio_wb32(pb_, static_cast<uint32_t>(e.second->size()) + 9);
    Tag(e.first);
    avio_write(pb_, reinterpret_cast<const unsigned char*>(e.second->c_str()), static_cast<int>(e.second->size()) + 1);
  }
  avio_wb32(pb_, 12);
  Tag("vrsn");
  avio_wb32(pb_, 0x037C5375);
}

// Fixed 44 bytes: 24 of header and UUID plus five zero words.
void MovWriter::WriteUuidCpgd() {
  avio_wb32(pb_, 44);
  Tag("uuid");
  Tag("cpgd");
  avio_write(pb_, kKddiUuid, sizeof kKddiUuid);
  for (int i = 0; i < 5; ++i) avio_wb32(pb_, 0);
}

// ---------------------------------------------------------------- packets

void MovWriter::WriteMdatHeader(bool large) {
  // Records where "mdat" starts so the trailer can patch its size. The large form puts 1 in the
  // 32-bit size field and reserves 8 zero bytes after the type for the 64-bit size.
  mov_.mdat_pos = avio_tell(pb_);
  mov_.mdat_large = large;
  mov_.mdat_bytes = 0;
  avio_wb32(pb_, large ? 1 : 0);
  Tag("mdat");
  if (large) avio_wb64(pb_, 0);
}

int MovWriter::mov_write_packet(const AVPacket& pkt) {
  // A stream index outside the header's streams is rejected; an empty packet returns 0 and leaves
  // no index entry.
  if (pkt.stream_index < 0 || pkt.stream_index >= mov_.nb_streams) return -1;
  const int size = pkt.size;
  if (!size) return 0;
  MOVIndex& trk = mov_.tracks[pkt.stream_index];
  const MovStream& st = streams_[pkt.stream_index];
  const AVCodecParameters* enc = st.par;

  // Samples in the packet: one for video and for most audio, but PCM counts one sample per channel
  // set. Example: 4096 bytes of 16-bit stereo give 4096 / 4 = 1024.
  unsigned samplesInChunk = 1;
  if (enc->codec_type == AVMEDIA_TYPE_AUDIO) {
    const int channels = std::max(1, enc->ch_layout.nb_channels);
    if (enc->codec_id == AV_CODEC_ID_AMR_NB) {
      // Count the frames the packet holds; a frame of unknown size ends the walk.
      int len = 0;
      samplesInChunk = 0;
      // At most 100 frames are counted, and a packet with no frame of known size still counts as
      // one sample.
      while (len < size && samplesInChunk < 100) {
        const int frame = AmrFrameSize(pkt.data[len]);
        if (frame == 0) break;
        len += frame;
        ++samplesInChunk;
      }
      samplesInChunk = std::max(1u, samplesInChunk);
    } else if (enc->codec_id == AV_CODEC_ID_PCM_ALAW) {
      samplesInChunk = std::max(1, size / channels);
    } else if (enc->codec_id == AV_CODEC_ID_PCM_S16BE || enc->codec_id == AV_CODEC_ID_PCM_S16LE) {
      samplesInChunk = std::max(1, size / (2 * channels));
    }
  }

  // For MPEG-4, H.264 and AAC, the codec setup data is copied once, at the track's first packet,
  // from the stream parameters; the trailer writes it in "esds" or "avcC".
  if ((enc->codec_id == AV_CODEC_ID_MPEG4 || enc->codec_id == AV_CODEC_ID_H264 || enc->codec_id == AV_CODEC_ID_AAC) &&
      !trk.vosCopied) {
    trk.vosCopied = true;
    if (enc->extradata && enc->extradata_size > 0)
      trk.vosData.assign(enc->extradata, enc->extradata + enc->extradata_size);
  }

  // The index grows in blocks of MOV_INDEX_CLUSTER_SIZE entries, so earlier entries never move. A
  // failed allocation returns -1 before any byte of the packet is written.
  if (trk.ents_allocated <= trk.entry) {
    std::unique_ptr<MOVIentry[]> block(new (std::nothrow) MOVIentry[MOV_INDEX_CLUSTER_SIZE]);
    if (!block) return -1;
    try {
      trk.cluster.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
      return -1;
    }
    trk.ents_allocated += MOV_INDEX_CLUSTER_SIZE;
  }

  // The first packet opens "mdat" and fixes the time used by every header box, meta_.timestamp
  // moved from the 1970 epoch to 1904.
  if (!mov_.mdat_written) {
    WriteMdatHeader(false);
    mov_.mdat_written = 1;
    mov_.time = meta_.timestamp + kMacEpochOffset;
  } else if (!mov_.mdat_large && mov_.mdat_bytes + size + 8 > 0xFFFFFFFFLL) {
    // The 32-bit "mdat" is full: close it and go on in one with a 64-bit size.
    const int64_t cur = avio_tell(pb_);
    // The closed box's size counts its 8-byte header; from here on, packets go into the new box,
    // whose size the trailer writes as 64 bits.
    avio_seek(pb_, mov_.mdat_pos, SEEK_SET);
    avio_wb32(pb_, static_cast<uint32_t>(mov_.mdat_bytes + 8));
    avio_seek(pb_, cur, SEEK_SET);
    WriteMdatHeader(true);
  }

  // Each packet is one chunk, and e.pos is the file offset the trailer lists in "stco" or "co64".
  MOVIentry& e = trk.at(trk.entry);
  e.pos = avio_tell(pb_);
  e.samplesInChunk = samplesInChunk;
  e.size = size;
  e.entries = samplesInChunk;
  if (enc->codec_type == AVMEDIA_TYPE_VIDEO) {
    e.key_frame = (pkt.flags & AV_PKT_FLAG_KEY) != 0;
    if (e.key_frame) trk.hasKeyframes = true;
    // Decoding and composition times in the track's timescale, from the time stamps.
    const AVRational tb = st.time_base, ts{1, trk.timescale};
    // A missing dts falls back to pts, and the first usable stamp becomes time zero for the track.
    int64_t dts = pkt.dts != AV_NOPTS_VALUE ? pkt.dts : pkt.pts;
    const int64_t prev = trk.entry ? trk.at(trk.entry - 1).dts : 0;
    if (trk.firstDts == AV_NOPTS_VALUE) trk.firstDts = dts != AV_NOPTS_VALUE ? dts : 0;
    // Example: with time base 1/25 and timescale 90000, dts 3 becomes 10800. A packet with no
    // stamps lands one time-base step after the previous one, and a dts going backwards is held at
    // the previous value, so "stts" durations never turn negative.
    e.dts = dts != AV_NOPTS_VALUE ? av_rescale_q(dts - trk.firstDts, tb, ts)
                                  : prev + av_rescale_q(1, tb, ts);
    if (trk.entry && e.dts < prev) e.dts = prev;
    const int64_t pts = pkt.pts != AV_NOPTS_VALUE ? pkt.pts : dts;
    // The composition offset is pts minus dts in the timescale, never below 0; e.g. pts 2 and dts
    // 1 at 1/25 give 3600.
    e.cts = pts != AV_NOPTS_VALUE && dts != AV_NOPTS_VALUE ? std::max<int64_t>(0, av_rescale_q(pts - dts, tb, ts)) : 0;
    // The last packet's duration, when given, sets the length of the final sample in "stts" and in
    // the track duration; otherwise the trailer uses the nominal step.
    trk.lastDuration = pkt.duration > 0 ? av_rescale_q(pkt.duration, tb, ts) : 0;
  }
  // These counters feed the trailer: chunks, samples, and the bytes of this track and of the
  // current "mdat".
  trk.entry++;
  trk.sampleCount += samplesInChunk;
  trk.mdat_size += size;
  mov_.mdat_bytes += size;

  // The payload is written after the index update, so e.pos is exactly where these bytes start;
  // each packet is flushed at once.
  avio_write(pb_, pkt.data, size);
  avio_flush(pb_);
  return 0;
}

// ---------------------------------------------------------------- trailer

int MovWriter::mov_write_trailer() {
  // "moov" goes after the media data. The "mdat" size counts 16 header bytes in the 64-bit form
  // and 8 in the 32-bit form. With no packets there is no "mdat", and only "moov" is written.
  const int64_t moovPos = avio_tell(pb_);
  if (mov_.mdat_written) {
    if (mov_.mdat_large) {
      avio_seek(pb_, mov_.mdat_pos + 8, SEEK_SET);
      avio_wb64(pb_, static_cast<uint64_t>(mov_.mdat_bytes + 16));
    } else {
      avio_seek(pb_, mov_.mdat_pos, SEEK_SET);
      avio_wb32(pb_, static_cast<uint32_t>(mov_.mdat_bytes + 8));
    }
    avio_seek(pb_, moovPos, SEEK_SET);
  }
  WriteMoov();
  FreeIndex();
  avio_flush(pb_);
  // A write error anywhere in the AVIOContext is reported only here, as its error code.
  return pb_->error < 0 ? pb_->error : 0;
}

// Afterwards every track has zero entries and no index or codec setup data.
void MovWriter::FreeIndex() {
  for (MOVIndex& t : mov_.tracks) {
    t.cluster.clear();
    t.vosData.clear();
    t.ents_allocated = t.entry = 0;
  }
}

// Sets each used track's timescale, per-sample duration and total duration, then writes "mvhd",
// the tracks in stream order and the user data. Tracks with no packets are left out, but their
// positions still count in the trackIDs.
void MovWriter::WriteMoov() {
  const int64_t pos = BeginBox("moov");
  mov_.timescale = 90000;
  for (int i = 0; i < mov_.nb_streams; ++i) {
    MOVIndex& t = mov_.tracks[i];
    if (t.entry <= 0) continue;
    const AVCodecParameters* c = t.enc->par;
    if (c->codec_type == AVMEDIA_TYPE_VIDEO) {
      t.timescale = 90000;
      // Nominal step is one time-base step at 90 kHz, e.g. 3600 for 1/25. The track ends at the
      // last dts plus the last packet's duration, or plus that step.
      t.sampleDuration = av_rescale(90000, t.enc->time_base.num, std::max(1, t.enc->time_base.den));
      const int64_t last = t.lastDuration > 0 ? t.lastDuration : t.sampleDuration;
      t.trackDuration = t.at(t.entry - 1).dts + last;
    } else {
      // AMR-NB is timed at 8000 Hz with 160 per frame; other audio uses the sample rate and the
      // codec frame size. Example: 1000 samples with frame_size 1024 give 1024000 ticks.
      if (c->codec_id == AV_CODEC_ID_AMR_NB) {
        t.timescale = 8000;
        t.sampleDuration = 160;
      } else {
        t.timescale = c->sample_rate;
        t.sampleDuration = c->frame_size > 0 ? c->frame_size : 1;  // PCM: one sample
      }
      t.trackDuration = t.sampleCount * t.sampleDuration;
    }
    t.time = mov_.time;
    t.trackID = i + 1;
  }
  WriteMvhd();
  if (mov_.mode == MODE_DOCOMO) WriteDrm();
  for (int i = 0; i < mov_.nb_streams; ++i) {
    if (mov_.tracks[i].entry > 0) WriteTrak(mov_.tracks[i]);
  }
  if (mov_.mode == MODE_PSP) WriteMovieUsmt();
  else WriteUdta();
  if (!mov_.m_ident) UpdateSize(pos);  // else the size stays 0: "moov" runs to the end of the file
}

void MovWriter::WriteMvhd() {
  // The movie duration is the longest track, rescaled to the movie timescale and rounded up.
  // Example: 441000 ticks at 44100 Hz become 900000 at 90 kHz. The next track ID is one past the
  // largest ID used.
  int maxTrackID = 1;
  int64_t maxTrackLen = 0;
  for (int i = 0; i < mov_.nb_streams; ++i) {
    const MOVIndex& t = mov_.tracks[i];
    if (t.entry <= 0) continue;
    maxTrackLen = std::max(maxTrackLen, av_rescale_rnd(t.trackDuration, mov_.timescale, t.timescale, AV_ROUND_UP));
    maxTrackID = std::max(maxTrackID, t.trackID);
  }
  // Fixed 108-byte version 0 header; the creation and modification times are both the time fixed
  // at the first packet.
  avio_wb32(pb_, 108);
  Tag("mvhd");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, static_cast<uint32_t>(mov_.time));
  avio_wb32(pb_, static_cast<uint32_t>(mov_.time));
  avio_wb32(pb_, mov_.timescale);
  avio_wb32(pb_, static_cast<uint32_t>(maxTrackLen));
  avio_wb32(pb_, 0x00010000);  // rate 1.0
  avio_wb16(pb_, 0x0100);      // volume 1.0
  avio_wb16(pb_, 0);
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 0);
  // The identity transformation matrix.
  for (uint32_t m : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u}) avio_wb32(pb_, m);
  for (int i = 0; i < 6; ++i) avio_wb32(pb_, 0);  // preview, poster, selection, current time
  avio_wb32(pb_, maxTrackID + 1);
}

// A fixed 18-byte box holding a 10-byte "dcmd" box, written only in MODE_DOCOMO.
void MovWriter::WriteDrm() {
  avio_wb32(pb_, 18);
  Tag("drm ");
  avio_wb32(pb_, 10);
  Tag("dcmd");
  avio_wb16(pb_, 0);
}

// Boxes in this order: header, edit list (MODE_PSP only), media, then MODE_PSP's per-track "uuid";
// the size is patched last.
void MovWriter::WriteTrak(MOVIndex& t) {
  const int64_t pos = BeginBox("trak");
  WriteTkhd(t);
  if (t.mode == MODE_PSP) WriteEdts(t);
  WriteMdia(t);
  if (t.mode == MODE_PSP) WriteTrackUsmt();
  UpdateSize(pos);
}

void MovWriter::WriteTkhd(const MOVIndex& t) {
  const AVCodecParameters* c = t.enc->par;
  avio_wb32(pb_, 92);
  Tag("tkhd");
  avio_wb32(pb_, 0xF);  // version 0, enabled, in movie, in preview
  avio_wb32(pb_, static_cast<uint32_t>(t.time));
  avio_wb32(pb_, static_cast<uint32_t>(t.time));
  avio_wb32(pb_, t.trackID);
  avio_wb32(pb_, 0);
  // Track duration in the movie timescale, rounded up as in "mvhd".
  avio_wb32(pb_, static_cast<uint32_t>(av_rescale_rnd(t.trackDuration, mov_.timescale, t.timescale, AV_ROUND_UP)));
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 0);  // layer, alternate group
  // Audio tracks get full volume and video tracks none.
  avio_wb16(pb_, c->codec_type == AVMEDIA_TYPE_AUDIO ? 0x0100 : 0);
  avio_wb16(pb_, 0);
  for (uint32_t m : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u}) avio_wb32(pb_, m);
  if (c->codec_type == AVMEDIA_TYPE_VIDEO) {
    // Display width is the coded width scaled by the sample aspect ratio, in 16.16. A missing
    // ratio, or MODE_IPOD, uses square pixels. Example: 720 wide at 16:15 gives 768 * 65536; the
    // clamp keeps the cast in range.
    double sar = c->sample_aspect_ratio.num > 0 && c->sample_aspect_ratio.den > 0 ? av_q2d(c->sample_aspect_ratio) : 1;
    if (t.mode == MODE_IPOD) sar = 1;
    const double w = std::clamp(sar * c->width * 0x10000, 0.0, 4294967295.0);
    avio_wb32(pb_, static_cast<uint32_t>(w));
    avio_wb32(pb_, static_cast<uint32_t>(c->height) * 0x10000);
  } else {
    avio_wb32(pb_, 0);
    avio_wb32(pb_, 0);
  }
}

// One edit covering the whole track at rate 1.0: 8 bytes of "edts" header plus a 28-byte "elst".
void MovWriter::WriteEdts(const MOVIndex& t) {
  avio_wb32(pb_, 36);
  Tag("edts");
  avio_wb32(pb_, 28);
  Tag("elst");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 1);
  avio_wb32(pb_, static_cast<uint32_t>(av_rescale_rnd(t.trackDuration, mov_.timescale, t.timescale, AV_ROUND_UP)));
  // Media time: where the first picture is shown (0 unless pictures are reordered).
  avio_wb32(pb_, t.entry > 0 ? static_cast<uint32_t>(t.at(0).cts) : 0);
  avio_wb32(pb_, 0x00010000);
}

// "mdhd" uses the track's own timescale and duration, while "tkhd" uses the movie's.
void MovWriter::WriteMdia(MOVIndex& t) {
  const int64_t pos = BeginBox("mdia");
  avio_wb32(pb_, 32);
  Tag("mdhd");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, static_cast<uint32_t>(t.time));
  avio_wb32(pb_, static_cast<uint32_t>(t.time));
  avio_wb32(pb_, t.timescale);
  avio_wb32(pb_, static_cast<uint32_t>(t.trackDuration));
  avio_wb16(pb_, 0);  // language
  avio_wb16(pb_, 0);  // quality
  WriteHdlr(&t);
  WriteMinf(t);
  UpdateSize(pos);
}

// The media handler of a track, or with no track the data handler.
void MovWriter::WriteHdlr(const MOVIndex* t) {
  // With no track this writes the "dhlr"/"url " data handler, which WriteMinf asks for only in
  // MODE_MOV. For a track, the component type is "mhlr" in MODE_MOV and zero in the other modes.
  const char* hdlr = "dhlr";
  const char* type = "url ";
  const char* descr = "DataHandler";
  if (t) {
    hdlr = t->mode == MODE_MOV ? "mhlr" : nullptr;
    const bool video = t->enc->par->codec_type == AVMEDIA_TYPE_VIDEO;
    type = video ? "vide" : "soun";
    descr = video ? "VideoHandler" : "SoundHandler";
  }
  const int64_t pos = BeginBox("hdlr");
  avio_wb32(pb_, 0);
  if (hdlr) Tag(hdlr);
  else avio_wb32(pb_, 0);
  Tag(type);
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 0);
  // The name is a counted string: one length byte, then the characters with no terminator.
  const int len = static_cast<int>(std::strlen(descr));
  avio_w8(pb_, len);
  avio_write(pb_, reinterpret_cast<const unsigned char*>(descr), len);
  UpdateSize(pos);
}

void MovWriter::WriteMinf(MOVIndex& t) {
  const int64_t pos = BeginBox("minf");
  // Video gets a 20-byte "vmhd" and audio a 16-byte "smhd".
  if (t.enc->par->codec_type == AVMEDIA_TYPE_VIDEO) {
    avio_wb32(pb_, 20);
    Tag("vmhd");
    avio_wb32(pb_, 1);
    avio_wb64(pb_, 0);
  } else {
    avio_wb32(pb_, 16);
    Tag("smhd");
    avio_wb32(pb_, 0);
    avio_wb16(pb_, 0);
    avio_wb16(pb_, 0);
  }
  if (t.mode == MODE_MOV) WriteHdlr(nullptr);
  // A fixed data reference with one "url " entry whose flag marks the samples as stored in this
  // same file.
  avio_wb32(pb_, 36);
  Tag("dinf");
  avio_wb32(pb_, 28);
  Tag("dref");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 1);
  avio_wb32(pb_, 12);
  Tag("url ");
  avio_wb32(pb_, 1);  // self-contained
  WriteStbl(t);
  UpdateSize(pos);
}

void MovWriter::WriteStbl(MOVIndex& t) {
  const int64_t pos = BeginBox("stbl");
  WriteStsd(t);
  WriteStts(t);
  WriteCtts(t);
  // Sample tables in this order. "stss" is written only when a video track saw a key frame, and
  // "ctts" only when WriteCtts finds a nonzero offset.
  if (t.enc->par->codec_type == AVMEDIA_TYPE_VIDEO && t.hasKeyframes) WriteStss(t);
  WriteStsc(t);
  WriteStsz(t);
  WriteStco(t);
  UpdateSize(pos);
}

void MovWriter::WriteStsd(const MOVIndex& t) {
  const int64_t pos = BeginBox("stsd");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 1);
  if (t.enc->par->codec_type == AVMEDIA_TYPE_VIDEO) WriteVideoEntry(t);
  else WriteAudioEntry(t);
  UpdateSize(pos);
}

void MovWriter::WriteVideoEntry(const MOVIndex& t) {
  const AVCodecParameters* c = t.enc->par;
  // The same table lookup mov_write_header made; H.263 in the 3GPP modes is then retagged "s263".
  uint32_t tag = TagFrom(avformat_get_mov_video_tags(), c->codec_id);
  if (!tag) tag = TagFrom(avformat_get_riff_video_tags(), c->codec_id);
  if (c->codec_id == AV_CODEC_ID_H263 && IsMp4Family3gpp(t.mode)) tag = MKTAG('s', '2', '6', '3');
  const int64_t pos = BeginBox(tag);
  avio_wb32(pb_, 0);
  avio_wb16(pb_, 0);
  avio_wb16(pb_, 1);  // data reference index
  avio_wb16(pb_, 0);  // version
  avio_wb16(pb_, 0);  // revision
  Tag("FFMP");
  const bool raw = c->codec_id == AV_CODEC_ID_RAWVIDEO;
  avio_wb32(pb_, raw ? 0 : 0x200);    // temporal quality
  avio_wb32(pb_, raw ? 0x400 : 0x200);  // spatial quality
  avio_wb16(pb_, c->width);
  avio_wb16(pb_, c->height);
  avio_wb32(pb_, 0x00480000);  // 72 dpi
  avio_wb32(pb_, 0x00480000);
  avio_wb32(pb_, 0);  // data size
  avio_wb16(pb_, 1);  // frames per sample
  // The 32-byte compressor name field: a length byte, then 31 bytes of the codec name padded with
  // zeros; longer names are cut to 31 characters.
  char name[32] = {0};
  std::strncpy(name, avcodec_get_name(c->codec_id), 31);
  avio_w8(pb_, static_cast<int>(std::strlen(name)));
  avio_write(pb_, reinterpret_cast<const unsigned char*>(name), 31);
  avio_wb16(pb_, 0x18);    // depth
  avio_wb16(pb_, 0xFFFF);  // no colour table
  // Codec-specific box: "esds" for MPEG-4, "d263" for H.263, "SMI " for SVQ3, "avcC" for H.264;
  // other codecs get none.
  if (c->codec_id == AV_CODEC_ID_MPEG4) {
    WriteEsds(t);
  } else if (c->codec_id == AV_CODEC_ID_H263) {
    avio_wb32(pb_, 15);
    Tag("d263");
    Tag("FFMP");
    avio_w8(pb_, 0);   // decoder version
    avio_w8(pb_, 10);  // level
    avio_w8(pb_, 0);   // profile
  } else if (c->codec_id == AV_CODEC_ID_SVQ3) {
    avio_wb32(pb_, 21);
    Tag("SMI ");
    Tag("SEQH");
    avio_wb32(pb_, 5);
    avio_wb32(pb_, 0xE2C0211D);
    avio_wb32(pb_, 0xC0000000);
    avio_w8(pb_, 0);
  } else if (c->codec_id == AV_CODEC_ID_H264) {
    WriteAvcc(t);
  }
  UpdateSize(pos);
}

// Bytes 4 to 6 of the stored setup data give profile, compatibility and level, and the whole data
// follows; with no data those three bytes are zero.
void MovWriter::WriteAvcc(const MOVIndex& t) {
  const std::vector<uint8_t>& d = t.vosData;
  const int64_t pos = BeginBox("avcC");
  avio_w8(pb_, 1);
  for (size_t i = 4; i <= 6; ++i) avio_w8(pb_, i < d.size() ? d[i] : 0);  // profile, compatibility, level
  avio_w8(pb_, 0xFF);  // 4-byte NAL lengths
  if (!d.empty()) avio_write(pb_, d.data(), static_cast<int>(d.size()));
  UpdateSize(pos);
}

void MovWriter::WriteAudioEntry(const MOVIndex& t) {
  const AVCodecParameters* c = t.enc->par;
  uint32_t tag = TagFrom(avformat_get_mov_audio_tags(), c->codec_id);
  // A codec missing from the MOV table is tagged "ms" followed by bits 8-15 and 0-7 of its RIFF
  // tag.
  if (!tag) {
    const uint32_t riff = TagFrom(avformat_get_riff_audio_tags(), c->codec_id);
    tag = MKTAG('m', 's', (riff >> 8) & 0xFF, riff & 0xFF);
  }
  const int64_t pos = BeginBox(tag);
  avio_wb32(pb_, 0);
  avio_wb16(pb_, 0);
  avio_wb16(pb_, 1);  // data reference index
  // AAC in MODE_MOV uses the version 1 sound description, with four extra words and a "wave" box
  // that wraps its "esds"; AAC in the other modes carries "esds" directly.
  const bool movAac = t.mode == MODE_MOV && c->codec_id == AV_CODEC_ID_AAC;
  avio_wb16(pb_, movAac ? 1 : 0);  // version
  avio_wb16(pb_, 0);               // revision
  avio_wb32(pb_, 0);
  avio_wb16(pb_, c->ch_layout.nb_channels);
  avio_wb16(pb_, 16);
  avio_wb16(pb_, c->codec_id == AV_CODEC_ID_AAC || c->codec_id == AV_CODEC_ID_MP3 ? 0xFFFE : 0);
  avio_wb16(pb_, 0);  // packet size
  avio_wb16(pb_, static_cast<unsigned>(c->sample_rate) & 0xFFFF);  // 16.16
  avio_wb16(pb_, 0);
  if (movAac) {
    avio_wb32(pb_, c->frame_size);
    avio_wb32(pb_, 1536);
    avio_wb32(pb_, 2);
    avio_wb32(pb_, 2);
    const int64_t wave = BeginBox("wave");
    avio_wb32(pb_, 12);
    Tag("frma");
    Tag("mp4a");
    avio_wb32(pb_, 12);
    Tag("mp4a");
    avio_wb32(pb_, 0);
    WriteEsds(t);
    avio_wb32(pb_, 12);
    Tag("srcq");
    avio_wb32(pb_, 64);
    avio_wb32(pb_, 8);  // terminator
    avio_wb32(pb_, 0);
    UpdateSize(wave);
  } else if (c->codec_id == AV_CODEC_ID_AAC) {
    WriteEsds(t);
  }
  // Fixed 17-byte AMR setup box.
  if (c->codec_id == AV_CODEC_ID_AMR_NB) {
    avio_wb32(pb_, 17);
    Tag("damr");
    Tag("appl");
    avio_w8(pb_, 1);         // decoder version
    avio_wb16(pb_, 0x0080);  // mode set
    avio_w8(pb_, 0);         // mode change period
    avio_w8(pb_, 1);         // frames per sample
  }
  UpdateSize(pos);
}

// Sizes nest: the setup part takes DescrLength(vosLen), or 0 with no data; the configuration holds
// 13 bytes plus that; the ES descriptor holds 3 plus the configuration plus the 3-byte SL part.
// Example: 2 setup bytes give 4, 17, then 3 + 19 + 3 = 25.
void MovWriter::WriteEsds(const MOVIndex& t) {
  const AVCodecParameters* c = t.enc->par;
  const unsigned vosLen = static_cast<unsigned>(t.vosData.size());
  const unsigned dsiLen = vosLen ? DescrLength(vosLen) : 0;
  const int64_t pos = BeginBox("esds");
  avio_wb32(pb_, 0);
  PutDescr(pb_, 0x03, 3 + DescrLength(13 + dsiLen) + DescrLength(1));  // ES descriptor
  avio_wb16(pb_, t.trackID);
  avio_w8(pb_, 0);
  PutDescr(pb_, 0x04, 13 + dsiLen);  // decoder configuration
  avio_w8(pb_, Mp4ObjectType(c->codec_id));
  avio_w8(pb_, c->codec_type == AVMEDIA_TYPE_AUDIO ? 0x15 : 0x11);
  // rc_buffer_size divided by 8 and written as 24 bits: the high byte, then the low 16 bits.
  const unsigned buffer = static_cast<unsigned>(std::max(0, t.enc->rc_buffer_size)) >> 3;
  avio_w8(pb_, (buffer >> 16) & 0xFF);
  avio_wb16(pb_, buffer & 0xFFFF);
  avio_wb32(pb_, t.bit_rate);  // maximum
  avio_wb32(pb_, t.bit_rate);  // average
  if (vosLen) {
    PutDescr(pb_, 0x05, vosLen);
    avio_write(pb_, t.vosData.data(), static_cast<int>(vosLen));
  }
  PutDescr(pb_, 0x06, 1);  // SL configuration
  avio_w8(pb_, 0x02);
  UpdateSize(pos);
}

// Sample durations: video from the time stamps, one entry while equal; audio fixed.
void MovWriter::WriteStts(const MOVIndex& t) {
  Runs runs;
  if (t.enc->par->codec_type == AVMEDIA_TYPE_VIDEO) {
    for (int i = 0; i < t.entry; ++i) {
      // Each video sample lasts until the next dts, and the last uses the packet duration or the
      // nominal step. Example: dts 0, 3600 and 7200 with no duration give one pair (3, 3600).
      // Audio is one pair: sampleCount samples of sampleDuration.
      const int64_t d = i + 1 < t.entry ? t.at(i + 1).dts - t.at(i).dts
                                        : (t.lastDuration > 0 ? t.lastDuration : t.sampleDuration);
      AddRun(runs, static_cast<uint32_t>(d));
    }
  } else {
    runs.emplace_back(static_cast<uint32_t>(t.sampleCount), static_cast<uint32_t>(t.sampleDuration));
  }
  WriteRuns("stts", runs);
}

// Composition offsets, written only when pictures are shown in another order than decoded.
void MovWriter::WriteCtts(const MOVIndex& t) {
  Runs runs;
  bool reordered = false;
  for (int i = 0; i < t.entry; ++i) {
    // Offsets are written as unsigned 32-bit values, and the table is dropped when every offset is
    // 0.
    reordered = reordered || t.at(i).cts != 0;
    AddRun(runs, static_cast<uint32_t>(t.at(i).cts));
  }
  if (reordered) WriteRuns("ctts", runs);
}

// A version 0 table of (count, value) pairs: 16 bytes of header and count, plus 8 per pair.
void MovWriter::WriteRuns(const char* type, const Runs& runs) {
  avio_wb32(pb_, 16 + 8 * static_cast<uint32_t>(runs.size()));
  Tag(type);
  avio_wb32(pb_, 0);
  avio_wb32(pb_, static_cast<uint32_t>(runs.size()));
  for (const auto& r : runs) {
    avio_wb32(pb_, r.first);
    avio_wb32(pb_, r.second);
  }
}

void MovWriter::WriteStss(const MOVIndex& t) {
  std::vector<uint32_t> keys;
  for (int i = 0; i < t.entry; ++i) {
    // Sample numbers are 1-based, and each video packet is one sample, so entry i is sample i + 1.
    if (t.at(i).key_frame) keys.push_back(i + 1);
  }
  avio_wb32(pb_, 16 + 4 * static_cast<uint32_t>(keys.size()));
  Tag("stss");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, static_cast<uint32_t>(keys.size()));
  for (uint32_t k : keys) avio_wb32(pb_, k);
}

// A row is listed only where the samples per chunk change; chunk numbers are 1-based. Example: AMR
// packets of 10, 10 and 5 frames give rows (1, 10) and (3, 5).
void MovWriter::WriteStsc(const MOVIndex& t) {
  std::vector<std::pair<uint32_t, uint32_t>> rows;  // first chunk, samples per chunk
  int64_t old = -1;
  for (int i = 0; i < t.entry; ++i) {
    if (old != t.at(i).samplesInChunk) {
      rows.emplace_back(i + 1, t.at(i).samplesInChunk);
      old = t.at(i).samplesInChunk;
    }
  }
  avio_wb32(pb_, 16 + 12 * static_cast<uint32_t>(rows.size()));
  Tag("stsc");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, static_cast<uint32_t>(rows.size()));
  for (const auto& r : rows) {
    avio_wb32(pb_, r.first);
    avio_wb32(pb_, r.second);
    avio_wb32(pb_, 1);  // sample description
  }
}

// Each sample's size is its packet size divided by the packet's sample count. When every quotient
// matches, one size and the count are written; otherwise there is one size per sample. Example:
// 4096-byte 16-bit stereo PCM packets give a fixed size of 4.
void MovWriter::WriteStsz(const MOVIndex& t) {
  bool equal = true;
  int64_t samples = 0, old = -1;
  for (int i = 0; i < t.entry; ++i) {
    const int64_t s = t.at(i).size / t.at(i).entries;
    if (old != -1 && s != old) equal = false;
    old = s;
    samples += t.at(i).entries;
  }
  const int64_t pos = BeginBox("stsz");
  avio_wb32(pb_, 0);
  if (equal) {
    avio_wb32(pb_, t.entry ? t.at(0).size / t.at(0).entries : 0);
    avio_wb32(pb_, static_cast<uint32_t>(samples));
  } else {
    avio_wb32(pb_, 0);
    avio_wb32(pb_, static_cast<uint32_t>(samples));
    for (int i = 0; i < t.entry; ++i) {
      for (unsigned j = 0; j < t.at(i).entries; ++j) avio_wb32(pb_, t.at(i).size / t.at(i).entries);
    }
  }
  UpdateSize(pos);
}

// Chunk offsets: 32-bit, or 64-bit ("co64") once a packet lies past 4 GiB.
void MovWriter::WriteStco(const MOVIndex& t) {
  bool wide = false;
  // A single packet past offset 0xFFFFFFFF switches the whole table to 64-bit entries.
  for (int i = 0; i < t.entry; ++i) wide = wide || t.at(i).pos > 0xFFFFFFFFLL;
  avio_wb32(pb_, 16 + (wide ? 8 : 4) * static_cast<uint32_t>(t.entry));
  Tag(wide ? "co64" : "stco");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, t.entry);
  for (int i = 0; i < t.entry; ++i) {
    if (wide) avio_wb64(pb_, static_cast<uint64_t>(t.at(i).pos));
    else avio_wb32(pb_, static_cast<uint32_t>(t.at(i).pos));
  }
}

// ---------------------------------------------------------------- metadata

void MovWriter::WriteTrackUsmt() {
  // A fixed 52-byte box inside each track in MODE_PSP: 24 bytes of header and UUID, plus a 28-byte
  // "MTDT".
  avio_wb32(pb_, 52);
  Tag("uuid");
  Tag("USMT");
  for (uint32_t w : kUuidWords) avio_wb32(pb_, w);
  avio_wb32(pb_, 28);
  Tag("MTDT");
  avio_wb16(pb_, 1);
  avio_wb16(pb_, 18);
  avio_wb32(pb_, 10);
  avio_wb16(pb_, 0x55C4);
  avio_wb16(pb_, 0);
  avio_wb32(pb_, 1);
  avio_wb32(pb_, 0);
}

// Written only when some text metadata is set. The three entries hold the library ident, the
// title, and meta_.timestamp as local time in year/month/day hours:minutes:seconds.
void MovWriter::WriteMovieUsmt() {
  if (meta_.title.empty() && meta_.author.empty() && meta_.copyright.empty() && meta_.comment.empty()) return;
  struct tm local{};
  const time_t when = static_cast<time_t>(meta_.timestamp);
  localtime_r(&when, &local);
  char date[64];
  std::snprintf(date, sizeof date, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  struct Text {
    uint32_t type;
    uint16_t language;
    std::string text;
  };
  const Text texts[] = {{4, 0x15C7, kLibraryIdent}, {1, 0x2A0E, meta_.title}, {3, 0x55C4, date}};
  uint16_t units[kUsmtUnits];
  int counts[3];
  uint32_t entriesSize = 12;
  // Each text is converted once here to size the box and again while writing, because the buffer
  // holds one text at a time. An entry takes 10 bytes plus two per unit written, counts[i] + 1
  // units.
  for (int i = 0; i < 3; ++i) {
    counts[i] = ToUsmtUnits(texts[i].text, units);
    entriesSize += 10 + 2 * (counts[i] + 1);
  }
  // 24 bytes of box header and UUID, 10 of "MTDT" size and type plus the first field, then
  // entriesSize, whose starting 12 covers the fields written before the loop.
  const uint32_t boxSize = 24 + 10 + entriesSize;
  avio_wb32(pb_, boxSize);
  Tag("uuid");
  Tag("USMT");
  for (uint32_t w : kUuidWords) avio_wb32(pb_, w);
  avio_wb32(pb_, boxSize - 24);
  Tag("MTDT");
  avio_wb16(pb_, 4);
  avio_wb16(pb_, 12);  // the first entry
  avio_wb32(pb_, 11);
  avio_wb16(pb_, 0x55C4);
  avio_wb16(pb_, 0);
  avio_wb16(pb_, 0x021C);
  for (int i = 0; i < 3; ++i) {
    ToUsmtUnits(texts[i].text, units);
    avio_wb16(pb_, 10 + 2 * (counts[i] + 1));
    avio_wb32(pb_, texts[i].type);
    avio_wb16(pb_, texts[i].language);
    avio_wb16(pb_, 1);  // UTF-16
    for (int u = 0; u <= counts[i]; ++u) avio_wb16(pb_, units[u]);
  }
}

// A user-data text item: 12 bytes of size, tag, 16-bit length and language, then the text with no
// terminator.
void MovWriter::WriteQtText(const char* tag, const std::string& text) {
  avio_wb32(pb_, 12 + static_cast<uint32_t>(text.size()));
  Tag(tag);
  avio_wb16(pb_, static_cast<unsigned>(text.size()));
  avio_wb16(pb_, 11);  // language
  avio_write(pb_, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

void MovWriter::WriteUdta() {
  const int64_t pos = BeginBox("udta");
  if (mov_.mode == MODE_IPOD) WriteMeta();
  for (int i = 0; i < mov_.nb_streams; ++i) {
    const MOVIndex& t = mov_.tracks[i];
    // The requirement text is added once if any used track is AAC or MPEG-4; the encoder ident is
    // left out when the first stream is bit-exact.
    if (t.entry > 0 && (t.enc->par->codec_id == AV_CODEC_ID_AAC || t.enc->par->codec_id == AV_CODEC_ID_MPEG4)) {
      WriteQtText("\251req", kQuickTimeRequirement);
      break;
    }
  }
  if (mov_.nb_streams > 0 && !streams_[0].bitexact) WriteQtText("\251enc", kLibraryIdent);
  if (!meta_.title.empty()) WriteQtText("\251nam", meta_.title);
  if (!meta_.author.empty()) WriteQtText("\251day", meta_.author);
  if (!meta_.comment.empty()) WriteQtText("\251des", meta_.comment);
  UpdateSize(pos);
}

// One item of the "ipod" list holding a text "data" box; returns the data box's size.
int MovWriter::WriteIlstText(const char* tag, const std::string& text) {
  const uint32_t dataSize = 16 + static_cast<uint32_t>(text.size());
  avio_wb32(pb_, 8 + dataSize);
  Tag(tag);
  avio_wb32(pb_, dataSize);
  Tag("data");
  avio_wb32(pb_, 1);  // text
  avio_wb32(pb_, 0);
  avio_write(pb_, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  return static_cast<int>(dataSize);
}

void MovWriter::WriteMeta() {
  const MovMetadata& m = meta_;
  // Nothing is written unless at least one item is set; otherwise a "meta" box follows, holding a
  // 34-byte "hdlr" and an "ilst" list.
  if (m.title.empty() && m.author.empty() && m.album.empty() && !m.year && m.comment.empty() && m.genre.empty() &&
      !m.track)
    return;
  const int64_t pos = BeginBox("meta");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 34);
  Tag("hdlr");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 0);
  Tag("mdir");
  Tag("appl");
  avio_wb32(pb_, 0);
  avio_wb32(pb_, 0);
  avio_wb16(pb_, 0);
  const int64_t ilst = BeginBox("ilst");
  if (!m.title.empty()) WriteIlstText("\251nam", m.title);
  if (!m.author.empty()) WriteIlstText("\251ART", m.author);
  if (!m.author.empty()) WriteIlstText("\251wrt", m.author);
  if (!m.album.empty()) WriteIlstText("\251alb", m.album);
  if (m.year) {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", m.year);
    WriteIlstText("\251day", year);
  }
  // The returned size is at least 16, so mov_.m_ident is nonzero whenever this list is written.
  mov_.m_ident = WriteIlstText("\251too", kLibraryIdent);
  if (!m.comment.empty()) WriteIlstText("\251cmt", m.comment);
  if (!m.genre.empty()) WriteIlstText("\251gen", m.genre);
  // The track number item is a fixed 32 bytes, with the number in the second 16-bit field after
  // the two zero words.
  if (m.track) {
    avio_wb32(pb_, 32);
    Tag("trkn");
    avio_wb32(pb_, 24);
    Tag("data");
    avio_wb32(pb_, 0);
    avio_wb32(pb_, 0);
    avio_wb16(pb_, 0);
    avio_wb16(pb_, m.track);
    avio_wb16(pb_, 0);
    avio_wb16(pb_, 0);
  }
  // The inner list is closed before the outer "meta" box, so the nested sizes are patched
  // innermost first.
  UpdateSize(ilst);
  UpdateSize(pos);
}

}  // namespace medialib
