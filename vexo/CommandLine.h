// The encoder's command line. Every option may stand anywhere, before or after "-i";
// the options of the shared option table are collected by name for OptionMap, the few
// that steer the run itself are read here.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vexo {

// A command line that cannot be run; the text is the one error line to print.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CommandLine {
  bool protocol = false;   // -@: the console protocol on standard output
  bool overwrite = false;  // -y: an existing target may be replaced
  bool thumbnail = false;  // -ifo: the thumbnail run's switch (accepted, changes nothing)
  std::string input;       // -i
  std::string output;      // the one argument that is no option
  std::string format;      // -f, as given
  int64_t vframes = -1;    // -vframes: frames of video to write; -1 for all
  // Options of the option table in the order given, value as written ("1" for a switch).
  std::vector<std::pair<std::string, std::string>> options;

  // The last value given for a table option, or null.
  const std::string* Find(const std::string& name) const;
};

// How a name is known to the parser: one of its own options, an option of the shared
// table (a switch or one with a value), or not at all.
enum class OptionKind { Unknown, OwnSwitch, OwnValue, TableSwitch, TableValue };
OptionKind Classify(const std::string& name);

// Reads argv[1..argc-1]. Throws UsageError for an unknown option, a missing value,
// no input or no output.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace vexo
