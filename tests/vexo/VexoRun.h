// Runs the built vexo program as the job runner does: an argument vector, its
// standard output and error captured, standard input closed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace vexotest {

inline std::string VexoPath() { return std::string(MC_BUNDLE_DIR) + "/Contents/MacOS/vexo"; }

struct VexoResult {
  int exitCode = -1;   // -1 when it ended by a signal
  std::string out, err;
  // The lines of standard error that start with `prefix`.
  int CountLines(const std::string& text, const std::string& prefix) const {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.rfind(prefix, 0) == 0;
    return n;
  }
  int errors() const { return CountLines(err, "|Error>>> "); }
  // The values of the "|Time>>> " lines, in order.
  std::vector<double> times() const {
    std::vector<double> t;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("|Time>>> ", 0) == 0) t.push_back(std::strtod(line.c_str() + 9, nullptr));
    }
    return t;
  }
};

// Starts vexo with `args` in `dir`; `whileRunning` (may be empty) is called with the
// child's pid before the wait. Output goes through files in `dir`.
inline VexoResult RunVexo(const mctest::TempDir& dir, const std::vector<std::string>& args,
                          const std::function<void(pid_t)>& whileRunning = nullptr) {
  const std::string outFile = dir.file("vexo.stdout"), errFile = dir.file("vexo.stderr");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all{VexoPath()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  VexoResult r;
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&fa);
    return r;
  }
  posix_spawn_file_actions_destroy(&fa);
  if (whileRunning) whileRunning(pid);
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = mctest::ReadFile(outFile);
  r.err = mctest::ReadFile(errFile);
  return r;
}

// One field of ffprobe's description of `file`: e.g. Probe(f, "v:0", "stream=width").
inline std::string Probe(const std::string& file, const std::string& streams, const std::string& entries) {
  std::string cmd = "ffprobe -v error";
  if (!streams.empty()) cmd += " -select_streams " + streams;
  if (entries.find("nb_read_frames") != std::string::npos) cmd += " -count_frames";
  cmd += " -show_entries " + entries + " -of default=nw=1:nk=1 " + mctest::ShellQuote(file) + " </dev/null";
  std::string s = mctest::Capture(cmd);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// What one ffprobe run tells of `file`, by "format.<field>", "format.tags.<tag>" and,
// for the first video and audio stream, "video.<field>" and "audio.<field>";
// "video.count" and "audio.count" hold the number of such streams. With `decode` every
// frame is decoded as well, and "errors" holds what the decoders reported.
inline std::map<std::string, std::string> ProbeAll(const std::string& file, bool decode = false) {
  const std::string text = mctest::Capture(
      std::string("ffprobe -v error") + (decode ? " -count_frames" : "") +
      " -show_entries format=format_name,duration,bit_rate:format_tags=title:"
      "stream=codec_type,codec_name,width,height,r_frame_rate,display_aspect_ratio,sample_rate,channels,"
      "nb_frames,duration,start_time -of flat " + mctest::ShellQuote(file) + " </dev/null 2>&1");
  std::map<std::string, std::string> out;
  std::map<int, std::map<std::string, std::string>> streams;  // index -> field -> value
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || (line.rfind("streams.", 0) != 0 && line.rfind("format.", 0) != 0)) {
      out["errors"] += line + "\n";
      continue;
    }
    std::string v = line.substr(eq + 1);
    if (v.size() >= 2 && v.front() == '"') {
      std::string plain;  // the flat writer escapes quotes and backslashes
      for (size_t i = 1; i + 1 < v.size(); ++i) {
        if (v[i] == '\\' && i + 2 < v.size()) ++i;
        plain += v[i];
      }
      v = plain;
    }
    const std::string key = line.substr(0, eq);
    if (key.rfind("streams.stream.", 0) == 0) {
      const int index = std::atoi(key.c_str() + 15);
      streams[index][key.substr(key.rfind('.') + 1)] = v;
    } else {
      out[key] = v;
    }
  }
  int videos = 0, audios = 0;
  for (auto& [index, fields] : streams) {
    const std::string type = fields["codec_type"];
    int* count = type == "video" ? &videos : type == "audio" ? &audios : nullptr;
    if (!count || (*count)++) continue;
    for (const auto& [k, v] : fields) out[type + "." + k] = v;
  }
  out["video.count"] = std::to_string(videos);
  out["audio.count"] = std::to_string(audios);
  return out;
}

}  // namespace vexotest
