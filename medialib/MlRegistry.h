// The media library layer's own writers and encoders, found by name. The rows are
// static and read-only; ml_register_all() adds them to the lists once per process.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <string>
#include <vector>

namespace medialib {

// One output format of the layer.
struct MlWriterFormat {
  const char* name;
  const char* long_name;
  const char* mime_type;   // null: none
  const char* extensions;  // comma-separated
  AVCodecID audio_codec;   // the format's default codecs
  AVCodecID video_codec;
  int mode;                // the MOV-family writer's mode
};

// One encoder of the layer.
struct MlEncoder {
  const char* name;
  AVMediaType type;
  AVCodecID id;
  const AVPixelFormat* pix_fmts;  // ends with AV_PIX_FMT_NONE
};

// Adds a row unless one of that name is listed. Only for the registration routines
// that ml_register_all() runs once.
void ml_register_writer(const MlWriterFormat* row);
void ml_register_encoder(const MlEncoder* row);

// The row of that name, or null. Register first; safe from any thread.
const MlWriterFormat* ml_find_writer(const std::string& name);
const MlEncoder* ml_find_encoder(const std::string& name);

// Every registered name in registration order: the writers, then the encoders.
std::vector<std::string> ml_registered_names();

}  // namespace medialib
