// Turns the command line into Settings: every option of the shared table is either
// mapped onto FFmpeg (codec, muxer or demuxer options, with the 2005 units converted)
// or handled by vexo itself, or accepted with one warning saying it is ignored.
#pragma once

#include <string>

#include "vexo/CommandLine.h"
#include "vexo/Settings.h"

namespace vexo {

// `sourceRate` is the input's video frame rate (0/1 when unknown); -target without a
// norm follows it. Throws UsageError for a value that cannot be used.
Settings ResolveSettings(const CommandLine& cl, AVRational sourceRate);

// True when ResolveSettings has a mapping for the table option `name` (every other
// table option is accepted with a warning).
bool IsMappedOption(const std::string& name);

// Value helpers, locale-independent.
// The leading value of a list label: "2 (stereo)" -> "2", "320x240 (qvga)" -> "320x240".
std::string LeadingValue(const std::string& value);
// A rate in kbit/s ("768", "768k", "1.5M") as bit/s; -1 when it is no number.
int64_t KbitToBits(const std::string& value);
// A frame rate ("25", "29.97", "30000/1001"); rates written with two decimals snap to
// the NTSC rationals. 0/1 when it is no rate.
AVRational ParseFrameRate(const std::string& value);
// A display aspect ("4:3", "16/9", "1.7777"); 0 when it is none.
double ParseAspect(const std::string& value);

}  // namespace vexo
