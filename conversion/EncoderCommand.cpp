/*
 * Builds the encoder's argument text for a conversion and for its thumbnail, and picks a target
 * path that collides with nothing. Both argument builders pass every path through
 * QuoteCommandValue, so each path splits back into exactly one argument. ChooseTargetName takes
 * its base from TargetBaseName and FileNamePart, shortens it with CutToUtf8Length to stay within
 * kMaxFileNameBytes, and compares each candidate with the source and the other jobs' targets
 * through IsSameFile. PrepareOutputFolder supplies and creates the folder.
 */
#include "conversion/EncoderCommand.h"

#include <sys/stat.h>

#include <cstdlib>

#include <wx/crt.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "conversion/MediaProbe.h"
#include "foundation/UserFolders.h"

namespace {

// "%.2f" in the C locale.
wxString Fixed2(double v) { return wxString::FromCDouble(v, 2); }

// The absolute form of `path` with its folder's links resolved; the file itself
// need not exist.
wxString CanonicalPath(const wxString& path) {
  wxFileName fn(path);
  fn.MakeAbsolute();
  const wxString folder = fn.GetPath();
  // Only the folder is resolved, because the file may not exist yet; when realpath fails, for
  // instance because the folder is missing, the absolute path stays unresolved. The buffer
  // realpath returns is freed with std::free.
  if (char* real = ::realpath(folder.fn_str(), nullptr)) {
    wxString resolved(real, *wxConvFileName);
    std::free(real);
    fn.SetPath(resolved);
  }
  fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  return fn.GetFullPath();
}

size_t Utf8Length(const wxString& text) { return text.utf8_str().length(); }

// The longest start of `text`, in whole characters, whose UTF-8 form has at most
// `bytes` bytes; at least its first character.
wxString CutToUtf8Length(const wxString& text, size_t bytes) {
  // The first character is always counted, even when it alone passes `bytes`, so non-empty text
  // never gives an empty result. Example: "ab€" with 4 bytes counts a (1) and b (2), then € would
  // make 5, so the result is "ab".
  size_t used = 0, count = 0;
  for (const wxUniChar c : text) {
    const size_t n = Utf8Length(wxString(c));
    if (count > 0 && used + n > bytes) break;
    used += n;
    ++count;
  }
  return text.Left(count);
}

}  // namespace

wxString FileNamePart(const wxString& text, bool trimLeading) {
  wxString out;
  for (const wxUniChar c : text) {
    const wxUint32 v = c.GetValue();
    // Replaces the C0 controls, DEL and the C1 range 0x80 to 0x9F.
    const bool control = v < 0x20 || (v >= 0x7F && v < 0xA0);
    out += (c == '/' || control) ? wxUniChar('_') : c;
  }
  if (trimLeading) {
    size_t start = 0;
    while (start < out.length() && (out[start] == '.' || wxIsspace(out[start]))) ++start;
    out.erase(0, start);
  }
  return out;
}

wxString TargetBaseName(const wxString& name, const wxString& source) {
  wxString base = FileNamePart(name, true);
  // Falls back from the given name to the source's name without its extension, then to its whole
  // last component.
  if (base.empty()) base = FileNamePart(GetFileNameNoExt(source), true);
  if (base.empty()) base = FileNamePart(source.AfterLast('/'), true);
  return base.empty() ? wxString("_") : base;
}

wxString QuoteCommandValue(const wxString& value) {
  wxString out = "\"";
  for (const wxUniChar c : value) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += "\"";
  return out;
}

