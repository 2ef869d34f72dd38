// Short sounds (the preview player's shutter) played asynchronously on ALSA's default
// device. The toolkit's own sound class on this platform reads only WAV and plays only
// through OSS, which is not there, and SDL's one audio device belongs to the player
// engine, so the sound goes to ALSA directly.
//
// The file is an AIFF file of 16-bit PCM (mono or stereo). Play opens the device
// non-blocking (a busy or missing device never holds the caller) from a thread of the
// player, which the player ends and joins before the next sound and when it goes.
// Without a device, or with a file that cannot be read, nothing is heard and nothing
// is shown; ALSA's own messages are muted. GUI thread only (one player per owner).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/string.h>

// Decoded samples: interleaved, native-endian 16-bit.
struct PcmSound {
  int rate = 0;      // frames per second
  int channels = 0;  // 1 or 2
  std::vector<int16_t> samples;
};

// Reads an AIFF file's bytes: the "FORM"/"AIFF" header, the "COMM" chunk (channels,
// frames, 16 bits, the 80-bit sample rate) and the "SSND" chunk (offset, block size,
// big-endian samples). False for anything else (AIFF-C, other sample sizes, a cut file).
bool ParseAiff(const std::string& bytes, PcmSound& out);

class CSoundPlayer {
 public:
  CSoundPlayer() = default;
  // Ends a sound still playing and joins its thread.
  ~CSoundPlayer();
  CSoundPlayer(const CSoundPlayer&) = delete;
  CSoundPlayer& operator=(const CSoundPlayer&) = delete;

  // Loads `path`; false (the player stays silent) when it is missing or not a 16-bit
  // PCM AIFF file.
  bool Create(const wxString& path);
  bool IsOk() const { return !m_sound.samples.empty(); }

  // Starts the loaded sound and returns at once; a sound still playing is ended
  // first. False when nothing is loaded. With a test hook set, hands the path to the
  // hook instead and returns true.
  bool Play();
  // Blocks until the sound in flight has ended (at most its length and a little).
  void Wait();

  // Tests: every later Play hands the loaded file's path to `hook` instead of the
  // device (returning true). An empty hook restores the device.
  using PlayHook = std::function<void(const wxString& path)>;
  static void SetPlayHook(PlayHook hook);

 private:
  void Finish();  // ends and joins the thread of the last sound
  static void PlayOnDevice(const PcmSound* sound, const std::atomic<bool>* stop);

  wxString m_path;
  PcmSound m_sound;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
};
