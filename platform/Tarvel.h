// libTarvel: the DVD library behind the "ifo" input format. It parses a title set's
// IFO file (libdvdread), reads the title's VOB files as one sector space, decodes
// MPEG-2 video and the chosen audio track (FFmpeg) and hands out packed YUV 4:2:0
// pictures at a fixed output rate and interleaved 16-bit stereo samples.
//
// Every call takes the handle LoadTarvelLibs returned; handles share nothing, so any
// number of title sets can be open at once. One thread drives a handle; only
// TarvelGetTime, TarvelSetVolume and TarvelSetPPCPreviewMode may be called from
// another thread while it does.
#pragma once

#include <cstddef>

// One cell of a program chain: sectors counted from the start of the title's first
// VOB file, duration in seconds.
struct TarvelCell {
  int first_sector;
  int last_sector;
  int reserved[2];
  double duration;
};
static_assert(sizeof(TarvelCell) == 24 && offsetof(TarvelCell, duration) == 16, "cell layout");

// One program chain (title) with its cells in playing order.
struct TarvelPgc {
  int reserved;
  int cell_count;
  TarvelCell* cells;
};

// The program chains of the parsed title set.
struct TarvelIfoInfo {
  int pgc_count;
  TarvelPgc* pgcs;
};

// A picture handed out by TarvelGetFrameData: planes packed (line size = width),
// valid until the next call on the same handle.
struct FRAME {
  unsigned char* y;
  unsigned char* u;
  unsigned char* v;
  unsigned char* a;  // always null: no alpha plane
  int id;            // picture number since the last start or seek
  double pts;        // picture time on the title's timeline, seconds
  int sy;            // first and last picture line
  int ey;
};

struct TarvelLib;  // one open library instance
struct AVBufferRef;

// Returns a new handle (null on failure). `folder` is where the library's parts live;
// this build has nothing to load and ignores it.
TarvelLib* LoadTarvelLibs(const char* folder);
// Ends decoding and releases the handle (null is ignored).
void FreeTarvelLibs(TarvelLib* lib);

// Parses the title set's IFO file (a "VTS_nn_0.IFO" name, any case). Returns 1, or 0
// when the file is missing, unreadable or inconsistent. `mode` is unused.
int TarvelParseIFO(TarvelLib* lib, const char* ifoPath, int mode);
// Chains and cells of the parsed IFO; an empty table before a successful parse.
const TarvelIfoInfo* Tarvel_ifo_info(TarvelLib* lib);

// 1: pictures and samples; 3: samples only. Takes effect at TarvelInitDec.
void TarvelSetPass(TarvelLib* lib, int mode);

// Starts decoding program chain `pgc` over the given VOB files (in order). Of the
// settings, `track` (audio track), `downsampling` (2 or 4: 48 kHz, else 44,100 Hz),
// `outFrameRate` (picture rate index: 0 23.976, 1 24, 2 25, 3 29.97, 4 30, other
// 24.975), `volume` (3.0 = as recorded) and `pgc` are used; the others are accepted
// as the format passes them. Returns 1 and sets the input picture rate, the chroma
// format (1: 4:2:0) and the picture size; 0 (outputs zeroed) on failure.
int TarvelInitDec(TarvelLib* lib, int vobCount, char** vobNames, int keyMode, int track,
                  int audioFormat, int subtitle, int subOffset, int subColor, int useAspi,
                  int downsampling, int outFrameRate, int detect24Hz, int force24Hz, double volume,
                  int pgc, int angle, int idct, int lumFilter, int lumGain, int lumOffset,
                  int avSynch, int deinterlace, int demacro, int dolby, int saveBuffer,
                  int saveBufferLoc, const char* ac3FileName, double* frameRateIn, int* chroma,
                  int* width, int* height);

// Sample rate of the delivered samples (48,000 or 44,100); 0 before TarvelInitDec.
int TarvelGetSampleFrequency(TarvelLib* lib);
// Display aspect of the title: 1 4:3, 2 16:9, 0 unknown.
int TarvelGetRatio(TarvelLib* lib);

// Hands out the next picture (frame planes set, else null) and/or the next block of
// samples (`*samples` and `*sampleCount` 16-bit values, else null and 0), in time
// order. Returns 1, or 0 at the end of the chain's data.
int TarvelGetFrameData(TarvelLib* lib, FRAME* frame, int* width, int* height, short** samples,
                       int* sampleCount);
// A new reference to the block that holds the planes of the picture the last
// TarvelGetFrameData call handed out, so that the caller can keep them past the next
// call without copying them: Y, U and V packed from the block's start (frame.y) and
// followed by at least 64 zero bytes. Null when that call handed out no picture. The
// library never writes the block again while a reference lives; the caller releases it
// with av_buffer_unref, from any thread, also after FreeTarvelLibs.
AVBufferRef* TarvelRefFrame(TarvelLib* lib);
// Position on the chain's timeline in seconds: the start of the next picture (or,
// with samples only, the next sample block). Safe from any thread.
double TarvelGetTime(TarvelLib* lib);
// Goes to the key picture nearest to `sector` and flushes the decoders. Returns 1,
// or 0 when the sector lies outside the VOB files.
int TarvelSeek(TarvelLib* lib, int sector);
// Recovers after a decoding failure: flushes the decoders and goes on from the
// current place (never back to the start).
void TarvelReInit(TarvelLib* lib);
// Stops decoding and closes the VOB files.
void TarvelEndDec(TarvelLib* lib);

// Volume of the delivered samples (3.0 = as recorded). Safe from any thread.
void TarvelSetVolume(TarvelLib* lib, double volume);
// Kept for the format's preview switch; changes nothing here. Safe from any thread.
void TarvelSetPPCPreviewMode(TarvelLib* lib, int mode);
