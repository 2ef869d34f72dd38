/*
 * Turns one probe result into the ordered text pieces of the file-information dialog: the folder
 * and file name, a general block with the duration and the overall bit rate, and then one block
 * for each video, audio and data stream. Every label comes from the lookup `text` by its number,
 * and values are indented with the fixed blank runs k8 and k9.
 */
#include "conversion/FileInfoText.h"

namespace {

const wxString k8(8, ' ');
const wxString k9(9, ' ');

wxString Heading(const InterfaceTextLookup& text, int id, size_t count, size_t i) {
  // A lone stream gets an unnumbered heading, while several are numbered from 0; two audio
  // streams, for example, give "<heading> 0" and "<heading> 1".
  if (count == 1) return text(id) + "\n";
  return wxString::Format("%s %d\n", text(id), static_cast<int>(i));
}

wxString Kbps(const InterfaceTextLookup& text, int bitRate) {
  // Integer division: a bit rate of 128999 is shown as "128kbps".
  return k8 + text(117) + k8 + wxString::Format("%dkbps\n", bitRate / 1000);
}

}  // namespace

std::vector<wxString> GetFileInfoPieces(const _HyrFileInfo& info, const InterfaceTextLookup& text) {
  std::vector<wxString> p;
  const wxString& path = info.strPath;
  const int slash = path.Find('/', true);
  // The split is at the last slash: "/a/b.mp4" gives folder "/a" and name "b.mp4", and a path
  // without a slash gives an empty folder and the whole path as the name.
  const wxString folder = slash == wxNOT_FOUND ? wxString() : path.Left(slash);
  const wxString name = slash == wxNOT_FOUND ? path : path.Mid(slash + 1);
  p.insert(p.end(), {"\n", text(735), folder, "\n", text(736), name, "\n\n"});
  p.push_back(text(111) + "\n");
  p.push_back(k8 + text(116) + k8 +
              wxString::Format("%02d:%02d:%02d\n", info.nHour, info.nMinute, info.nSecond));
  p.push_back(Kbps(text, info.nBitRate));

  const size_t nv = info.arrVideo.GetCount();
  for (size_t i = 0; i < nv; ++i) {
    const _VideoStreamInfo& v = info.arrVideo.Item(i);
    p.push_back(Heading(text, 112, nv, i));
    p.push_back(k8 + text(115) + k9 + v.strCodec + "\n");
    if (v.nWidth != 0)
      p.push_back(k8 + text(118) + k8 + wxString::Format("%dx%d\n", v.nWidth, v.nHeight));
    if (v.nBitRate != 0) p.push_back(Kbps(text, v.nBitRate));
    p.push_back(k8 + text(119) + k8 + wxString::Format("%0.2ffps\n", v.fFrameRate));
  }

  const size_t na = info.arrAudio.GetCount();
  for (size_t j = 0; j < na; ++j) {
    const _AudioStreamInfo& a = info.arrAudio.Item(j);
    p.push_back(Heading(text, 113, na, j));
    p.push_back(k8 + text(115) + k8 + a.strCodec + "\n");
    p.push_back(Kbps(text, a.nBitRate));
    p.push_back(k8 + text(120) + k8 + wxString::Format("%dHz\n", a.nSampleRate));
    wxString channels;
    // Only 1, 2 and 6 channels have texts of their own; any other count, such as 4, is shown as "4
    // " followed by the general text.
    switch (a.nChannels) {
      case 1: channels = text(142); break;
      case 2: channels = text(143); break;
      case 6: channels = text(144); break;
      default: channels = wxString::Format("%d ", a.nChannels) + text(145); break;
    }
    p.push_back(k8 + text(141) + k8 + channels + "\n");
  }

  const size_t nd = info.arrData.GetCount();
  for (size_t k = 0; k < nd; ++k) {
    const _DataStreamInfo& d = info.arrData.Item(k);
    p.push_back(Heading(text, 114, nd, k));
    p.push_back(k8 + text(115) + k9 + d.strCodec + "\n");
    p.push_back(Kbps(text, d.nBitRate));
  }
  return p;
}

void AppendInfoPiece(wxString& buffer, const wxString& piece) {
  // The length is counted in characters, so any piece of 500 or more is dropped whole.
  if (piece.empty() || piece.length() >= 500) return;
  buffer << "    " << piece;
}
