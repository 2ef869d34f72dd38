// Records what the toolkit logs while the object exists: it is the active log target
// for its lifetime and gives the previous one back at the end. A warning or an error
// would be a message box in the program.
#pragma once

#include <vector>

#include <wx/log.h>

namespace mctest {

class LogRecorder : public wxLog {
 public:
  LogRecorder() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogRecorder() override { wxLog::SetActiveTarget(previous_); }
  // The warnings and errors logged so far, in order.
  const std::vector<wxString>& boxes() const { return boxes_; }
  int errors() const { return static_cast<int>(boxes_.size()); }

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
    if (level <= wxLOG_Warning) boxes_.push_back(message);
  }

 private:
  wxLog* previous_;
  std::vector<wxString> boxes_;
};

}  // namespace mctest
