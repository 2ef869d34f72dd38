// Base of every skinnable object: one image file name, relative to the skin folder,
// and the bitmap loaded from it. The skin manager reaches items through LoadSkin.
// GUI thread only.
#pragma once

#include <wx/string.h>

class wxBitmap;

class CSkinItem {
 public:
  CSkinItem() = default;
  CSkinItem(const CSkinItem&) = delete;
  CSkinItem& operator=(const CSkinItem&) = delete;
  virtual ~CSkinItem();

  // Loads folder + "/" + m_strImageName as a BMP file into m_pBitmap, releasing the
  // bitmap held before. A missing or unreadable file gives a blank 100 x 100 bitmap of
  // the display's depth instead, and no message. Returns true.
  virtual bool LoadSkin(const wxString& folder);

  wxString m_strImageName;        // relative to the skin folder; empty after construction
  wxBitmap* m_pBitmap = nullptr;  // owned; none until the first LoadSkin
};

// Loads a skin image file as a BMP without any message when it fails; the result is
// invalid then. `file` is a full path.
wxBitmap LoadSkinBitmap(const wxString& file);
