// Shared by the video and audio paths: opening an encoder with the options the command
// line gave it, and draining its packets into the output.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vexo/Output.h"
#include "vexo/Settings.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace vexo {

// The encoder named on the command line (aliases applied), or the output format's
// default for `type` when `name` is empty (a default with no encoder here is replaced
// by its near relative, with a warning). Throws for an unknown name.
const AVCodec* ChooseEncoder(const std::string& name, AVMediaType type, const Output& out,
                             const std::string& outputPath);
// A new context for `codec`; throws when out of memory.
AVCodecContext* AllocEncoder(const AVCodec* codec);

// Reports once per command-line option every entry of `opts` and `extra` still in
// `left` (the entries an encoder did not take) as ignored by `encoderName`.
void WarnUnusedOptions(const AVDictionary* left, const std::vector<OptEntry>& opts,
                       const std::vector<OptEntry>& extra, const std::string& encoderName);

// Opens `enc` with `opts` (plus `extra` entries, FFmpeg's own names). Every entry the
// encoder does not take is reported once as an ignored option. Throws on failure.
void OpenEncoder(AVCodecContext* enc, const std::vector<OptEntry>& opts,
                 const std::vector<OptEntry>& extra);

// Sends `frame` (null: flush) and writes every packet the encoder returns to `out`;
// `onPacket` sees each packet before it is written. Throws on an encoder error.
void EncodeAndWrite(AVCodecContext* enc, const AVFrame* frame, AVPacket* pkt, Output& out,
                    AVStream* st, const std::function<void(const AVPacket&)>& onPacket = nullptr);

}  // namespace vexo
