#include "foundation/SkinItem.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

wxBitmap LoadSkinBitmap(const wxString& file) {
  wxLogNull quiet;  // a missing skin image is not an error the user sees
  if (!wxFileName::FileExists(file)) return wxBitmap();
  wxImage image;
  if (!image.LoadFile(file, wxBITMAP_TYPE_BMP) || !image.IsOk()) return wxBitmap();
  return wxBitmap(image);
}

CSkinItem::~CSkinItem() { delete m_pBitmap; }

bool CSkinItem::LoadSkin(const wxString& folder) {
  wxBitmap loaded = LoadSkinBitmap(folder + "/" + m_strImageName);
  if (!loaded.IsOk()) {
    loaded.Create(100, 100, wxBITMAP_SCREEN_DEPTH);
    // A new bitmap's pixels are undefined: make it a plain face-coloured square.
    wxMemoryDC dc(loaded);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
  }
  delete m_pBitmap;
  m_pBitmap = new wxBitmap(loaded);
  return true;
}
