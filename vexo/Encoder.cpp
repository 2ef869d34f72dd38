/*
 * Chooses, opens and feeds the encoders for both paths. ChooseEncoder resolves a name, or the
 * output format's default, to a codec, and AllocEncoder gives it a context. OpenEncoder passes the
 * command-line options to avcodec_open2 as a dictionary. It captures the library's log lines so it
 * can build its error message, and it warns about options the encoder left unused. EncodeAndWrite
 * then sends frames in and writes every packet that comes back.
 */
#include "vexo/Encoder.h"

#include <cstdio>
#include <set>
#include <stdexcept>

#include "vexo/Console.h"
#include "vexo/Input.h"
#include "vexo/Presets.h"

namespace vexo {

const AVCodec* ChooseEncoder(const std::string& name, AVMediaType type, const Output& out,
                             const std::string& outputPath) {
  const char* what = type == AVMEDIA_TYPE_VIDEO ? "video" : "audio";
  // For a named encoder, FindEncoder may fill `note` with a remark about the choice, which is
  // shown as a warning.
  if (!name.empty()) {
    std::string note;
    const AVCodec* codec = FindEncoder(name, type, note);
    if (!codec) throw std::runtime_error(std::string("unknown ") + what + " codec \"" + name + "\"");
    if (!note.empty()) Console::Warning(note);
    return codec;
  }
  const AVCodecID id = out.defaultCodec(type, outputPath);
  const AVCodec* codec = avcodec_find_encoder(id);
  // AV_CODEC_ID_NONE means the format has no default codec, so the error below follows directly.
  if (!codec && id != AV_CODEC_ID_NONE) {
    // A default with no encoder here (AMR-NB) takes its near relative, as when named.
    std::string note;
    codec = FindEncoder(avcodec_get_name(id), type, note);
    if (codec && !note.empty()) Console::Warning(note);
  }
  if (!codec) throw std::runtime_error(std::string("no ") + what + " encoder for the " + out.formatName() + " format");
  return codec;
}

AVCodecContext* AllocEncoder(const AVCodec* codec) {
  AVCodecContext* enc = avcodec_alloc_context3(codec);
  if (!enc) throw std::runtime_error("out of memory");
  return enc;
}

void WarnUnusedOptions(const AVDictionary* left, const std::vector<OptEntry>& opts,
                       const std::vector<OptEntry>& extra, const std::string& encoderName) {
  // Keyed by command-line option, so an option that maps to several dictionary keys is reported
  // only once.
  std::set<std::string> warned;
  const AVDictionaryEntry* e = nullptr;
  // An empty key with AV_DICT_IGNORE_SUFFIX walks every entry still left in the dictionary.
  while ((e = av_dict_get(left, "", e, AV_DICT_IGNORE_SUFFIX))) {
    for (const auto* list : {&opts, &extra}) {
      for (const OptEntry& o : *list) {
        // Entries with an empty `option` have no command-line name and are never reported.
        if (o.key == e->key && !o.option.empty() && warned.insert(o.option).second) {
          Console::Warning("-" + o.option + " ignored: the " + encoderName + " encoder does not use it");
        }
      }
    }
  }
}

namespace {

// The settings an encoder was opened with, for its refusal: "320x240, 15 fps, 128 kbit/s".
std::string DescribeSettings(const AVCodecContext* enc) {
  char text[160];
  if (enc->codec_type == AVMEDIA_TYPE_VIDEO) {
    // A framerate of 30000/1001 prints as "30" under %.3g; an unset rate prints 0.
    std::snprintf(text, sizeof text, "%dx%d, %.3g fps", enc->width, enc->height,
                  enc->framerate.den > 0 ? av_q2d(enc->framerate) : 0.0);
  } else {
    const int channels = enc->ch_layout.nb_channels;
    std::snprintf(text, sizeof text, "%d Hz, %d channel%s", enc->sample_rate, channels, channels == 1 ? "" : "s");
  }
  std::string out = text;
  // Integer division: 128000 prints "128 kbit/s", and a rate below 1000 prints "0 kbit/s".
  if (enc->bit_rate > 0) out += ", " + std::to_string(enc->bit_rate / 1000) + " kbit/s";
  return out;
}

}  // namespace

void OpenEncoder(AVCodecContext* enc, const std::vector<OptEntry>& opts,
                 const std::vector<OptEntry>& extra) {
  // A failed open sets enc->codec back to null: the name is taken first.
  const std::string name = enc->codec ? enc->codec->name : "?";
  const std::string settings = DescribeSettings(enc);
  AVDictionary* dict = nullptr;
  for (const OptEntry& e : opts) av_dict_set(&dict, e.key.c_str(), e.value.c_str(), 0);
  // `extra` is set after `opts`, so an extra entry with the same key overrides the option's value.
  for (const OptEntry& e : extra) av_dict_set(&dict, e.key.c_str(), e.value.c_str(), 0);
  // The capture covers only the open, so the lines collected are the library's reasons for this
  // encoder.
  Console::BeginCapture();
  const int ret = avcodec_open2(enc, enc->codec, &dict);
  std::vector<std::string> reasons = Console::EndCapture();
  // Unused options are reported whether or not the open succeeded, before the dictionary is freed.
  WarnUnusedOptions(dict, opts, extra, name);
  av_dict_free(&dict);
  if (ret < 0) {
    // One error line names the encoder, its settings and the library's first reason;
    // further reasons follow as warnings.
    std::string reason = reasons.empty() ? ErrorText(ret) : reasons.front();
    for (size_t i = 1; i < reasons.size(); ++i) Console::Warning(reasons[i]);
    throw std::runtime_error("the " + name + " encoder refuses its settings (" + settings + "): " + reason);
  }
  // On success, captured lines are replayed as warnings so they are not lost.
  for (const std::string& line : reasons) Console::Warning(line);
}

void EncodeAndWrite(AVCodecContext* enc, const AVFrame* frame, AVPacket* pkt, Output& out,
                    AVStream* st, const std::function<void(const AVPacket&)>& onPacket) {
  int ret = avcodec_send_frame(enc, frame);
  // Sending null to an encoder that has already been flushed returns AVERROR_EOF, which is
  // accepted so a flush may be repeated.
  if (ret < 0 && !(frame == nullptr && ret == AVERROR_EOF))
    throw std::runtime_error(std::string("the ") + enc->codec->name + " encoder failed: " + ErrorText(ret));
  for (;;) {
    ret = avcodec_receive_packet(enc, pkt);
    // EAGAIN means the encoder needs more input; AVERROR_EOF means it is fully drained after a
    // flush.
    if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) return;
    if (ret < 0)
      throw std::runtime_error(std::string("the ") + enc->codec->name + " encoder failed: " + ErrorText(ret));
    if (onPacket) onPacket(*pkt);
    out.Write(pkt, st, enc->time_base);
    // Unreferencing after the write makes `pkt` ready for the next avcodec_receive_packet.
    av_packet_unref(pkt);
  }
}

}  // namespace vexo
