// A stand-in encoder for the runner and queue tests. It finds its source after "-i"
// and takes its target as the last argument; when the source is a text file that
// starts with "#fake", each following line is one step:
//   out=TEXT  err=TEXT     a line on standard output / standard error
//   time=S                 "|Time>>> S" followed by a carriage return
//   run=N,MS               N times: "|Time>>> i", a byte added to the target, MS ms pause
//   flood=BYTES            that many bytes of 100-byte lines on standard error
//   sleep=MS  hang         a pause; a pause for ever
//   echo                   one line read from standard input, written to standard output
//   exit=N  signal=N       ends with that code / by that signal
// Before the steps it writes its arguments to the target, one per line (the thumbnail
// run's target too). Without a script it behaves as "run=4,50".
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string source, target = argc > 1 ? argv[argc - 1] : "";
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-i") == 0) source = argv[i + 1];
  std::vector<std::string> steps;
  std::ifstream in(source);
  std::string line;
  if (std::getline(in, line) && line == "#fake") {
    while (std::getline(in, line)) steps.push_back(line);
  } else {
    steps.push_back("run=4,50");
  }
  if (!target.empty()) {
    std::ofstream out(target, std::ios::binary);
    for (int i = 0; i < argc; ++i) out << argv[i] << "\n";
  }
  for (const std::string& step : steps) {
    const size_t eq = step.find('=');
    const std::string key = step.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : step.substr(eq + 1);
    if (key == "out") {
      std::printf("%s\n", value.c_str());
    } else if (key == "err") {
      std::fprintf(stderr, "%s\n", value.c_str());
    } else if (key == "time") {
      std::printf("|Time>>> %s\r", value.c_str());
      std::fflush(stdout);
    } else if (key == "run") {
      int n = 0, ms = 0;
      std::sscanf(value.c_str(), "%d,%d", &n, &ms);
      for (int i = 1; i <= n; ++i) {
        std::printf("|Time>>> %d\r", i);
        std::fflush(stdout);
        std::ofstream(target, std::ios::binary | std::ios::app) << '.';
        usleep(ms * 1000);
      }
    } else if (key == "flood") {
      long left = std::atol(value.c_str());
      std::string chunk(99, 'x');
      chunk += '\n';
      while (left > 0) {
        std::fwrite(chunk.data(), 1, chunk.size(), stderr);
        left -= static_cast<long>(chunk.size());
      }
    } else if (key == "echo") {
      std::string input;
      std::getline(std::cin, input);
      std::printf("%s\n", input.c_str());
    } else if (key == "sleep") {
      usleep(std::atoi(value.c_str()) * 1000);
    } else if (key == "hang") {
      for (;;) pause();
    } else if (key == "exit") {
      std::fflush(nullptr);
      return std::atoi(value.c_str());
    } else if (key == "signal") {
      std::fflush(nullptr);
      raise(std::atoi(value.c_str()));
    }
  }
  return 0;
}
