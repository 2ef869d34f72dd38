// The DVD library's calls as a table, so that the "ifo" format can be driven by the
// real libTarvel or, in tests, by a fake. Private to medialib.
#pragma once

#include "platform/Tarvel.h"

namespace medialib {

struct TarvelApi {
  TarvelLib* (*LoadTarvelLibs)(const char* folder);
  void (*FreeTarvelLibs)(TarvelLib* lib);
  int (*TarvelParseIFO)(TarvelLib* lib, const char* ifoPath, int mode);
  const TarvelIfoInfo* (*Tarvel_ifo_info)(TarvelLib* lib);
  void (*TarvelSetPass)(TarvelLib* lib, int mode);
  int (*TarvelInitDec)(TarvelLib* lib, int vobCount, char** vobNames, int keyMode, int track,
                       int audioFormat, int subtitle, int subOffset, int subColor, int useAspi,
                       int downsampling, int outFrameRate, int detect24Hz, int force24Hz,
                       double volume, int pgc, int angle, int idct, int lumFilter, int lumGain,
                       int lumOffset, int avSynch, int deinterlace, int demacro, int dolby,
                       int saveBuffer, int saveBufferLoc, const char* ac3FileName,
                       double* frameRateIn, int* chroma, int* width, int* height);
  int (*TarvelGetSampleFrequency)(TarvelLib* lib);
  int (*TarvelGetRatio)(TarvelLib* lib);
  int (*TarvelGetFrameData)(TarvelLib* lib, FRAME* frame, int* width, int* height, short** samples,
                            int* sampleCount);
  double (*TarvelGetTime)(TarvelLib* lib);
  int (*TarvelSeek)(TarvelLib* lib, int sector);
  void (*TarvelReInit)(TarvelLib* lib);
  void (*TarvelEndDec)(TarvelLib* lib);
  void (*TarvelSetVolume)(TarvelLib* lib, double volume);
  void (*TarvelSetPPCPreviewMode)(TarvelLib* lib, int mode);
  // Optional (null: the planes are copied): hands the last picture's planes over
  // without a copy.
  AVBufferRef* (*TarvelRefFrame)(TarvelLib* lib) = nullptr;
};

// The calls of the linked libTarvel.
inline const TarvelApi& RealTarvelApi() {
  static const TarvelApi api{
      ::LoadTarvelLibs,       ::FreeTarvelLibs,          ::TarvelParseIFO, ::Tarvel_ifo_info,
      ::TarvelSetPass,        ::TarvelInitDec,           ::TarvelGetSampleFrequency,
      ::TarvelGetRatio,       ::TarvelGetFrameData,      ::TarvelGetTime,  ::TarvelSeek,
      ::TarvelReInit,         ::TarvelEndDec,            ::TarvelSetVolume,
      ::TarvelSetPPCPreviewMode, ::TarvelRefFrame};
  return api;
}

}  // namespace medialib
