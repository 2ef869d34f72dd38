/*
 * Loads 16-bit mono or stereo AIFF files into memory and plays them on ALSA's default device from
 * a worker thread. Create parses the whole file, Play starts PlayOnDevice with pointers to m_sound
 * and m_stop, and Finish raises m_stop and joins. Both Create and Play call Finish first, so the
 * thread never reads m_sound while it is being replaced.
 */
#include "platform/SoundPlayer.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

// Shared by every player; when it is set, Play hands it the path even when Create failed.
CSoundPlayer::PlayHook g_playHook;

uint32_t Be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint16_t Be16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// The 80-bit IEEE extended number of an AIFF sample rate.
double Extended80(const unsigned char* p) {
  // The bias is 16383 plus 63 for the explicit integer bit. For example, 44100 is stored as
  // exponent 0x400E with mantissa 0xAC44 shifted left 48, and ldexp scales by 2^-48 back to 44100.
  const int exponent = ((p[0] & 0x7F) << 8) | p[1];
  uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa = (mantissa << 8) | p[2 + i];
  if (exponent == 0 && mantissa == 0) return 0;
  const double v = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  return (p[0] & 0x80) ? -v : v;
}

void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

bool ParseAiff(const std::string& bytes, PcmSound& out) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(d, "FORM", 4) != 0 || std::memcmp(d + 8, "AIFF", 4) != 0) return false;
  int channels = 0, bits = 0;
  uint32_t frames = 0;
  double rate = 0;
  const unsigned char* ssnd = nullptr;
  size_t ssndSize = 0;
  for (size_t pos = 12; pos + 8 <= n;) {
    const uint32_t size = Be32(d + pos + 4);
    // Written as a subtraction so that a huge size cannot overflow pos; the loop condition keeps n
    // - pos - 8 from underflowing.
    if (size > n - pos - 8) return false;  // a chunk cut short
    const unsigned char* body = d + pos + 8;
    // 18 bytes: channels, frame count, bits per sample and a 10-byte rate. A later COMM chunk
    // overwrites an earlier one.
    if (std::memcmp(d + pos, "COMM", 4) == 0 && size >= 18) {
      channels = Be16(body);
      frames = Be32(body + 2);
      bits = Be16(body + 6);
      rate = Extended80(body + 8);
    } else if (std::memcmp(d + pos, "SSND", 4) == 0 && size >= 8) {
      const uint32_t offset = Be32(body);
      if (offset > size - 8) return false;
      ssnd = body + 8 + offset;
      ssndSize = size - 8 - offset;
    }
    pos += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  if ((channels != 1 && channels != 2) || bits != 16 || !ssnd || !(rate >= 1000 && rate <= 192000)) return false;
  const size_t count = static_cast<size_t>(frames) * channels;
  // The frames counted in COMM must fit in the SSND bytes; for example, 1000 stereo frames need
  // 4000 bytes. Extra bytes are ignored.
  if (count == 0 || count * 2 > ssndSize) return false;
  out.rate = static_cast<int>(std::lround(rate));
  out.channels = channels;
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) out.samples[i] = static_cast<int16_t>(Be16(ssnd + 2 * i));
  return true;
}

CSoundPlayer::~CSoundPlayer() { Finish(); }

void CSoundPlayer::SetPlayHook(PlayHook hook) { g_playHook = std::move(hook); }

bool CSoundPlayer::Create(const wxString& path) {
  Finish();
  m_path = path;
  m_sound = PcmSound();
  std::ifstream f(path.fn_str(), std::ios::binary);
  if (!f) return false;
  std::ostringstream bytes;
  bytes << f.rdbuf();
  PcmSound sound;
  if (!ParseAiff(bytes.str(), sound)) return false;
  m_sound = std::move(sound);
  return true;
}

bool CSoundPlayer::Play() {
  if (g_playHook) {
    g_playHook(m_path);
    return true;
  }
  if (!IsOk()) return false;
  Finish();
  m_stop = false;
  try {
    // The thread gets raw pointers into this object; the destructor's Finish joins it before they
    // go away.
    m_thread = std::thread(&CSoundPlayer::PlayOnDevice, &m_sound, &m_stop);
  } catch (...) {
    return false;
  }
  return true;
}

// Joins without raising m_stop, so the sound plays to its end.
void CSoundPlayer::Wait() {
  if (m_thread.joinable()) m_thread.join();
}

void CSoundPlayer::Finish() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void CSoundPlayer::PlayOnDevice(const PcmSound* sound, const std::atomic<bool>* stop) {
  static std::once_flag muted;
  std::call_once(muted, [] { snd_lib_error_set_handler(&SilentAlsaErrors); });
  snd_pcm_t* pcm = nullptr;
  // Non-blocking, so a busy device fails at once; writes that find no room wait up to 20 ms and
  // then retry.
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
  const snd_pcm_uframes_t total = sound->samples.size() / sound->channels;
  // Soft resampling is on with 100 ms latency. If setting the parameters fails, nothing is played
  // and the device is just closed.
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, sound->channels,
                         sound->rate, 1, 100000) == 0) {
    snd_pcm_uframes_t done = 0;
    while (done < total && !*stop) {
      const snd_pcm_sframes_t n =
          snd_pcm_writei(pcm, sound->samples.data() + done * sound->channels, total - done);
      if (n == -EAGAIN) {
        snd_pcm_wait(pcm, 20);
      } else if (n < 0) {
        if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) break;
      } else {
        done += static_cast<snd_pcm_uframes_t>(n);
      }
    }
    // Let what is queued play out before the device is closed (closing drops it).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    snd_pcm_sframes_t delay = 0;
    // Runs only after every frame was written and no stop was asked for, polling the queued delay
    // every 10 ms for at most 500 ms.
    while (done == total && !*stop && std::chrono::steady_clock::now() < deadline &&
           snd_pcm_delay(pcm, &delay) == 0 && delay > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  snd_pcm_close(pcm);
}
