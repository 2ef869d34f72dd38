// The encoder option table: the fixed set of options a profile may carry, each with
// its command-line name, flag bits, title and comment text numbers, default value and
// list of offered values. Plain constant data, shared by the program and the encoder
// `vexo`; nothing changes it at run time, so every lookup but the
// two language-text lookups (GUI thread) is safe from any thread.
#pragma once

#include <cstdint>

#include <wx/string.h>

// Flag bits of an option (`_ArgOptionDef::nFlags`). The values never change: profile
// values carry AO_READONLY with the same bit.
enum : uint32_t {
  AO_SWITCH = 0x00000001,          // no value: "-name" alone when the value is true/yes
  AO_UNTESTED_2 = 0x00000002,      // stored in the rows that carry it, tested by nothing
  AO_UNTESTED_80 = 0x00000080,     // stored in the rows that carry it, tested by nothing
  AO_EXPERT = 0x00001000,          // expert option
  AO_VIDEO = 0x00002000,           // video category
  AO_AUDIO = 0x00004000,           // audio category
  AO_GENERAL = 0x00008000,         // general category
  AO_METADATA = 0x00010000,        // metadata category
  AO_READONLY = 0x00100000,        // never in the table; set on a profile's value by "readonly"
  AO_LIST = 0x00200000,            // the value is chosen from the list
  AO_LIST_CUSTOM = 0x00400000,     // chosen from the list or typed freely
  AO_NO_CMDLINE = 0x10000000,      // never written to the command line
  AO_CASE_SENSITIVE = 0x20000000,  // compared case-sensitively, written without lower-casing
};

// Number of list slots of an option; the slots are used up to the first empty one.
constexpr int AO_LIST_SLOTS = 200;

// Number of options in the table (the end record follows them).
constexpr int AO_OPTION_COUNT = 137;

// One record of the option table.
struct _ArgOptionDef {
  const char* szName;     // command-line name without the dash; empty in the end record
  uint32_t nFlags;        // AO_* bits
  int nTitleID;           // general text number of the title
  int nCommentID;         // general text number of the explanation
  const char* szDefault;  // the value that counts as "not set"; null when none
  const char* szList[AO_LIST_SLOTS];  // offered values up to the first null slot
};

// The 137 options in table order, then the end record (empty name).
extern const _ArgOptionDef _arg_opt[AO_OPTION_COUNT + 1];

// Lookups over `_arg_opt`. Static only; names are compared case-sensitively.
class CArgOption {
 public:
  // The record at `index`, or null when the index is negative or not below 137.
  static const _ArgOptionDef* GetArgOption(int index);
  // The first record whose name equals `name` exactly, or null.
  static const _ArgOptionDef* GetArgOption(const wxString& name);
  // The name at `index`; empty at the end record and beyond (and for a negative index).
  static wxString GetOptionName(int index);
  // The option's default; empty when it has none or is unknown.
  static wxString GetOptionDefVal(const wxString& name);
  // True when the option is known and its flags share a bit with `mask`.
  static bool HasFlag(const wxString& name, uint32_t mask);
  // The option's AO_LIST_SLOTS list slots, or null for an unknown option.
  static const char* const* GetListVal(const wxString& name);
  // The interface-language text of the option's title or comment; empty when unknown.
  static wxString GetOptionTitle(const wxString& name);
  static wxString GetOptionComments(const wxString& name);
  // The option's position in the table, or -1.
  static int GetOptionID(const wxString& name);
};
