/*
 * Manages one output file through a fixed order of calls: construct, AddStream for each encoder,
 * Open, Write for each packet, then Finish. The constructor picks either an FFmpeg muxer or a
 * medialib writer found by format name. For a medialib writer the AVFormatContext only holds the
 * streams and the I/O context, while MovWriter writes the bytes. The per-stream traits recorded in
 * AddStream are passed to MovWriter in Open. The destructor deletes a file that Open created if
 * Finish did not complete.
 */
#include "vexo/Output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

extern "C" {
#include <libavutil/parseutils.h>
}

#include "medialib/MlRegistry.h"
#include "medialib/MovEnc.h"
#include "vexo/Console.h"
#include "vexo/Input.h"
#include "vexo/Presets.h"

namespace vexo {

namespace {

// The file-wide fields of the layer's writer from the run's metadata and rates.
medialib::MovMetadata MetadataRecord(const Settings& s) {
  // The keys are walked in order, so the last value of a repeated key wins. Keys without a field
  // here, such as composer or url, are not carried.
  medialib::MovMetadata m;
  bool timestamp = false;
  for (const auto& [key, value] : s.metadata) {
    if (key == "title") m.title = value;
    else if (key == "artist") m.author = value;
    else if (key == "copyright") m.copyright = value;
    else if (key == "comment") m.comment = value;
    else if (key == "album") m.album = value;
    else if (key == "genre") m.genre = value;
    else if (key == "date") m.year = std::atoi(value.c_str());
    else if (key == "creation_time") {
      int64_t us = 0;
      // The text is parsed as a date, not a duration. Microseconds are cut down to whole seconds.
      // An unparseable value falls back to the run's time below.
      if (av_parse_time(&us, value.c_str(), 0) == 0) {
        m.timestamp = us / 1000000;
        timestamp = true;
      }
    }
  }
  if (!timestamp) m.timestamp = time(nullptr);  // the run's time
  m.video_bit_rate = static_cast<int>(s.video.bitRate);
  m.audio_bit_rate = static_cast<int>(s.audio.bitRate);
  return m;
}

}  // namespace

// With -f, FFmpeg's formats are searched first and medialib writers second; a note from the lookup
// is shown as a warning. Without -f, the format is guessed from the output name alone.
Output::Output(const Settings& s) : path_(s.output) {
  const AVOutputFormat* fmt = nullptr;
  if (!s.format.empty()) {
    std::string note;
    fmt = FindOutputFormat(s.format, note);
    if (!fmt) own_ = medialib::ml_find_writer(s.format);
    if (!fmt && !own_) throw std::runtime_error("unknown output format \"" + s.format + "\"");
    if (!note.empty()) Console::Warning(note);
  } else {
    fmt = av_guess_format(nullptr, s.output.c_str(), nullptr);
    if (!fmt) throw std::runtime_error("cannot tell the output format from \"" + s.output + "\"; give -f");
  }
  struct stat st;
  if (!s.overwrite && stat(s.output.c_str(), &st) == 0)
    throw std::runtime_error("output file \"" + s.output + "\" already exists (give -y to replace it)");
  // Paths are compared as strings.
  if (s.output == s.input) throw std::runtime_error("the output file is the input file");
  if (own_) {
    // This context has no oformat, which is why formatName and FormatCodec branch on own_.
    oc_ = avformat_alloc_context();  // holds the streams; the layer's writer writes them
    if (!oc_) throw std::runtime_error("out of memory");
    return;
  }
  const int ret = avformat_alloc_output_context2(&oc_, fmt, nullptr, s.output.c_str());
  if (ret < 0 || !oc_) throw std::runtime_error("cannot set up the output: " + ErrorText(ret));
}

Output::~Output() {
  // The writer is released first because it writes through oc_->pb, which is closed below.
  writer_.reset();
  // created_ is set only once Open has opened the file itself. Formats that open no file are never
  // deleted.
  if (oc_ && created_ && !finished_) {
    avio_closep(&oc_->pb);
    unlink(path_.c_str());  // an incomplete file is worth nothing to the user
  }
  if (oc_ && oc_->pb && needsFile()) avio_closep(&oc_->pb);
  // avformat_free_context accepts a null pointer, so a failed constructor leaves nothing to check.
  avformat_free_context(oc_);
}

std::string Output::formatName() const { return own_ ? own_->name : oc_->oformat->name; }

AVCodecID Output::FormatCodec(AVMediaType type) const {
  const AVCodecID video = own_ ? own_->video_codec : oc_->oformat->video_codec;
  const AVCodecID audio = own_ ? own_->audio_codec : oc_->oformat->audio_codec;
  return type == AVMEDIA_TYPE_VIDEO ? video : type == AVMEDIA_TYPE_AUDIO ? audio : AV_CODEC_ID_NONE;
}

// medialib writers have fixed codecs; FFmpeg guesses from the format and the path.
AVCodecID Output::defaultCodec(AVMediaType type, const std::string& outputPath) const {
  if (own_) return FormatCodec(type);
  return av_guess_codec(oc_->oformat, nullptr, outputPath.c_str(), nullptr, type);
}

// Must be called before Open. Each call adds one stream and one trait, so traits_[i] belongs to
// stream i.
AVStream* Output::AddStream(const AVCodecContext* enc) {
  AVStream* st = avformat_new_stream(oc_, nullptr);
  if (!st) throw std::runtime_error("out of memory");
  avcodec_parameters_from_context(st->codecpar, enc);
  st->time_base = enc->time_base;
  if (enc->codec_type == AVMEDIA_TYPE_VIDEO) {
    st->avg_frame_rate = enc->framerate;
    st->r_frame_rate = enc->framerate;
    st->sample_aspect_ratio = enc->sample_aspect_ratio;
  }
  traits_.push_back({enc->rc_buffer_size, (enc->flags & AV_CODEC_FLAG_BITEXACT) != 0});
  return st;
}

void Output::Open(const Settings& s) {
  if (own_) {
    OpenOwnWriter(s);
    return;
  }
  if (!(oc_->oformat->flags & AVFMT_NOFILE)) {
    const int ret = avio_open(&oc_->pb, path_.c_str(), AVIO_FLAG_WRITE);
    if (ret < 0) throw std::runtime_error("cannot write \"" + path_ + "\": " + ErrorText(ret));
    created_ = true;
  }
  // av_dict_set with flags 0 replaces an existing key, so the last metadata value for a key wins.
  for (const auto& [key, value] : s.metadata) av_dict_set(&oc_->metadata, key.c_str(), value.c_str(), 0);
  if (s.bitexact) oc_->flags |= AVFMT_FLAG_BITEXACT;
  AVDictionary* opts = nullptr;
  bool mp3 = std::string(oc_->oformat->name) == "mp3";
  bool id3v2Given = false;
  for (const OptEntry& e : s.muxerOpts) {
    av_dict_set(&opts, e.key.c_str(), e.value.c_str(), 0);
    if (e.key == "id3v2_version") id3v2Given = true;
  }
  // An MP3 file carries an ID3v2 tag only when it was asked for.
  if (mp3 && !id3v2Given) av_dict_set(&opts, "id3v2_version", "0", 0);
  // avformat_write_header removes the options it used from opts. Whatever is left is warned about
  // under the name the user typed. The injected id3v2_version has no entry, so it is never warned
  // about.
  const int ret = avformat_write_header(oc_, &opts);
  const AVDictionaryEntry* left = nullptr;
  while ((left = av_dict_get(opts, "", left, AV_DICT_IGNORE_SUFFIX))) {
    for (const OptEntry& e : s.muxerOpts) {
      if (e.key == left->key) {
        Console::Warning("-" + e.option + " ignored: the " + oc_->oformat->name + " format does not use it");
        break;
      }
    }
  }
  av_dict_free(&opts);
  // The error is checked only after opts is freed, so a failure does not leak the dictionary.
  if (ret < 0) throw std::runtime_error("cannot write the header of \"" + path_ + "\": " + ErrorText(ret));
}

void Output::OpenOwnWriter(const Settings& s) {
  const int ret = avio_open(&oc_->pb, path_.c_str(), AVIO_FLAG_WRITE);
  if (ret < 0) throw std::runtime_error("cannot write \"" + path_ + "\": " + ErrorText(ret));
  created_ = true;
  // The header is written only after every check passes; pipes and other streams that cannot seek
  // are rejected first.
  if (!(oc_->pb->seekable & AVIO_SEEKABLE_NORMAL))
    throw std::runtime_error("cannot write \"" + path_ + "\": the " + own_->name + " format needs a file it can seek in");
  std::vector<medialib::MovStream> streams;
  for (unsigned i = 0; i < oc_->nb_streams; ++i)
    streams.push_back({oc_->streams[i]->codecpar, oc_->streams[i]->time_base, traits_[i].rcBufferSize, traits_[i].bitexact});
  writer_ = std::make_unique<medialib::MovWriter>(*own_, oc_->pb, MetadataRecord(s), std::move(streams));
  for (const OptEntry& e : s.muxerOpts) {
    if (e.key != "fflags")  // -bitexact reaches the writer through the encoders
      Console::Warning("-" + e.option + " ignored: the " + own_->name + " format does not use it");
  }
  if (writer_->mov_write_header() < 0)
    throw std::runtime_error("cannot write the header of \"" + path_ + "\": the " + own_->name +
                             " format does not take these streams");
}

void Output::Write(AVPacket* pkt, AVStream* st, AVRational encTimeBase) {
  // The muxer may change st->time_base while writing the header, so timestamps are rescaled from
  // the encoder's base at write time.
  av_packet_rescale_ts(pkt, encTimeBase, st->time_base);
  pkt->stream_index = st->index;
  if (dumpPackets) av_pkt_dump2(stderr, pkt, dumpPayload, st);
  if (writer_) {
    const int ret = writer_->mov_write_packet(*pkt);
    // This branch releases the packet itself; a failing writer is reported as out of memory.
    av_packet_unref(pkt);
    if (ret < 0 || oc_->pb->error < 0)
      throw std::runtime_error("cannot write to \"" + path_ + "\": " + ErrorText(ret < 0 ? AVERROR(ENOMEM) : oc_->pb->error));
    ++packets_;
    return;
  }
  const int ret = av_interleaved_write_frame(oc_, pkt);
  if (ret < 0) throw std::runtime_error("cannot write to \"" + path_ + "\": " + ErrorText(ret));
  ++packets_;
}

void Output::Finish() {
  // finished_ is set only after the trailer, flush and close all succeed, so a throw here still
  // lets the destructor delete the file.
  int ret = writer_ ? writer_->mov_write_trailer() : av_write_trailer(oc_);
  if (ret < 0) throw std::runtime_error("cannot finish \"" + path_ + "\": " + ErrorText(ret));
  if (oc_->pb) {
    avio_flush(oc_->pb);
    if (oc_->pb->error < 0) throw std::runtime_error("cannot write \"" + path_ + "\": " + ErrorText(oc_->pb->error));
    if (needsFile()) {
      ret = avio_closep(&oc_->pb);
      if (ret < 0) throw std::runtime_error("cannot close \"" + path_ + "\": " + ErrorText(ret));
    }
  }
  finished_ = true;
}

int64_t Output::bytesWritten() const {
  // Returns 0 once pb has been closed, and for formats that open no file.
  if (!oc_->pb) return 0;
  const int64_t pos = avio_tell(oc_->pb);
  return pos > 0 ? pos : 0;
}

}  // namespace vexo
