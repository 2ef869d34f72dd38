// The MOV-family writer's files, walked box by box: brands and the boxes of each mode,
// the sample tables and the failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <tuple>

extern "C" {
#include <libavformat/avformat.h>
}

#include "MovTestClip.h"
#include "medialib/MlRegistry.h"

using namespace movtest;
using medialib::MovMetadata;

namespace {

std::string Brands(const char* major, uint32_t minor, std::vector<const char*> compatible) {
  B b;
  b.u32(16 + 4 * compatible.size()).tag("ftyp").tag(major).u32(minor);
  for (const char* c : compatible) b.tag(c);
  return b;
}

// Metadata shared by several tests. The PSP test renders the timestamp in local time, and the udta
// test reads it back as the mvhd creation time.
MovMetadata Titled() {
  MovMetadata m;
  m.title = "Evening";
  m.author = "Someone";
  m.comment = "A note";
  m.timestamp = 1136073600;  // 2006-01-01 00:00:00 UTC
  return m;
}

// The chunk offsets ("stco" or "co64") of the `n`th track.
std::vector<uint64_t> Offsets(const std::string& f, int n) {
  // Looks for "stco" first and falls back to "co64" when it is missing. The count sits at
  // payload+4, after version and flags, and the entries start at payload+8, 4 or 8 bytes wide.
  const std::string trak = "moov/trak#" + std::to_string(n) + "/mdia/minf/stbl/";
  Box b = Path(f, trak + "stco");
  const bool wide = b.type == "none";
  if (wide) b = Path(f, trak + "co64");
  std::vector<uint64_t> out;
  const uint32_t count = U32(f, b.payload() + 4);
  for (uint32_t i = 0; i < count; ++i)
    out.push_back(wide ? U64(f, b.payload() + 8 + 8 * i) : U32(f, b.payload() + 8 + 4 * i));
  return out;
}

// Reads the count at payload+skipHeader, then count*width 32-bit words. Full boxes whose count
// follows version and flags use 4. "stsz" uses 8 because its common sample size comes before the
// count. "stsc" has width 3 (first chunk, samples per chunk, description index).
std::vector<uint32_t> Table(const std::string& f, const Box& b, int skipHeader, int width) {
  std::vector<uint32_t> out;
  const uint32_t count = U32(f, b.payload() + skipHeader);
  for (uint32_t i = 0; i < count * width; ++i) out.push_back(U32(f, b.payload() + skipHeader + 4 + 4 * i));
  return out;
}

}  // namespace

