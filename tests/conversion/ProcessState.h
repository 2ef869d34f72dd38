// What the queue tests read about a child process from /proc.
#pragma once

#include <signal.h>

#include <fstream>
#include <iterator>
#include <string>

namespace queuetest {

// The state letter of /proc/<pid>/stat ('R', 'S', 'T' when stopped, 'Z'), 0 when
// the process does not exist.
inline char ProcessState(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = all.rfind(')');
  return close == std::string::npos || close + 2 >= all.size() ? 0 : all[close + 2];
}

// The process exists and is not a zombie.
inline bool Alive(long pid) { return pid > 0 && ::kill(pid, 0) == 0 && ProcessState(pid) != 'Z'; }

}  // namespace queuetest
