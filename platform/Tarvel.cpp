// The library's calls over one TarvelLib instance each.
#include "platform/Tarvel.h"

#include <atomic>
#include <memory>
#include <new>

#include "platform/TarvelDecoder.h"
#include "platform/TarvelIfo.h"

// Per-handle state. `time` and `volume` are atomics because the decoder gets references to them,
// and other threads read or write them through TarvelGetTime and TarvelSetVolume. `pass` starts at
// 1, which means pictures and samples.
struct TarvelLib {
  TarvelIfo ifo;
  std::unique_ptr<TarvelDecoder> decoder;
  int pass = 1;
  int sampleRate = 0;
  std::atomic<double> time{0.0};
  std::atomic<double> volume{3.0};
  std::atomic<int> previewMode{0};
};

namespace {

// Returned for a null handle, so Tarvel_ifo_info never hands back a null pointer for one.
const TarvelIfoInfo kNoChains{0, nullptr};

// The output picture rate for an index of the format's rate table.
AVRational OutputRate(int index) {
  // Index 3, for example, gives 30000/1001 (29.97). Any index outside 0 to 4 falls to 25000/1001.
  switch (index) {
    case 0: return {24000, 1001};
    case 1: return {24, 1};
    case 2: return {25, 1};
    case 3: return {30000, 1001};
    case 4: return {30, 1};
    default: return {25000, 1001};
  }
}

// The demuxer's stream id of audio track `track`, -1 when the title set has no such
// track or the library does not decode its format.
int AudioStreamId(const TarvelIfo& ifo, int track) {
  // An out-of-range track or an undecoded format gives -1, which the decoder treats as "no track"
  // and answers with silence. Audio track 1 in AC-3, for example, gives 0x81.
  if (track < 0 || track >= static_cast<int>(ifo.audio().size())) return -1;
  switch (ifo.audio()[track].format) {
    case 0: return 0x80 + track;   // AC-3
    case 2:
    case 3: return 0x1C0 + track;  // MPEG-1 / MPEG-2 audio
    case 4: return 0xA0 + track;   // LPCM
    default: return -1;
  }
}

}  // namespace

// The nothrow form turns an allocation failure into the null return the header promises, not an
// exception.
TarvelLib* LoadTarvelLibs(const char*) { return new (std::nothrow) TarvelLib; }

void FreeTarvelLibs(TarvelLib* lib) { delete lib; }

int TarvelParseIFO(TarvelLib* lib, const char* ifoPath, int) {
  return lib && ifoPath && lib->ifo.Parse(ifoPath) ? 1 : 0;
}

const TarvelIfoInfo* Tarvel_ifo_info(TarvelLib* lib) { return lib ? lib->ifo.Info() : &kNoChains; }

void TarvelSetPass(TarvelLib* lib, int mode) {
  if (lib) lib->pass = mode;
}

int TarvelInitDec(TarvelLib* lib, int vobCount, char** vobNames, int, int track, int, int, int, int, int,
                  int downsampling, int outFrameRate, int, int, double volume, int pgc, int, int, int,
                  int, int, int, int, int, int, int, int, const char*, double* frameRateIn, int* chroma,
                  int* width, int* height) {
  *frameRateIn = 0;
  *chroma = *width = *height = 0;
  // The outputs are zeroed above, so every early return leaves them zeroed. An IFO must have been
  // parsed first.
  if (!lib || !lib->ifo.parsed() || vobCount <= 0 || !vobNames) return 0;
  const TarvelIfoInfo* info = lib->ifo.Info();
  if (pgc < 0 || pgc >= info->pgc_count) return 0;
  const TarvelPgc& chain = info->pgcs[pgc];

  TarvelDecoder::Setup setup;
  for (int i = 0; i < vobCount; ++i) {
    // A null name fails before any decoder exists.
    if (!vobNames[i]) return 0;
    setup.vobs.emplace_back(vobNames[i]);
  }
  setup.cells.assign(chain.cells, chain.cells + chain.cell_count);
  setup.width = lib->ifo.width();
  setup.height = lib->ifo.height();
  setup.frameRateIn = lib->ifo.pal() ? 25.0 : 30000.0 / 1001.0;
  setup.audioId = AudioStreamId(lib->ifo, track);
  // Downsampling 2 or 4 gives 48,000 Hz; any other value, such as 0 or 1, gives 44,100 Hz.
  setup.sampleRate = downsampling == 2 || downsampling == 4 ? 48000 : 44100;
  setup.outRate = OutputRate(outFrameRate);
  // Any pass other than 3 decodes pictures.
  setup.pictures = lib->pass != 3;

  // The old decoder goes first, so a failed start leaves the handle without one; the later calls
  // then return 0 or null. The volume is stored before construction because the decoder reads
  // `lib->volume` by reference.
  lib->decoder.reset();
  lib->volume.store(volume);
  auto decoder = std::make_unique<TarvelDecoder>(lib->time, lib->volume);
  if (!decoder->Start(setup)) return 0;
  lib->decoder = std::move(decoder);
  // The rate is set only on success; TarvelGetSampleFrequency reports it only while a decoder
  // exists.
  lib->sampleRate = setup.sampleRate;
  *frameRateIn = setup.frameRateIn;
  *chroma = 1;
  *width = setup.width;
  *height = setup.height;
  return 1;
}

int TarvelGetSampleFrequency(TarvelLib* lib) { return lib && lib->decoder ? lib->sampleRate : 0; }

int TarvelGetRatio(TarvelLib* lib) { return lib ? lib->ifo.ratioCode() : 0; }

int TarvelGetFrameData(TarvelLib* lib, FRAME* frame, int* width, int* height, short** samples,
                       int* sampleCount) {
  // Without a decoder the outputs are cleared and 0 is returned, the same as at the end of the
  // data.
  if (!lib || !lib->decoder) {
    *frame = FRAME{};
    *width = *height = *sampleCount = 0;
    *samples = nullptr;
    return 0;
  }
  return lib->decoder->GetFrameData(frame, width, height, samples, sampleCount);
}

AVBufferRef* TarvelRefFrame(TarvelLib* lib) { return lib && lib->decoder ? lib->decoder->RefFrame() : nullptr; }

double TarvelGetTime(TarvelLib* lib) { return lib ? lib->time.load() : 0.0; }

int TarvelSeek(TarvelLib* lib, int sector) { return lib && lib->decoder && lib->decoder->Seek(sector) ? 1 : 0; }

void TarvelReInit(TarvelLib* lib) {
  if (lib && lib->decoder) lib->decoder->ReInit();
}

// Dropping the decoder closes its files. The clock returns to 0 and the rate to "not started".
void TarvelEndDec(TarvelLib* lib) {
  if (!lib) return;
  lib->decoder.reset();
  lib->sampleRate = 0;
  lib->time.store(0.0);
}

void TarvelSetVolume(TarvelLib* lib, double volume) {
  if (lib) lib->volume.store(volume);
}

void TarvelSetPPCPreviewMode(TarvelLib* lib, int mode) {
  if (lib) lib->previewMode.store(mode);
}
