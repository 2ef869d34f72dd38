// The parsed content of profile files, kept per file while the file stays as it was:
// every media-list row binds a copy of its profile to the same file, and parsing the
// file again for each copy costs more than the row's probe. A file is parsed again as
// soon as its size, modification time, change time or identity differ from those it
// had when it was parsed, and also while its last modification is too recent for its
// time stamp to tell a later edit apart; so what is read always equals the file's
// present content. Safe to call from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include <wx/string.h>

#include "conversion/Profile.h"
#include "conversion/SharedArray.h"

class wxFileConfig;

// What one profile file gives, parsed once. Immutable; shared by every profile bound to
// the file while the file is unchanged.
class ProfileFileContent {
 public:
  // Parses `cfg`, which it keeps for later key reads.
  explicit ProfileFileContent(std::unique_ptr<wxFileConfig> cfg);
  ~ProfileFileContent();

  // Key `key` of `section`; empty when it is missing or empty.
  wxString Read(const wxString& section, const wxString& key) const;
  // The display name: with bDefault key "Name"; else "name_" + the interface
  // language's code, or "Name" when that key is empty. Reads g_language: GUI thread.
  wxString ProfileName(bool bDefault) const;

  // The options of section "Parameter" as the file gives them, in table order.
  const SharedArray<std::vector<_ArgOptionVal>>& FileVals() const { return m_fileVals; }
  // The same options completed with the option table's defaults and lists.
  const std::vector<_ArgOptionVal>& CompletedVals() const { return m_completedVals; }

 private:
  std::unique_ptr<wxFileConfig> m_cfg;
  mutable std::mutex m_cfgMutex;  // guards m_cfg: a key read moves its current group
  SharedArray<std::vector<_ArgOptionVal>> m_fileVals;
  std::vector<_ArgOptionVal> m_completedVals;
};

class ProfileFileCache {
 public:
  // The content of the file at `path` as it is now; null when it is missing or not a
  // regular file (which reads as an empty file). An unreadable file gives an empty content.
  static std::shared_ptr<const ProfileFileContent> Get(const wxString& path);
  // How many times a profile file has been parsed in this process.
  static unsigned long ParseCount();
};
