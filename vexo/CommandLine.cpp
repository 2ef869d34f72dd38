/*
 * Turns argv into a CommandLine in one pass. Each argument that starts with '-' and has at least
 * two characters is classified; it takes the next argument as its value when it needs one, and
 * then either sets a field of its own or is appended to `options` in the order given. Any other
 * argument is the single output path.
 */
#include "vexo/CommandLine.h"

#include <cstdlib>
#include <cstring>

#include "conversion/ArgOption.h"

namespace vexo {

// Searching from the back makes the last occurrence win: with ("x","1") then ("x","2") stored,
// Find("x") returns "2".
const std::string* CommandLine::Find(const std::string& name) const {
  for (auto it = options.rbegin(); it != options.rend(); ++it) {
    if (it->first == name) return &it->second;
  }
  return nullptr;
}

// vexo's own names are tested before the shared table, so they take precedence over any table
// entry of the same name.
OptionKind Classify(const std::string& name) {
  if (name == "@" || name == "y" || name == "ifo") return OptionKind::OwnSwitch;
  if (name == "i" || name == "f" || name == "vframes") return OptionKind::OwnValue;
  // The shared table decides every other name: its flags tell switches from options
  // with a value, so a name of the table is never unknown here.
  const _ArgOptionDef* def = CArgOption::GetArgOption(wxString::FromUTF8(name.c_str()));
  if (!def) return OptionKind::Unknown;
  return (def->nFlags & AO_SWITCH) ? OptionKind::TableSwitch : OptionKind::TableValue;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  bool haveOutput = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A lone "-" is shorter than two characters, so it counts as the output path, like any
    // argument not starting with '-'.
    if (arg.size() < 2 || arg[0] != '-') {
      if (haveOutput) throw UsageError("more than one output file given: \"" + arg + "\"");
      cl.output = arg;
      haveOutput = true;
      continue;
    }
    const std::string name = arg.substr(1);
    const OptionKind kind = Classify(name);
    std::string value;
    if (kind == OptionKind::OwnValue || kind == OptionKind::TableValue) {
      if (i + 1 >= argc) throw UsageError("option -" + name + " needs a value");
      // The next argument is taken as the value even when it starts with '-', and `i` moves past
      // it so it is not parsed again.
      value = argv[++i];
    }
    switch (kind) {
      case OptionKind::Unknown:
        throw UsageError("unknown option -" + name);
      case OptionKind::OwnSwitch:
        if (name == "@") cl.protocol = true;
        else if (name == "y") cl.overwrite = true;
        else cl.thumbnail = true;
        break;
      case OptionKind::OwnValue:
        if (name == "i") {
          cl.input = value;
        } else if (name == "f") {
          cl.format = value;
        } else {
          char* end = nullptr;
          // Only a leading number is needed: "12abc" gives 12, while "abc" is rejected; any
          // negative count becomes -1, meaning all frames.
          const long long n = std::strtoll(value.c_str(), &end, 10);
          if (end == value.c_str()) throw UsageError("-vframes needs a number, not \"" + value + "\"");
          cl.vframes = n < 0 ? -1 : n;
        }
        break;
      case OptionKind::TableSwitch:
        // A switch is stored as "1", so Find returns a non-null value for it.
        cl.options.emplace_back(name, "1");
        break;
      case OptionKind::TableValue:
        cl.options.emplace_back(name, value);
        break;
    }
  }
  // These checks come after the loop because -i and the output may stand anywhere.
  if (cl.input.empty()) throw UsageError("no input file given (-i)");
  if (!haveOutput) throw UsageError("no output file given");
  return cl;
}

}  // namespace vexo
