/*
 * Draws the comment pane and forwards its mouse input to the parent. The header strip is the
 * header image's middle slice tiled across the width, with its centre grip copied to the middle,
 * or a flat rectangle when the image did not load; the body image is tiled downward below it. The
 * title and the explanation are drawn below the header height. The explanation is broken into
 * lines by the CommentBreakers rules, measured on the paint DC. The header height stays 0 until
 * SetHeaderHeight runs, while the header image is always drawn at its own height.
 */
#include "conversion/CommentCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include "conversion/CommentBreakers.h"
#include "foundation/HyrLanguage.h"
#include "foundation/SkinItem.h"
#include "foundation/SkinMgr.h"

namespace {

// Offsets of the drawing, in pixels.
constexpr int kTextLeft = 10;
constexpr int kTitleTop = 5;
constexpr int kCommentTop = 22;
constexpr int kLineGap = 2;
constexpr int kSlice = 20;  // width of the header image's tiled slice and of its grip

// The lambda keeps the raw DC pointer, so it may only be called while that DC lives; it measures
// with whatever font the DC holds at call time.
TextMeasure MeasureOn(wxDC* dc) {
  return [dc](const wxString& text) { return dc->GetTextExtent(text).x; };
}

}  // namespace

wxBEGIN_EVENT_TABLE(wxCommentCtrl, wxControl)
  EVT_ERASE_BACKGROUND(wxCommentCtrl::OnErase)
  EVT_PAINT(wxCommentCtrl::OnPaint)
  EVT_MOUSE_EVENTS(wxCommentCtrl::OnMouse)
wxEND_EVENT_TABLE()

wxCommentCtrl::wxCommentCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style, const wxValidator& validator,
                             const wxString& name) {
  Create(parent, id, pos, size, style, validator, name);
}

bool wxCommentCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                           const wxSize& size, long style, const wxValidator& validator,
                           const wxString& name) {
  // Every pixel is painted by DrawPane, so no background erase is wanted; wxAutoBufferedPaintDC in
  // OnPaint expects this style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxControl::Create(parent, id, pos, size,
                         style | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, validator, name)) {
    return false;
  }
  const wxString folder = g_skinMgr.m_strSkinPath;
  m_bmpBody = LoadSkinBitmap(folder + "/notebg.bmp");
  m_bmpHeader = LoadSkinBitmap(folder + "/dragbar.bmp");
  return true;
}

void wxCommentCtrl::SetHeaderHeight(int height) {
  // Call after Create: before it the header image is not loaded and the argument always wins.
  m_nHeaderHeight = m_bmpHeader.IsOk() ? m_bmpHeader.GetHeight() : height;
}

wxRect wxCommentCtrl::GetHeaderRect() const {
  const wxSize size = GetSize();
  // The pane is taken to sit at the parent's bottom: parent client height 400 and pane height 120
  // put the header at y 280.
  const int parentHeight = GetParent() ? GetParent()->GetClientSize().y : size.y;
  return wxRect(0, parentHeight - size.y, size.x, m_nHeaderHeight);
}

void wxCommentCtrl::SetComment(const wxString& title, const wxString& text) {
  m_strTitle = title;
  m_strText = text;
  // Breaking happens at paint time, so the new text is laid out for the width current then.
  Refresh();
}

void wxCommentCtrl::RefreshLanguage() { SetComment(wxString(), wxString()); }

void wxCommentCtrl::OnMouse(wxMouseEvent& event) {
  wxWindow* parent = GetParent();
  if (!parent) return;
  wxMouseEvent forwarded(event);
  // Same offset as GetHeaderRect: a press at y 3 in a 120-pixel pane of a 400-pixel parent reaches
  // the parent at y 283; x is left as is.
  forwarded.m_y += parent->GetClientSize().y - GetSize().y;
  parent->GetEventHandler()->ProcessEvent(forwarded);
}

void wxCommentCtrl::OnErase(wxEraseEvent&) {}

void wxCommentCtrl::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DrawPane(dc);
}

void wxCommentCtrl::OnSize(wxSizeEvent&) { Refresh(); }

void wxCommentCtrl::DrawPane(wxDC& dc) {
  const wxSize client = GetClientSize();
  const int W = client.x;
  const int H = client.y;
  const int hh = m_nHeaderHeight;

  dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
  dc.SetPen(wxPen(wxColour(0, 255, 0)));
  if (m_bmpHeader.IsOk()) {
    wxMemoryDC source;
    source.SelectObjectAsSource(m_bmpHeader);
    const int iw = m_bmpHeader.GetWidth();
    const int ih = m_bmpHeader.GetHeight();
    // The source slice is x 20 to 40 of the header image; the last tile may run past the right
    // edge.
    for (int off = 0; off < W; off += kSlice) dc.Blit(off, 0, kSlice, ih, &source, kSlice, 0);
    // With W 300 and an image 100 wide, source x 40 is copied to x 140.
    dc.Blit(W / 2 - kSlice / 2, 0, kSlice, ih, &source, iw / 2 - kSlice / 2, 0);
  } else {
    dc.DrawRectangle(0, 0, W, hh);
  }

  dc.SetBrush(wxBrush(wxColour(255, 255, 0)));
  dc.SetPen(wxPen(wxColour(0, 255, 0)));
  // The height test keeps the tiling loop from never advancing.
  if (m_bmpBody.IsOk() && m_bmpBody.GetHeight() > 0) {
    wxMemoryDC source;
    source.SelectObjectAsSource(m_bmpBody);
    const int bh = m_bmpBody.GetHeight();
    for (int y = hh; y < H; y += bh) dc.Blit(0, y, W, bh, &source, 0, 0);
  } else {
    dc.DrawRectangle(0, hh, W, H - hh);
  }

  dc.SetFont(wxFont(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  dc.DrawText(m_strTitle, kTextLeft, hh + kTitleTop);

  dc.SetFont(wxFont(11, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  const wxSize extent = dc.GetTextExtent(m_strText);
  // A text that fits within the width less both margins is drawn as a single line.
  if (extent.x < W - 2 * kTextLeft) {
    dc.DrawText(m_strText, kTextLeft, hh + kCommentTop);
    return;
  }
  wxArrayString lines;
  // The breakers take 10 more off, so lines grow to W - 30 (W 300 gives 270).
  const unsigned width = static_cast<unsigned>(W - 2 * kTextLeft);
  const wxString code = g_language.GetLangCode();
  // No language code or "enu" selects the English rule; every other code breaks at any character.
  const int result = code.empty() || code == "enu"
                         ? SplitStringFitCommentWidthEnglish(m_strText, lines, width, &dc)
                         : SplitStringFitCommentWidth(m_strText, lines, width, &dc);
  if (result != 0) return;
  for (size_t k = 0; k < lines.GetCount(); ++k) {
    // Line pitch is the whole text's height plus 2: with height 15 the lines start at hh + 22, hh
    // + 39, hh + 56.
    dc.DrawText(lines[k], kTextLeft,
                hh + kCommentTop + static_cast<int>(k) * (extent.y + kLineGap));
  }
}

int wxCommentCtrl::SplitStringFitCommentWidth(const wxString& text, wxArrayString& lines,
                                              unsigned width, wxDC* dc) {
  return BreakCommentAtAnyCharacter(text, lines, width, MeasureOn(dc));
}

int wxCommentCtrl::SplitStringFitCommentWidthEnglish(const wxString& text, wxArrayString& lines,
                                                     unsigned width, wxDC* dc) {
  return BreakCommentEnglish(text, lines, width, MeasureOn(dc));
}
