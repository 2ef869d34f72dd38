// The encoder's console: progress on standard output ("|Time>>> " lines with the output
// position in seconds, and a status line), messages on standard error ("|Error>>> ",
// "|Warning>>> "). Numbers are written in the C locale (vexo never calls setlocale).
// Used from the transcoding thread only, except Warning/Error, which lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexo {

class Console {
 public:
  // Makes standard output line-buffered and routes FFmpeg's own log lines here.
  static void Init();
  // With the protocol on, progress goes to standard output as protocol lines;
  // without it a human-readable status line is rewritten on standard error.
  static void SetProtocol(bool on);
  // The library's log level for its own messages (AV_LOG_*).
  static void SetLibraryLogLevel(int level);

  // Until the run is set up, warnings (vexo's and the library's) are held back, so
  // that an error line comes first; Error and StartRun release them.
  static void StartRun();

  // While a capture runs, the library's own lines are collected instead of written,
  // so that a caller can name the library's reason in its own message. EndCapture
  // returns them (a line's inner line breaks become blanks) and ends the capture.
  static void BeginCapture();
  static std::vector<std::string> EndCapture();

  static void Error(const std::string& text);
  static void Warning(const std::string& text);
  // A plain message line on standard error.
  static void Message(const std::string& text);

  // Progress so far: position in seconds of the output, frames written, bytes written.
  // Printed at most a few times a second unless `last` is set.
  static void Progress(double seconds, int64_t frames, int64_t bytes, bool last);
};

}  // namespace vexo
