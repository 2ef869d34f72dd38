// The command line of one conversion by a shipped profile, built as the media list
// builds it for a row (the row's video size, the profile's start, length, format and
// frame rate), for the tests that run vexo over the profiles.
#pragma once

#include <string>
#include <vector>

#include "conversion/EncoderCommand.h"
#include "conversion/HyrRedirect.h"
#include "conversion/Profile.h"

namespace vexotest {

// What the media list gives BuildEncodeArguments for a source of `width` x `height`
// (video) lasting `seconds` whole seconds, converted to `target`.
inline EncodeCommandInput ProfileCommandInput(CProfile& profile, const std::string& source, int width,
                                              int height, int seconds, const std::string& target) {
  EncodeCommandInput in;
  in.strOptions = profile.GetOptionString();
  profile.GetSizeDirect(in.nProfileWidth, in.nProfileHeight);
  in.bHasVideo = true;
  in.nVideoWidth = width;
  in.nVideoHeight = height;
  in.dProfileStart = profile.GetStartTime() / 1e6;
  in.nFileDuration = seconds;
  in.dLength = profile.GetDuration() / 1e6;
  in.strSource = wxString::FromUTF8(source.c_str());
  in.strTarget = wxString::FromUTF8(target.c_str());
  in.strFormat = profile.GetFormatString();
  in.strExt = profile.GetDefExt();
  in.dFrameRate = profile.GetFrameRate();
  return in;
}

// The argument vector of a command text, as the job runner splits it.
inline std::vector<std::string> SplitArguments(const wxString& text) {
  std::vector<std::string> out;
  for (const wxString& a : SplitCommandArguments(text)) out.push_back(a.ToStdString(wxConvUTF8));
  return out;
}

}  // namespace vexotest
