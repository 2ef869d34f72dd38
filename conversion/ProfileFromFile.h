// A profile read from a profile file (".pf"): section "Main" names the profile and
// its output format, section "Parameter" holds one key per option of the option table.
// Every key read and every binding sees the file as it is now (its parsed content is
// kept only while the file is unchanged, ProfileFileCache); nothing is written back.
#pragma once

#include "conversion/Profile.h"

class ProfileFileContent;
class wxFileConfig;

class CProfileFromFile : public CProfile {
 public:
  CProfileFromFile();  // bound to no file
  explicit CProfileFromFile(const wxString& path);
  ~CProfileFromFile() override;

  // bDefault: key "Name"; else "name_" + the interface language's code, or "Name"
  // when that key is empty.
  wxString GetProfileName(bool bDefault) const override;
  // Key "SName", or the upper-cased format when it is empty.
  wxString GetProfileShortName() const override;
  wxString GetFormatString() const override;  // key "Format"
  wxString GetDefExt() const override;        // key "ExtName", without the dot
  // A new profile bound to the same file and read afresh (values changed here since
  // are not carried over; the output base name is empty). The caller owns it.
  CProfile* Clone() const override;
  bool IsSysProfile() const override;  // "IsSysProfile" is yes or true in any case
  wxString GetFilename() const override;
  // Releases what was read and binds the same file again.
  bool Reload() override;

  // Binds `path`: false (and nothing read) when its display name is empty, otherwise
  // reads every option the file gives, in table order.
  bool SetProfileFile(const wxString& path);
  // Reads the options of section "Parameter" and completes them into m_arrVals.
  void LoadVals();
  void LoadVals(const ProfileFileContent& content);  // from a file already parsed
  // The options of an opened file's "Parameter" section, in table order, appended to
  // `fileVals` as the file gives them and to `completedVals` completed from the table.
  static void ReadVals(const wxFileConfig& cfg, std::vector<_ArgOptionVal>& fileVals,
                       std::vector<_ArgOptionVal>& completedVals);
  // Key `key` of `section` of an opened file; empty when it is missing.
  static wxString ReadKey(const wxFileConfig& cfg, const wxString& section, const wxString& key);
  // The display name as GetProfileName gives it, read from an opened file.
  static wxString ProfileNameIn(const wxFileConfig& cfg, bool bDefault);
  // AO_READONLY when a "|"-separated word of `field` is "readonly" in any case.
  static uint32_t ParseFlags(const wxString& field);
  // The values of a list part ("{a,b,...}"), at most AO_LIST_SLOTS of them.
  static wxArrayString ParseList(const wxString& listPart);
  // Key `key` of `section`, or `def` when the key is missing or empty.
  wxString GetString(const wxString& section, const wxString& key,
                     const wxString& def = wxString()) const;
  // Releases every record read.
  void Cleanup();

  wxString m_strFile;  // full path of the profile file
  // The records of section "Parameter" as the file gives them (empty fields left
  // empty), in table order; m_arrVals holds their completed copies. Read-only, and
  // shared with the other profiles bound to the same unchanged file.
  SharedArray<std::vector<_ArgOptionVal>> m_pFileVals;
};
