// What the queue tests read about a child process from /proc.
#pragma once

#include <signal.h>

#include <cstdio>
#include <string>

namespace queuetest {

// The state letter of /proc/<pid>/stat ('R', 'S', 'T' when stopped, 'Z'), 0 when
// the process does not exist.
inline char ProcessState(long pid) {
  // Plain reads: the file may vanish while it is read when the process ends.
  std::string all;
  if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
    char buffer[1024];
    const size_t n = std::fread(buffer, 1, sizeof buffer, f);
    all.assign(buffer, n);
    std::fclose(f);
  }
  const size_t close = all.rfind(')');
  return close == std::string::npos || close + 2 >= all.size() ? 0 : all[close + 2];
}

// The process exists and is not a zombie.
inline bool Alive(long pid) { return pid > 0 && ::kill(pid, 0) == 0 && ProcessState(pid) != 'Z'; }

}  // namespace queuetest
