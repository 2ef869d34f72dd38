// Helpers shared by the test programs: temporary folders, media generated with
// ffmpeg's lavfi sources, and running the toolkit's event loop for a while.
#pragma once

#include <functional>
#include <string>

namespace mctest {

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Runs a shell command; returns its exit status (-1 when it could not run).
int Run(const std::string& command);

// Runs a shell command and returns what it printed on standard output.
std::string Capture(const std::string& command);

// Writes a test clip with ffmpeg: `args` are the ffmpeg options between the inputs
// and the output, e.g. "-c:v mpeg4 -c:a mp2". `seconds` of testsrc video (320x240,
// 25 fps) and/or sine audio (44.1 kHz stereo). Returns true when the file was made.
bool MakeClip(const std::string& path, double seconds, const std::string& args,
              bool video = true, bool audio = true);

// Writes a DVD title set made with dvdauthor into <dir>/dvd/VIDEO_TS (VIDEO_TS.IFO,
// VTS_01_0.IFO and .BUP, VTS_01_1.VOB): 12 s of 720x480 NTSC testsrc2 pictures at
// 29.97 fps (4:3) with a 440 Hz sine as AC-3 stereo at 48 kHz, in three cells that
// start at 0, 4 and 8 s. `args` are encoder options after the fixed ones, e.g.
// "-aspect 16:9" or "-c:a mp2 -b:a 224k". The same bytes every run on any machine (one
// encoder thread: the picture slices otherwise follow the number of cores). Returns the path
// of VTS_01_0.IFO, or empty when a tool failed.
std::string MakeDvd(const std::string& dir, const std::string& args = "");
// The title set of MakeDvd with no extra options, made in a folder of its own on the
// first call and kept until the test program ends; the same path on every call, empty
// when a tool failed. For tests that only read it.
const std::string& SharedDvd();

// Writes `text` to `path`, replacing it. Returns true on success.
bool WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);

// Copies the source tree's resources into <dir>/Morrowclip.app/Contents/Resources.
// Returns the Resources folder.
std::string MakeBundle(const std::string& dir);

// Quotes a text for the shell.
std::string ShellQuote(const std::string& s);

// Window tests only (linked with the GUI test main): runs the toolkit's event loop until `done` returns true or `timeoutMs`
// passes. Returns what `done` returned last.
bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace mctest