wxString BuildEncodeArguments(const EncodeCommandInput& in, double* startOut) {
  wxString args = " -@ -y ";
  args += in.strOptions;
  // A frame size is written only when the profile sets none and the video's size is known.
  if ((in.nProfileWidth < 1 || in.nProfileHeight < 1) && in.bHasVideo && in.nVideoWidth > 0 &&
      in.nVideoHeight > 0)
    args += wxString::Format(" -s %dx%d", in.nVideoWidth, in.nVideoHeight);
  double start = in.dProfileStart + in.nStartOffset;
  if (start > 0) {
    // A start beyond the file's duration still writes " -ss 0.00". Example: a start of 30 plus an
    // offset of 5 in a 20-second file gives 0.
    if (start > in.nFileDuration) start = 0;
    args += " -ss " + Fixed2(start);
  } else {
    start = 0;
  }
  args += " -t " + Fixed2(in.dLength);
  args += " -i " + QuoteCommandValue(in.strSource);
  // Example: format "mp4" with extension "mp4" writes no -f.
  if (in.strFormat != in.strExt) args += " -f " + in.strFormat;
  if (in.dFrameRate > 0) args += " -r " + Fixed2(in.dFrameRate);
  args += " " + QuoteCommandValue(in.strTarget);
  if (startOut) *startOut = start;
  return args;
}

wxString ThumbnailPath(const wxString& target) { return target.BeforeLast('.') + ".THM"; }

wxString BuildThumbnailArguments(const wxString& source, const wxString& target, double start) {
  // Example: a start of 12.5 takes the picture at 13.50; a start of 0 takes it at 3.00.
  const double at = start != 0 ? start + 1 : 3;
  return " -@ -y -ifo  -ss " + Fixed2(at) + " -i " + QuoteCommandValue(source) +
         " -f singlejpeg -vframes 1 -s 160x120 -an " + QuoteCommandValue(ThumbnailPath(target));
}

bool IsSameFile(const wxString& a, const wxString& b) {
  if (a.empty() || b.empty()) return false;
  struct stat sa, sb;
  const bool ea = ::stat(a.fn_str(), &sa) == 0;
  const bool eb = ::stat(b.fn_str(), &sb) == 0;
  // The inode test covers links and other spellings of an existing file; when either path is
  // missing, the canonical spellings are compared instead.
  if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return CanonicalPath(a) == CanonicalPath(b);
}

wxString ChooseTargetName(const wxString& folder, const wxString& name, const wxString& ext,
                          const wxString& source, bool overwrite,
                          const std::vector<wxString>& taken) {
  auto isTaken = [&](const wxString& candidate) {
    for (const wxString& t : taken)
      if (IsSameFile(candidate, t)) return true;
    return false;
  };
  const wxString base = TargetBaseName(name, source);
  const wxString tail = "." + FileNamePart(ext, false);
  // The base is shortened so that base, suffix and extension fit in one name.
  auto candidate = [&](const wxString& suffix) {
    const size_t fixed = Utf8Length(suffix + tail);
    // Example: suffix "-3" and tail ".mp4" use 6 bytes, which leaves 249 for the base; when the
    // fixed part alone fills the limit, room is 0 and the base keeps one character.
    const size_t room = fixed < kMaxFileNameBytes ? kMaxFileNameBytes - fixed : 0;
    return folder + "/" + CutToUtf8Length(base, room) + suffix + tail;
  };
  const wxString plain = candidate(wxString());
  // With overwrite on, an existing plain name is reused unless it is the source or taken.
  if (!((!overwrite && wxFileExists(plain)) || IsSameFile(plain, source) || isTaken(plain)))
    return plain;
  // The numbered names are checked for existence whatever `overwrite` says, and n counts up until
  // a name is free.
  for (long n = 1;; ++n) {
    const wxString numbered = candidate("-" + wxString::Format("%ld", n));
    if (!wxFileExists(numbered) && !IsSameFile(numbered, source) && !isTaken(numbered))
      return numbered;
  }
}

wxString PrepareOutputFolder(const wxString& configured, const wxString& appName) {
  wxString folder = configured;
  if (folder.empty()) folder = DefaultOutputFolder(appName);
  // The result of Mkdir is ignored, and the path is returned either way.
  if (!wxDirExists(folder)) wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
  return folder;
}
