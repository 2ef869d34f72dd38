/*
 * Makes a skinned panel a toolkit window and a skin item at once. The constructor binds m_skinInfo
 * to the manager's current folder, so values can be read before any reload. CSkinMgr::LoadSkin
 * then reaches the panel through LoadSkin, which refreshes spacing and the background image.
 * Painting clears to the face colour and hands the DC to DrawBackGround.
 */
#include "foundation/SkinPanel.h"

#include <wx/bitmap.h>
#include <wx/dcbuffer.h>

#include "foundation/HyrLanguage.h"
#include "foundation/SkinMgr.h"

wxBEGIN_EVENT_TABLE(CSkinPanel, wxPanel)
  EVT_PAINT(CSkinPanel::OnPaint)
  EVT_ERASE_BACKGROUND(CSkinPanel::OnErase)
wxEND_EVENT_TABLE()

CSkinPanel::CSkinPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  // Shared by both constructors, so the spacing defaults and the language are set before any
  // window exists.
  InitMembers();
  // The toolkit leaves all painting to the panel; drawing happens in OnPaint.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE, "panel");
  // A missing folder leaves the reader unbound; GetInt then reads 0 everywhere.
  m_skinInfo.Load(g_skinMgr.m_strSkinPath);
}

CSkinPanel::CSkinPanel() { InitMembers(); }

void CSkinPanel::InitMembers() {
  m_spacingInfo.nTopMargin = m_spacingInfo.nBottomMargin = 2;
  m_spacingInfo.nLeftMargin = m_spacingInfo.nRightMargin = 2;
  m_spacingInfo.nVSpacing = m_spacingInfo.nHSpacing = 2;
  m_skinInfo.SetLanguage(&g_language);
}

CSkinPanel::~CSkinPanel() {
  // Runs in the base destructor, so a later reload walk never reaches a half-destroyed panel.
  g_skinMgr.RemoveItem(this);
  delete m_pSecondBackground;
}

bool CSkinPanel::LoadSkin(const wxString& folder) {
  // The reader follows the manager's current folder, not `folder`. CSkinMgr::LoadSkin sets that
  // folder before calling the items, so the two agree there.
  m_skinInfo.Load(g_skinMgr.m_strSkinPath);
  m_skinInfo.GetSpacingInfo(m_spacingInfo, GetIniSection());
  // This must come before the base call, which loads m_strImageName.
  m_strImageName = m_skinInfo.GetString("Background", wxEmptyString, GetIniSection());
  return CSkinItem::LoadSkin(folder);
}

bool CSkinPanel::ShouldDrawBackground() {
  // A missing "BgMode" reads 0, so the background is drawn by default.
  return m_pBitmap && m_pBitmap->IsOk() && m_skinInfo.GetInt("BgMode", 0, GetIniSection()) == 0;
}

void CSkinPanel::OnSize(wxSizeEvent& event) {
  event.Skip(false);
  if (GetAutoLayout()) Layout();
  PlaceChildren();
}

void CSkinPanel::OnErase(wxEraseEvent& event) {
  // Consumed: the background is painted by OnPaint, the toolkit erases nothing.
}

void CSkinPanel::OnPaint(wxPaintEvent& event) {
  wxAutoBufferedPaintDC dc(this);
  // Whatever the background leaves uncovered shows the panel's face colour.
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  // This is cleared first so that a DrawBackGround that paints nothing still leaves no stale
  // pixels.
  dc.Clear();
  DrawBackGround(dc);
}

void CSkinPanel::SetBackGround(const wxString& fileName) {
  wxBitmap loaded = LoadSkinBitmap(fileName);
  delete m_pSecondBackground;
  m_pSecondBackground = loaded.IsOk() ? new wxBitmap(loaded) : nullptr;
}
