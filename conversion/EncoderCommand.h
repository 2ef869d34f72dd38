// The encoder's command-line text, built in this one place, and the choice of the
// target file. Paths and values inside quotes are escaped (a backslash before "\"
// and before a double quote), so that splitting the text (SplitCommandArguments)
// gives back exactly the intended arguments whatever a file name holds. No window;
// GUI thread.
#pragma once

#include <vector>

#include <wx/string.h>

// `value` in double quotes, with "\" and the double quote escaped.
wxString QuoteCommandValue(const wxString& value);

// What the command line of one job is built from (a row and its profile copy).
struct EncodeCommandInput {
  wxString strOptions;        // the profile's option text
  int nProfileWidth = 0;      // frame size the profile sets; below 1 when none
  int nProfileHeight = 0;
  bool bHasVideo = false;     // the file has at least one video stream
  int nVideoWidth = 0;        // the first video stream's size; 0 when unknown
  int nVideoHeight = 0;
  double dProfileStart = 0;   // seconds of the profile's start; 0 when none
  int nStartOffset = 0;       // seconds added to the start
  int nFileDuration = 0;      // whole seconds of the file
  double dLength = 0;         // seconds of the profile's length; 0 for the whole file
  wxString strSource;
  wxString strTarget;
  wxString strFormat;         // output format
  wxString strExt;            // target extension without the dot
  double dFrameRate = 0;      // 0 when the profile sets none
};

// The arguments of a conversion, starting with " -@ -y ". `start` receives the
// start in seconds as written (0 when none is written).
wxString BuildEncodeArguments(const EncodeCommandInput& in, double* start = nullptr);

// The arguments of the thumbnail run of a "psp" profile: one 160x120 picture taken
// one second after `start` (three seconds into the file when `start` is 0), written
// beside the target with the extension ".THM".
wxString BuildThumbnailArguments(const wxString& source, const wxString& target, double start);

// The thumbnail's path: `target` up to its last "." followed by ".THM".
wxString ThumbnailPath(const wxString& target);

// True when both paths name the same file: the same device and inode when both
// exist, otherwise the same absolute path once the folders' symbolic links, "."
// and ".." and repeated "/" are resolved.
bool IsSameFile(const wxString& a, const wxString& b);

// Longest file name, in bytes, that the file systems take.
inline constexpr size_t kMaxFileNameBytes = 255;

// `text` made fit for one component of a file name: "/" and control characters
// become "_"; with `trimLeading`, leading dots and blanks are removed.
wxString FileNamePart(const wxString& text, bool trimLeading);

// The base name of a target: `name` as FileNamePart makes it; when nothing is left,
// the source file's name without its extension, or its whole name, made fit the same
// way ("_" when even that leaves nothing).
wxString TargetBaseName(const wxString& name, const wxString& source);

// The target name in `folder`, which is the only folder a target is ever written in:
// folder + "/" + base + "." + ext (TargetBaseName of `name`; `ext` with "/" and
// control characters replaced), or when that file exists and `overwrite` is off, or
// it is the source, or another running job holds it (`taken`), the first base + "-"
// + n + "." + ext (n = 1, 2, ...) that does not exist, is not the source and is not
// taken. The base is shortened, at a character boundary, so that each name has at
// most kMaxFileNameBytes bytes in UTF-8.
wxString ChooseTargetName(const wxString& folder, const wxString& name, const wxString& ext,
                          const wxString& source, bool overwrite,
                          const std::vector<wxString>& taken);

// The destination folder: `configured` as it stands, or when it is empty
// DefaultOutputFolder(`appName`) (the desktop's videos folder + "/" + `appName`). Created with every missing parent (mode 0777); a failure
// is not reported here (the encoder then fails to write).
wxString PrepareOutputFolder(const wxString& configured, const wxString& appName);