TEST(MovWriterBoxes, EachModeWritesItsBrandsAndBoxes) {
  struct Case {
    const char* format;
    std::string ftyp;                   // empty: none
    std::vector<std::string> top;       // top-level boxes
    std::vector<std::string> moov;      // children of "moov"
    // The 4 bytes at hdlr payload+4, after version and flags. Only "mov" fills them, and the
    // others are expected to be zeros.
    const char* handler;                // pre-defined field of the media handler
  };
  const Case cases[] = {
      {"mov", "", {"mdat", "moov"}, {"mvhd", "trak", "trak", "udta"}, "mhlr"},
      {"3gp", Brands("3gp4", 0x200, {"3gp4"}), {"ftyp", "mdat", "moov"}, {"mvhd", "trak", "trak", "udta"}, ""},
      {"mp4", Brands("isom", 0x200, {"mp41"}), {"ftyp", "mdat", "moov"}, {"mvhd", "trak", "trak", "udta"}, ""},
      {"psp", Brands("MSNV", 0x0100002C, {"MSNV", "isom", "mp42"}), {"ftyp", "uuid", "mdat", "moov"},
       {"mvhd", "trak", "trak"}, ""},
      {"3g2", Brands("3g2a", 0x200, {"3g2a"}), {"ftyp", "mdat", "moov"}, {"mvhd", "trak", "trak", "udta"}, ""},
      {"kddi", Brands("kddi", 0, {"kddi", "3g2a", "mp41", "3gp5"}), {"ftyp", "uuid", "mdat", "moov"},
       {"mvhd", "trak", "trak", "udta"}, ""},
      {"docomo", Brands("mmp4", 1, {"mmp4", "3gp5", "3gp4"}), {"ftyp", "mdat", "moov"},
       {"mvhd", "drm ", "trak", "trak", "udta"}, ""},
      {"ipod", Brands("M4V ", 1, {"M4V ", "M4A ", "mp42", "isom"}), {"ftyp", "mdat", "moov"},
       {"mvhd", "trak", "trak", "udta"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Clip clip;
    Clip::Default(clip);
    // The expected mdat size of 8+2100 means the default packets hold 2100 bytes in all, and
    // Offsets shows two of them per track.
    const Written w = WriteClip(c.format, MovMetadata{}, clip, DefaultPackets());
    ASSERT_EQ(w.header, 0);
    ASSERT_EQ(w.trailer, 0);
    const std::string& f = w.bytes;
    const std::vector<Box> top = Boxes(f, 0);
    EXPECT_EQ(Types(top), c.top);
    // With an empty ftyp this compares two empty strings, so "mov" is checked only by its
    // top-level list.
    EXPECT_EQ(f.substr(0, c.ftyp.size()), c.ftyp);
    if (std::string(c.format) == "mp4") { EXPECT_EQ(top[0].size, 20u); }

    const Box mdat = Find(top, "mdat");
    EXPECT_EQ(mdat.size, 8u + 2100u);
    const Box moov = Find(top, "moov");
    // The moov ends exactly at the end of the file, so it is the last box and its size field is
    // not 0, unlike the ipod test.
    EXPECT_EQ(moov.offset + moov.size, f.size());  // its size field is its length
    EXPECT_EQ(Types(Children(f, moov)), c.moov);

    // Every packet is its own chunk inside "mdat".
    const std::vector<uint64_t> video = Offsets(f, 0), audio = Offsets(f, 1);
    ASSERT_EQ(video.size(), 2u);
    ASSERT_EQ(audio.size(), 2u);
    // The first video chunk starts right at the mdat payload. The bytes at each offset tell which
    // default packet was stored there.
    EXPECT_EQ(video[0], mdat.payload());
    EXPECT_EQ(f[video[0]], '\x11');
    EXPECT_EQ(f[video[1]], '\x33');
    EXPECT_EQ(f[audio[1]], '\x44');

    // The first trak is the video track. Its hdlr has the pre-defined field at payload+4 and the
    // handler type at payload+8.
    const Box hdlr = Path(f, "moov/trak/mdia/hdlr");
    EXPECT_EQ(f.substr(hdlr.payload() + 4, 4), std::string(c.handler).empty() ? std::string(4, '\0') : c.handler);
    EXPECT_EQ(f.substr(hdlr.payload() + 8, 4), "vide");
    // Only "mov" writes a second hdlr inside minf, and only "psp" writes an edts in each trak.
    EXPECT_EQ(Path(f, "moov/trak/mdia/minf/hdlr").type, std::string(c.format) == "mov" ? "hdlr" : "none");
    EXPECT_EQ(Path(f, "moov/trak/edts").type, std::string(c.format) == "psp" ? "edts" : "none");
  }
}

TEST(MovWriterBoxes, PspProfileBoxDeclaresThePlayersSize) {
  struct Case {
    int w, h;
    int declaredW, declaredH;
  } cases[] = {{480, 272, 320, 240}, {320, 240, 320, 240}, {160, 112, 160, 112}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Clip clip;
    // The {1, 30} time base appears in VPRF as 30*65536, a 16.16 fixed-point rate.
    clip.Video(AV_CODEC_ID_MPEG4, c.w, c.h, {1, 30}, {0, 0, 1, 0xB0});
    clip.Audio(AV_CODEC_ID_AAC, 24000, 2, 1024, {0x13, 0x10});
    MovMetadata meta;
    meta.video_bit_rate = 500000;
    meta.audio_bit_rate = 64000;
    const Written w = WriteClip("psp", meta, clip, DefaultPackets());
    ASSERT_EQ(w.header, 0);
    // 148 = 24 (size, "uuid", "PROF" and 12 bytes) + 8 + 20 (FPRF) + 44 (APRF) + 52 (VPRF). The
    // bit rates appear in thousands: 64 for 64000 and 500 for 500000.
    const std::string expected = B()
        .u32(148).tag("uuid").tag("PROF").u32(0x21D24FCE).u32(0xBB88695C).u32(0xFAC9C740)
        .u32(0).u32(3)
        .u32(20).tag("FPRF").u32(0).u32(0).u32(0)
        .u32(44).tag("APRF").u32(0).u32(2).tag("mp4a").u32(0x20F).u32(0).u32(64).u32(64).u32(24000).u32(2)
        .u32(52).tag("VPRF").u32(0).u32(1).tag("mp4v").u16(0).u16(0x0103).u32(0).u32(500).u32(500)
        .u32(30 * 65536).u32(30 * 65536).u16(c.declaredW).u16(c.declaredH).u32(0x00010001);
    // The profile box is the second top-level box, right after ftyp.
    const Box prof = Boxes(w.bytes, 0)[1];
    EXPECT_EQ(Hex(w.bytes.substr(prof.offset, prof.size)), Hex(expected));
  }
}

TEST(MovWriterBoxes, PspMetadataBoxes) {
  Clip clip;
  Clip::Default(clip);
  MovMetadata meta = Titled();
  meta.title = "F\xC3\xAAte \xE2\x98\x83 \xF0\x9D\x84\x9E";  // "Fête ☃ 𝄞": the last one is a surrogate pair
  const Written w = WriteClip("psp", meta, clip, DefaultPackets());
  ASSERT_EQ(w.header, 0);
  const std::string& f = w.bytes;
  // Every trak gets this same 52-byte box: a 24-byte uuid header plus a 28-byte MTDT with one
  // entry and no text.
  const std::string trackUsmt = B()
      .u32(52).tag("uuid").tag("USMT").u32(0x21D24FCE).u32(0xBB88695C).u32(0xFAC9C740)
      .u32(28).tag("MTDT").u16(1).u16(18).u32(10).u16(0x55C4).u16(0).u32(1).u32(0);
  for (int t = 0; t < 2; ++t) {
    const std::vector<Box> kids = Children(f, Path(f, "moov/trak#" + std::to_string(t)));
    ASSERT_FALSE(kids.empty());
    EXPECT_EQ(Types(kids), (std::vector<std::string>{"tkhd", "edts", "mdia", "uuid"}));
    EXPECT_EQ(Hex(f.substr(kids.back().offset, kids.back().size)), Hex(trackUsmt));
  }

  const std::vector<Box> moov = Children(f, Path(f, "moov"));
  EXPECT_EQ(Types(moov), (std::vector<std::string>{"mvhd", "trak", "trak", "uuid"}));
  const Box usmt = moov.back();
  // Writes big-endian UTF-16 units followed by two zero units.
  auto utf16 = [](const std::vector<uint16_t>& units) {
    B b;
    for (uint16_t u : units) b.u16(u);
    return b.u16(0).u16(0).str();  // the terminator and one more zero
  };
  std::vector<uint16_t> ident;
  // Each byte of the identification string becomes one UTF-16 unit.
  for (const char* p = medialib::kLibraryIdent; *p; ++p) ident.push_back(static_cast<unsigned char>(*p));
  const std::vector<uint16_t> title = {'F', 0xEA, 't', 'e', ' ', 0x2603, ' ', 0xD834, 0xDD1E};
  // The expected date is the timestamp formatted in this machine's local time zone, so the writer
  // is expected to render it the same way.
  struct tm local{};
  const time_t when = meta.timestamp;
  localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y/%m/%d %H:%M:%S", &local);
  std::vector<uint16_t> dateUnits(date, date + std::strlen(date));
  // A text entry has a 10-byte head (2 size, 4, 2, 2) plus 2 bytes per unit and 4 for the two zero
  // units. For example, the 9-unit title gives 10 + 2*11 = 32. The first entry is a fixed 12 bytes
  // with no text.
  const std::string entries = B()
      .u16(12).u32(11).u16(0x55C4).u16(0).u16(0x021C)
      .u16(10 + 2 * (ident.size() + 2)).u32(4).u16(0x15C7).u16(1).text(utf16(ident))
      .u16(10 + 2 * (title.size() + 2)).u32(1).u16(0x2A0E).u16(1).text(utf16(title))
      .u16(10 + 2 * (dateUnits.size() + 2)).u32(3).u16(0x55C4).u16(1).text(utf16(dateUnits));
  // The MTDT is 10 bytes (size, tag, count of 4) plus its entries, and the uuid adds its own
  // 24-byte head.
  const std::string expected = B()
      .u32(24 + 10 + entries.size()).tag("uuid").tag("USMT").u32(0x21D24FCE).u32(0xBB88695C).u32(0xFAC9C740)
      .u32(10 + entries.size()).tag("MTDT").u16(4).text(entries);
  EXPECT_EQ(Hex(f.substr(usmt.offset, usmt.size)), Hex(expected));
}

TEST(MovWriterBoxes, KddiPropertiesAndCopyGuard) {
  // These 12 bytes follow the inner tag in both the cpgd and prop boxes.
  const std::string uuid("\xA8\x8C\x11\xD4\x81\x97\x00\x90\x27\x08\x77\x03", 12);
  // 44 = 8 header + 4 tag + 12 + 20 zero bytes.
  const std::string cpgd = B().u32(44).tag("uuid").tag("cpgd").text(std::string(uuid.data(), 12)).zeros(20);
  {
    SCOPED_TRACE("no text");
    Clip clip;
    Clip::Default(clip);
    const Written w = WriteClip("kddi", MovMetadata{}, clip, DefaultPackets());
    const std::vector<Box> top = Boxes(w.bytes, 0);
    ASSERT_EQ(Types(top), (std::vector<std::string>{"ftyp", "uuid", "mdat", "moov"}));
    EXPECT_EQ(Hex(w.bytes.substr(top[1].offset, top[1].size)), Hex(cpgd));
  }
  {
    SCOPED_TRACE("title, author and comment");
    Clip clip;
    Clip::Default(clip);
    MovMetadata meta;
    meta.title = "Tea";
    meta.author = "Jo";
    meta.comment = "x";
    const Written w = WriteClip("kddi", meta, clip, DefaultPackets());
    const std::vector<Box> top = Boxes(w.bytes, 0);
    // With text present, the prop box comes before cpgd.
    ASSERT_EQ(Types(top), (std::vector<std::string>{"ftyp", "uuid", "uuid", "mdat", "moov"}));
    // 76 is the size with all texts empty, and each text adds its length (3+2+0+1). Each item is 9
    // bytes plus its text (size, tag, terminator), so the empty "rght" is just its zero byte.
    const std::string prop = B()
        .u32(76 + 3 + 2 + 0 + 1).tag("uuid").tag("prop").text(std::string(uuid.data(), 12)).u32(0)
        .u32(3 + 9).tag("titl").text(std::string("Tea\0", 4))
        .u32(2 + 9).tag("athr").text(std::string("Jo\0", 3))
        .u32(0 + 9).tag("rght").u8(0)
        .u32(1 + 9).tag("memo").text(std::string("x\0", 2))
        .u32(12).tag("vrsn").u32(0x037C5375);
    EXPECT_EQ(Hex(w.bytes.substr(top[1].offset, top[1].size)), Hex(prop));
    EXPECT_EQ(Hex(w.bytes.substr(top[2].offset, top[2].size)), Hex(cpgd));
  }
}

TEST(MovWriterBoxes, DocomoDrmBoxFollowsTheMovieHeader) {
  Clip clip;
  Clip::Default(clip);
  const Written w = WriteClip("docomo", MovMetadata{}, clip, DefaultPackets());
  const std::vector<Box> moov = Children(w.bytes, Path(w.bytes, "moov"));
  ASSERT_GE(moov.size(), 2u);
  // 18 = 8 for "drm " plus a 10-byte "dcmd" with a 16-bit zero. It must come right after mvhd.
  EXPECT_EQ(Hex(w.bytes.substr(moov[1].offset, moov[1].size)),
            Hex(B().u32(18).tag("drm ").u32(10).tag("dcmd").u16(0)));
}

TEST(MovWriterBoxes, IpodListAndOpenEndedMovie) {
  Clip clip;
  clip.Video(AV_CODEC_ID_H264, 320, 240, {1, 25}, {0xE1, 0x00, 0x05, 0x67, 0x42, 0xC0, 0x1E, 0xAA, 0x01, 0x00, 0x02,
                                                   0x68, 0xCE});
  clip.Audio(AV_CODEC_ID_AAC, 44100, 2, 1024, {0x12, 0x10});
  MovMetadata meta = Titled();
  meta.album = "Album";
  meta.year = 1999;
  meta.genre = "Jazz";
  meta.track = 7;
  const Written w = WriteClip("ipod", meta, clip, DefaultPackets());
  ASSERT_EQ(w.trailer, 0);
  const std::string& f = w.bytes;
  const Box moov = Path(f, "moov");
  // With a size of 0, Box::end treats moov as running to the end of the file, so Path and Children
  // still walk it.
  EXPECT_EQ(moov.size, 0u);  // runs to the end of the file
  EXPECT_EQ(w.m_ident, 16 + 15);
  EXPECT_EQ(Types(Children(f, Path(f, "moov/udta"))),
            (std::vector<std::string>{"meta", "\251req", "\251enc", "\251nam", "\251day", "\251des"}));
  // meta is a full box, so its children start 4 bytes past its header.
  EXPECT_EQ(Types(Children(f, Path(f, "moov/udta/meta"), 4)), (std::vector<std::string>{"hdlr", "ilst"}));
  const Box hdlr = Path(f, "moov/udta/meta/hdlr");
  EXPECT_EQ(Hex(f.substr(hdlr.offset, hdlr.size)),
            Hex(B().u32(34).tag("hdlr").u32(0).u32(0).tag("mdir").tag("appl").u32(0).u32(0).u16(0)));
  const std::vector<Box> items = Children(f, Path(f, "moov/udta/meta/ilst"));
  EXPECT_EQ(Types(items), (std::vector<std::string>{"\251nam", "\251ART", "\251wrt", "\251alb", "\251day", "\251too",
                                                    "\251cmt", "\251gen", "trkn"}));
  auto item = [&](const char* tag, const std::string& text) {
    // 24 bytes plus text: the 8-byte item head and a "data" box of 16 (header, type 1 for text, 4
    // zero bytes).
    return B().u32(24 + text.size()).tag(tag).u32(16 + text.size()).tag("data").u32(1).u32(0).text(text).str();
  };
  EXPECT_EQ(Hex(f.substr(items[1].offset, items[1].size)), Hex(item("\251ART", "Someone")));
  // The year is stored as text.
  EXPECT_EQ(Hex(f.substr(items[4].offset, items[4].size)), Hex(item("\251day", "1999")));
  EXPECT_EQ(Hex(f.substr(items[5].offset, items[5].size)), Hex(item("\251too", medialib::kLibraryIdent)));
  // trkn holds binary data (type 0), with track 7 in the second 16-bit word of its 8-byte value.
  EXPECT_EQ(Hex(f.substr(items[8].offset, items[8].size)),
            Hex(B().u32(32).tag("trkn").u32(24).tag("data").u32(0).u32(0).u16(0).u16(7).u16(0).u16(0)));

  // The sample description: "avc1" with the decoder configuration behind the avcC head.
  const Box avc1 = Path(f, "moov/trak/mdia/minf/stbl/stsd");
  // stsd is a full box with an entry count, so the entries start 8 bytes in.
  const Box entry = Children(f, avc1, 8)[0];
  EXPECT_EQ(entry.type, "avc1");
  // 78 bytes of visual sample entry fields come before the avcC.
  const Box avcc = Boxes(f, entry.payload() + 78, entry.offset + entry.size)[0];
  const std::string config("\xE1\x00\x05\x67\x42\xC0\x1E\xAA\x01\x00\x02\x68\xCE", 13);
  // The profile, compatibility and level bytes (0x42 0xC0 0x1E) are the three bytes after the 0x67
  // NAL header of the SPS in the extradata. 0xFF comes before the extradata, which is copied
  // unchanged.
  EXPECT_EQ(Hex(f.substr(avcc.offset, avcc.size)),
            Hex(B().u32(8 + 5 + 13).tag("avcC").u8(1).u8(0x42).u8(0xC0).u8(0x1E).u8(0xFF).text(config)));
  // The tkhd width of "ipod" is the coded width, whatever the sample aspect.
  const Box tkhd = Path(f, "moov/trak/tkhd");
  // offset+84 is the width in a version-0 tkhd, in 16.16 fixed point.
  EXPECT_EQ(U32(f, tkhd.offset + 84), 320u << 16);
}

TEST(MovWriterBoxes, QuickTimeTextItemsOfUdta) {
  Clip clip;
  Clip::Default(clip);
  // Without this flag, a ©enc item would appear, as it does in the ipod list.
  clip.streams[0].bitexact = true;  // no encoder item
  const Written w = WriteClip("mp4", Titled(), clip, DefaultPackets());
  const std::string& f = w.bytes;
  const std::vector<Box> items = Children(f, Path(f, "moov/udta"));
  ASSERT_EQ(Types(items), (std::vector<std::string>{"\251req", "\251nam", "\251day", "\251des"}));
  auto text = [](const char* tag, const std::string& t) {
    // 12 bytes plus text: 8-byte header, 16-bit length and a 16-bit language of 11.
    return B().u32(12 + t.size()).tag(tag).u16(t.size()).u16(11).text(t).str();
  };
  EXPECT_EQ(Hex(f.substr(items[0].offset, items[0].size)), Hex(text("\251req", "QuickTime 6.0 or greater")));
  EXPECT_EQ(Hex(f.substr(items[2].offset, items[2].size)), Hex(text("\251day", "Someone")));  // the author
  // Creation time: seconds since 1904.
  const Box mvhd = Path(f, "moov/mvhd");
  // 2082844800 seconds separate 1904 from 1970.
  EXPECT_EQ(U32(f, mvhd.payload() + 4), 1136073600u + 2082844800u);
}

TEST(MovWriterTables, AmrFramesPerPacket) {
  Clip clip;
  clip.Audio(AV_CODEC_ID_AMR_NB, 8000, 1, 160);
  auto frames = [](std::initializer_list<std::pair<int, int>> list) {  // (mode, bytes) per frame
    std::vector<uint8_t> d;
    for (auto [mode, bytes] : list) {
      // The header byte carries the mode in bits 3 and up, and bytes-1 filler bytes follow it.
      d.push_back(static_cast<uint8_t>(mode << 3 | 4));
      d.insert(d.end(), bytes - 1, 0x55);
    }
    return d;
  };
  const std::vector<Pkt> pkts = {
      {0, 0, 0, 0, false, 0, frames({{7, 32}, {7, 32}})},  // two 12.2 kbit/s frames
      {0, 0, 0, 0, false, 0, frames({{15, 1}, {0, 13}})},  // no data (1 byte), then 4.75 kbit/s
      {0, 0, 0, 0, false, 0, frames({{9, 6}})},            // a frame of unknown size ends the walk
  };
  const Written w = WriteClip("3gp", MovMetadata{}, clip, pkts);
  ASSERT_EQ(w.trailer, 0);
  const std::string& f = w.bytes;
  const std::string stbl = "moov/trak/mdia/minf/stbl/";
  // Packets 1 and 2 each hold two frames and packet 3 holds one, so chunks 1–2 have 2 samples each
  // and chunk 3 onward has 1.
  EXPECT_EQ(Table(f, Path(f, stbl + "stsc"), 4, 3), (std::vector<uint32_t>{1, 2, 1, 3, 1, 1}));
  const Box stsz = Path(f, stbl + "stsz");
  EXPECT_EQ(U32(f, stsz.payload() + 4), 0u);  // sizes differ
  // Each sample gets its packet size divided by its frame count: 64/2 = 32, 14/2 = 7, 6/1 = 6.
  EXPECT_EQ(Table(f, stsz, 8, 1), (std::vector<uint32_t>{32, 32, 7, 7, 6}));
  EXPECT_EQ(Table(f, Path(f, stbl + "stts"), 4, 2), (std::vector<uint32_t>{5, 160}));
  const Box mdhd = Path(f, "moov/trak/mdia/mdhd");
  EXPECT_EQ(U32(f, mdhd.payload() + 12), 8000u);
  // Five samples of 160 ticks make 800 at 8000 Hz.
  EXPECT_EQ(U32(f, mdhd.payload() + 16), 800u);
  // damr follows 28 bytes of audio sample entry fields. Its 17 bytes are an 8-byte header and 9
  // bytes of fields.
  const Box damr = Boxes(f, Children(f, Path(f, stbl + "stsd"), 8)[0].payload() + 28)[0];
  EXPECT_EQ(Children(f, Path(f, stbl + "stsd"), 8)[0].type, "samr");
  EXPECT_EQ(Hex(f.substr(damr.offset, damr.size)),
            Hex(B().u32(17).tag("damr").tag("appl").u8(1).u16(0x0080).u8(0).u8(1)));
}

TEST(MovWriterTables, VideoTimesKeyFramesAndSizes) {
  struct Case {
    const char* name;
    std::vector<Pkt> pkts;
    std::vector<uint32_t> stts, ctts, stss;  // ctts empty: no box
    uint32_t duration;                        // of the track, 1/90000 s
  };
  auto video = [](std::initializer_list<std::tuple<int64_t, int64_t, bool>> list) {
    std::vector<Pkt> out;
    int size = 100;
    for (auto [pts, dts, key] : list) out.push_back({0, pts, dts, size++, key, 0x5A, {}});
    return out;
  };
  const Case cases[] = {
      {"in order", video({{0, 0, true}, {1, 1, false}, {2, 2, false}, {3, 3, true}, {4, 4, false}}),
       {5, 3600}, {}, {1, 4}, 18000},
      // B-pictures: shown 0 1 2 3 4 5 6, decoded 0 3 1 2 6 4 5, decoding times from -1.
      {"reordered", video({{0, -1, true}, {3, 0, false}, {1, 1, false}, {2, 2, false}, {6, 3, false}, {4, 4, false},
                           {5, 5, false}}),
       {7, 3600}, {1, 3600, 1, 10800, 2, 0, 1, 10800, 2, 0}, {1}, 25200},
      // A gap of two pictures (variable frame rate): the duration before it is longer.
      {"gap", video({{0, 0, true}, {1, 1, false}, {2, 2, false}, {5, 5, false}, {6, 6, false}}),
       {2, 3600, 1, 10800, 2, 3600}, {}, {1}, 25200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clip clip;
    clip.Video(AV_CODEC_ID_MPEG4, 176, 144, {1, 25});
    const Written w = WriteClip("mp4", MovMetadata{}, clip, c.pkts);
    ASSERT_EQ(w.trailer, 0);
    const std::string& f = w.bytes;
    const std::string stbl = "moov/trak/mdia/minf/stbl/";
    EXPECT_EQ(Types(Children(f, Path(f, "moov/trak/mdia/minf/stbl"))),
              c.ctts.empty() ? (std::vector<std::string>{"stsd", "stts", "stss", "stsc", "stsz", "stco"})
                             : (std::vector<std::string>{"stsd", "stts", "ctts", "stss", "stsc", "stsz", "stco"}));
    EXPECT_EQ(Table(f, Path(f, stbl + "stts"), 4, 2), c.stts);
    if (!c.ctts.empty()) { EXPECT_EQ(Table(f, Path(f, stbl + "ctts"), 4, 2), c.ctts); }
    EXPECT_EQ(Table(f, Path(f, stbl + "stss"), 4, 1), c.stss);
    EXPECT_EQ(Table(f, Path(f, stbl + "stsc"), 4, 3), (std::vector<uint32_t>{1, 1, 1}));
    std::vector<uint32_t> sizes;
    for (size_t i = 0; i < c.pkts.size(); ++i) sizes.push_back(100 + i);
    EXPECT_EQ(Table(f, Path(f, stbl + "stsz"), 8, 1), sizes);
    // The same number is expected in mdhd, tkhd and mvhd, so the media and movie time scales agree
    // here.
    EXPECT_EQ(U32(f, Path(f, "moov/trak/mdia/mdhd").payload() + 16), c.duration);
    EXPECT_EQ(U32(f, Path(f, "moov/trak/tkhd").payload() + 20), c.duration);
    EXPECT_EQ(U32(f, Path(f, "moov/mvhd").payload() + 16), c.duration);
  }
}

TEST(MovWriterTables, PcmCountsSamplesAndSharesOneSize) {
  Clip clip;
  clip.Audio(AV_CODEC_ID_PCM_S16LE, 44100, 2, 0);  // no frame size: one sample per tick
  const std::vector<Pkt> pkts = {{0, 0, 0, 4096, false, 1, {}}, {0, 0, 0, 4096, false, 2, {}},
                                 {0, 0, 0, 1000, false, 3, {}}};
  const Written w = WriteClip("mov", MovMetadata{}, clip, pkts);
  const std::string& f = w.bytes;
  const std::string stbl = "moov/trak/mdia/minf/stbl/";
  // Two channels of 16 bits make 4 bytes per sample, so 4096, 4096 and 1000 bytes become 1024,
  // 1024 and 250 samples, 2298 in all.
  EXPECT_EQ(Table(f, Path(f, stbl + "stsc"), 4, 3), (std::vector<uint32_t>{1, 1024, 1, 3, 250, 1}));
  const Box stsz = Path(f, stbl + "stsz");
  EXPECT_EQ(U32(f, stsz.payload() + 4), 4u);
  EXPECT_EQ(U32(f, stsz.payload() + 8), 2298u);
  EXPECT_EQ(Table(f, Path(f, stbl + "stts"), 4, 2), (std::vector<uint32_t>{2298, 1}));
  EXPECT_EQ(Path(f, stbl + "ctts").type, "none");
}

TEST(MovWriterFailures, RefusedStreamsWriteNothing) {
  struct Case {
    const char* name;
    const char* format;
    std::function<void(Clip&)> streams;
    const char* message;  // in the library's log; empty: none asked
    int header;
  };
  const Case cases[] = {
      {"unknown codec", "mp4", [](Clip& c) { c.Video(AV_CODEC_ID_WRAPPED_AVFRAME, 320, 240); }, "", -1},
      {"psp with three streams", "psp",
       [](Clip& c) {
         Clip::Default(c);
         c.Audio(AV_CODEC_ID_AAC, 44100, 2, 1024);
       },
       "PSP mode need one video and one audio stream\n", -1},
      {"psp with two videos", "psp",
       [](Clip& c) {
         c.Video(AV_CODEC_ID_MPEG4, 320, 240);
         c.Video(AV_CODEC_ID_MPEG4, 320, 240);
       },
       "PSP mode need one video and one audio stream\n", -1},
      {"psp 481x272", "psp", [](Clip& c) { Clip::Default(c, 481, 272); },
       "error: PSP mode need width*height < 76800 or must be 480x272\n", -1},
      {"psp 400x200", "psp", [](Clip& c) { Clip::Default(c, 400, 200); },
       "error: PSP mode need width*height < 76800 or must be 480x272\n", -1},
      {"psp 320x240", "psp", [](Clip& c) { Clip::Default(c, 320, 240); }, "", 0},
      {"psp 480x272", "psp", [](Clip& c) { Clip::Default(c, 480, 272); }, "", 0},
      {"21 streams", "mp4",
       [](Clip& c) {
         for (int i = 0; i < 21; ++i) c.Audio(AV_CODEC_ID_AAC, 44100, 2, 1024);
       },
       "", -1},
      {"20 streams", "mp4",
       [](Clip& c) {
         for (int i = 0; i < 20; ++i) c.Audio(AV_CODEC_ID_AAC, 44100, 2, 1024);
       },
       "", 0},
  };
  const AVCodecTag* tables[] = {avformat_get_mov_video_tags(), avformat_get_riff_video_tags(), nullptr};
  // Shows that the codec of the "unknown codec" case has no tag in either table.
  ASSERT_EQ(av_codec_get_tag(tables, AV_CODEC_ID_WRAPPED_AVFRAME), 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clip clip;
    c.streams(clip);
    LogCatcher log;
    MemoryOutput mem;
    medialib::MovWriter w(*medialib::ml_find_writer(c.format), mem.pb(), MovMetadata{}, clip.streams);
    EXPECT_EQ(w.mov_write_header(), c.header);
    // Flushes the buffer so that any bytes written reach Write before end() is checked.
    avio_flush(mem.pb());
    // A refused header must leave the output empty.
    if (c.header < 0) { EXPECT_EQ(mem.end(), 0); }
    if (*c.message) { EXPECT_EQ(LogCatcher::text(), c.message); }
  }
}

TEST(MovWriterFailures, OutputThatCannotSeekIsRefused) {
  Clip clip;
  Clip::Default(clip);
  {
    SCOPED_TRACE("no seek function");
    MemoryOutput mem(false);
    medialib::MovWriter w(*medialib::ml_find_writer("kddi"), mem.pb(), MovMetadata{}, clip.streams);
    // Without a seek callback the header fails and nothing is written.
    EXPECT_EQ(w.mov_write_header(), -1);
    avio_flush(mem.pb());
    EXPECT_EQ(mem.end(), 0);
  }
  {
    SCOPED_TRACE("a pipe");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    AVIOContext* pb = nullptr;
    ASSERT_GE(avio_open(&pb, ("pipe:" + std::to_string(fds[1])).c_str(), AVIO_FLAG_WRITE), 0);
    medialib::MovWriter w(*medialib::ml_find_writer("docomo"), pb, MovMetadata{}, clip.streams);
    EXPECT_EQ(w.mov_write_header(), -1);
    // Closing pb and then the write end lets read return 0 instead of blocking.
    avio_closep(&pb);
    close(fds[1]);
    char c;
    EXPECT_EQ(read(fds[0], &c, 1), 0);  // nothing came through
    close(fds[0]);
  }
}

// Past 4 GiB of samples the first "mdat" is closed at its 32-bit size and the rest goes
// into one with a 64-bit size; the chunk offsets become 64-bit. The samples themselves
// are not kept, so the test costs no memory.
TEST(MovWriterFailures, FourGibibytesOfSamples) {
  Clip clip;
  clip.Video(AV_CODEC_ID_MPEG4, 320, 240, {1, 25});
  // The 64 MiB packets go straight to Write and are larger than 1 MiB, so they are only counted
  // and bytes() reads them as zeros, while the box writes are kept.
  MemoryOutput mem(true, 1 << 20);
  medialib::MovWriter w(*medialib::ml_find_writer("mp4"), mem.pb(), MovMetadata{}, clip.streams);
  ASSERT_EQ(w.mov_write_header(), 0);
  const int packetSize = 64 << 20, packets = 65;  // 4160 MiB
  AVPacket* pkt = av_packet_alloc();
  ASSERT_EQ(av_new_packet(pkt, packetSize), 0);
  std::memset(pkt->data, 0x5A, packetSize);
  for (int i = 0; i < packets; ++i) {
    pkt->pts = pkt->dts = i;
    pkt->flags = i == 0 ? AV_PKT_FLAG_KEY : 0;
    ASSERT_EQ(w.mov_write_packet(*pkt), 0);
  }
  av_packet_free(&pkt);
  ASSERT_EQ(w.mov_write_trailer(), 0);
  avio_flush(mem.pb());

  // 63 packets are 4032 MiB plus an 8-byte head, which fits in 32 bits, while a 64th would pass 4
  // GiB. So the first mdat stops at 63 and the last two packets go into the 64-bit one.
  const int64_t first = 20, firstPackets = 63;  // after the 20-byte "ftyp"
  const std::string head = mem.bytes(first, 8);
  EXPECT_EQ(U32(head, 0), firstPackets * packetSize + 8);
  EXPECT_EQ(head.substr(4, 4), "mdat");
  const int64_t second = first + 8 + firstPackets * packetSize;
  const std::string large = mem.bytes(second, 16);
  EXPECT_EQ(U32(large, 0), 1u);
  EXPECT_EQ(large.substr(4, 4), "mdat");
  EXPECT_EQ(U64(large, 8), 16u + 2u * packetSize);

  const int64_t moovPos = second + 16 + 2LL * packetSize;
  // Reads from moov to the end, so Path walks a string whose first box is moov.
  std::string moov = mem.bytes(moovPos);
  ASSERT_EQ(moov.substr(4, 4), "moov");
  const Box co64 = Path(moov, "moov/trak/mdia/minf/stbl/co64");
  ASSERT_EQ(co64.type, "co64");
  ASSERT_EQ(U32(moov, co64.payload() + 4), static_cast<uint32_t>(packets));
  EXPECT_EQ(U64(moov, co64.payload() + 8), static_cast<uint64_t>(first + 8));
  // Every packet is its own chunk. Entry 63 (packet 64) starts after the 16-byte head of the large
  // mdat, and the next one a packet later.
  EXPECT_EQ(U64(moov, co64.payload() + 8 + 8 * 63), static_cast<uint64_t>(second + 16));
  EXPECT_EQ(U64(moov, co64.payload() + 8 + 8 * 64), static_cast<uint64_t>(second + 16 + packetSize));
}
