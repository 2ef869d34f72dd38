// The MOV-family writer of the media library layer: QuickTime, MP4, 3GPP, 3GPP2, the
// PSP and iPod variants, and the handset formats "kddi" and "docomo", each with its
// brands and the boxes of its own. It writes through an AVIOContext that can seek:
// "mdat" grows packet by packet (every packet is its own chunk) and "moov" comes last.
// One writer per output file; not thread-safe.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avio.h>
}

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "medialib/MlRegistry.h"

namespace medialib {

// Registers the eight MOV-family formats; ml_register_all() calls it once.
void movenc_init();

inline constexpr int MOV_MAX_TRACKS = 20;
inline constexpr int MOV_INDEX_CLUSTER_SIZE = 16384;

enum MovMode {
  MODE_MP4 = 0,
  MODE_MOV = 1,
  MODE_3GP = 2,
  MODE_PSP = 3,
  MODE_3G2 = 4,
  MODE_KDDI = 5,
  MODE_DOCOMO = 6,
  MODE_IPOD = 15,
};

// The writer mode for an output format name ("3gp" 2, "kddi" 5, unknown names 0).
int MovModeForName(const std::string& name);

// The identity written into "udta", the "ipod" list and the "psp" metadata.
inline constexpr const char* kLibraryIdent = "vexo2.0.11.1110";

// The file-wide fields the writer reads besides the streams. Texts are UTF-8.
struct MovMetadata {
  std::string title, author, copyright, comment, album;
  std::string genre;      // at most 31 bytes are used
  int year = 0;           // 0: not set
  int track = 0;          // 0: not set
  int64_t timestamp = 0;  // creation time in seconds since 1970-01-01 UTC
  int audio_bit_rate = 0; // bit/s
  int video_bit_rate = 0; // bit/s
};

// One stream as the writer sees its codec.
struct MovStream {
  const AVCodecParameters* par = nullptr;  // not owned, outlives the writer; extradata is copied at the first packet
  AVRational time_base{1, 25};  // unit of the packets' time stamps; for video also one frame's duration
  int rc_buffer_size = 0;       // the encoder's rate-control buffer in bits ("esds")
  bool bitexact = false;        // the encoder was asked for bit-exact output
};

// One packet of the index. Times are in the track's timescale.
struct MOVIentry {
  int flags = 0;
  int64_t pos = 0;          // file position
  int size = 0;             // bytes
  unsigned samplesInChunk = 0;
  bool key_frame = false;
  unsigned entries = 0;     // samples in the packet
  int64_t dts = 0;          // decoding time from the track's first packet
  int64_t cts = 0;          // composition offset (presentation - decoding time)
};

// One track: a stream that receives packets.
struct MOVIndex {
  int mode = 0;
  int entry = 0;              // index entries, one per packet
  int64_t mdat_size = 0;      // sample bytes written
  int ents_allocated = 0;
  int timescale = 0;
  int64_t time = 0;           // creation time, seconds since 1904
  int64_t trackDuration = 0;  // in the track's timescale
  int64_t sampleCount = 0;
  int64_t sampleDuration = 0;
  bool hasKeyframes = false;
  int trackID = 0;            // stream index + 1
  int bit_rate = 0;           // bit/s
  const MovStream* enc = nullptr;
  std::vector<uint8_t> vosData;  // decoder-specific information
  bool vosCopied = false;
  std::vector<std::unique_ptr<MOVIentry[]>> cluster;
  int64_t firstDts = AV_NOPTS_VALUE;  // in the stream's time base
  int64_t lastDuration = 0;           // of the last packet, in the track's timescale (0: unknown)

  MOVIentry& at(int i) { return cluster[i / MOV_INDEX_CLUSTER_SIZE][i % MOV_INDEX_CLUSTER_SIZE]; }
  const MOVIentry& at(int i) const { return cluster[i / MOV_INDEX_CLUSTER_SIZE][i % MOV_INDEX_CLUSTER_SIZE]; }
};

// The writer's state.
struct MOVContext {
  int mode = MODE_MP4;
  int m_ident = 0;          // size of the identity entry of the "ipod" list; not 0: "moov" keeps size 0
  int64_t time = 0;         // creation time, seconds since 1904
  int nb_streams = 0;
  int mdat_written = 0;
  int64_t mdat_pos = 0;     // start of the open "mdat"
  int timescale = 90000;
  MOVIndex tracks[MOV_MAX_TRACKS];
  bool mdat_large = false;  // the open "mdat" has a 64-bit size (it follows one of 4 GiB)
  int64_t mdat_bytes = 0;   // sample bytes in the open "mdat"
};

class MovWriter {
 public:
  // `format` is a row of the registry; `pb` (not owned) must stay open until the
  // trailer is written.
  MovWriter(const MlWriterFormat& format, AVIOContext* pb, const MovMetadata& meta,
            std::vector<MovStream> streams);

  // Checks the streams and writes the boxes before "mdat". 0 or -1 (nothing written).
  int mov_write_header();
  // Appends one packet (stream_index, pts/dts in that stream's time base, flags, data).
  // 0, or -1 for an unknown stream or when the index cannot grow.
  int mov_write_packet(const AVPacket& pkt);
  // Ends "mdat" and writes "moov"; frees the index. 0 or the output's error.
  int mov_write_trailer();

  const MOVContext& context() const { return mov_; }

 private:
  void Tag(const char* fourcc);
  // Starts a box whose size UpdateSize(returned position) writes at its end.
  int64_t BeginBox(const char* type);
  int64_t BeginBox(uint32_t codecTag);
  int64_t UpdateSize(int64_t pos);
  void WriteFtyp();
  void WriteUuidProf();
  void WriteUuidProp();
  void WriteUuidCpgd();
  void WriteMdatHeader(bool large);
  void WriteMoov();
  void WriteMvhd();
  void WriteDrm();
  void WriteTrak(MOVIndex& t);
  void WriteTkhd(const MOVIndex& t);
  void WriteEdts(const MOVIndex& t);
  void WriteMdia(MOVIndex& t);
  void WriteHdlr(const MOVIndex* t);
  void WriteMinf(MOVIndex& t);
  void WriteStbl(MOVIndex& t);
  void WriteStsd(const MOVIndex& t);
  void WriteVideoEntry(const MOVIndex& t);
  void WriteAudioEntry(const MOVIndex& t);
  void WriteEsds(const MOVIndex& t);
  void WriteAvcc(const MOVIndex& t);
  using Runs = std::vector<std::pair<uint32_t, uint32_t>>;  // sample count, value
  void WriteRuns(const char* type, const Runs& runs);
  void WriteStts(const MOVIndex& t);
  void WriteCtts(const MOVIndex& t);
  void WriteStss(const MOVIndex& t);
  void WriteStsc(const MOVIndex& t);
  void WriteStsz(const MOVIndex& t);
  void WriteStco(const MOVIndex& t);
  void WriteTrackUsmt();
  void WriteMovieUsmt();
  void WriteUdta();
  void WriteMeta();
  void WriteQtText(const char* tag, const std::string& text);
  int WriteIlstText(const char* tag, const std::string& text);
  void FreeIndex();

  const MlWriterFormat& format_;
  AVIOContext* pb_;
  MovMetadata meta_;
  std::vector<MovStream> streams_;
  MOVContext mov_;
};

}  // namespace medialib
