// Probing a media file into a _HyrFileInfo, and the path helpers that name rows.
//
// All functions run on the calling thread (the media list calls them on the GUI
// thread) and keep nothing open after they return.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "conversion/MediaItemData.h"

extern "C" {
#include <libavcodec/codec_par.h>
}

namespace medialib {
struct MlStream;
}

// Opens `path` through the media library, analyses its streams and fills `info`
// (which the caller passes fresh). True when the file could be opened, even if
// nothing else could be learned; false when it could not, or when the path cannot
// be written in the file system's encoding. On false the five integers are 0.
bool GetAVFileInfo(const wxString& path, _HyrFileInfo& info);

// Converts `path` to the file system's encoding. False, and `out` untouched, when
// the path is empty, does not convert back to exactly the same text, or its bytes
// differ from its UTF-8 form (the form in which the encoder receives it).
bool ToFileSystemPath(const wxString& path, std::string& out);

// Splits a duration in microseconds into hours, minutes, seconds and microseconds
// of `info`; AV_NOPTS_VALUE leaves all of them 0.
void SplitDuration(int64_t durationUs, _HyrFileInfo& info);

// The description of a stream's codec as users know it: the codec's common name
// when a decoder exists ("mp3", "h264", "pcm_s16le"), "mpeg2ts" for a transport
// stream, the codec's registered name, and else the stream's tag (video: its four
// characters, lowest byte first; others: "0x%04x"). A non-empty `label` (the
// system's own formats name their streams) wins over all of these.
wxString GetCodecDescription(const AVCodecParameters& par, const std::string& label = "");

// Appends the record of one stream to `info` by its type; attached cover pictures,
// subtitles and attachments are not recorded.
void AddStreamRecord(const medialib::MlStream& stream, _HyrFileInfo& info);

// The text after the last "/" without a short extension: cut at the last "." only
// when that "." and what follows are fewer than 6 characters.
wxString GetFileNameNoExt(const wxString& path);
// The extension of the file name (the text after its last "."); empty when the
// name has no "." or its only "." is the first character. Dots in folder names
// never count.
wxString GetFileExt(const wxString& path);
// The text before the last "." (the whole text without one).
wxString GetFilePathNoExt(const wxString& path);
// The text after the last "/".
wxString GetFileName(const wxString& path);
