/*
 * Draws a skinned button from four owned bitmaps indexed by state: the mouse handler picks the
 * state and OnPaint paints it. A second set can be shown while Shift is held. Images come from
 * skin files, resource names or wxImages; each load deletes the old set first and, apart from the
 * constructors, resizes the window to the normal image. A press captures the mouse, "inside" is
 * judged against the hit area fixed in Init, and a release inside queues a click on the parent.
 * Toggle buttons latch m_bDown across clicks, and Enable, PushDown and PopUp set the same state
 * from code.
 */
#include "foundation/AButton.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

#include "foundation/AppPref.h"
#include "foundation/SkinMgr.h"

namespace {

// A new bitmap from an image file; an invalid one when the file does not load (no
// message is shown).
wxBitmap* LoadImageFile(const wxString& path, wxBitmapType type) {
  // Silences the image handlers' error messages. Every path returns a new bitmap that the caller
  // owns, never null.
  wxLogNull quiet;
  if (!wxFileName::FileExists(path)) return new wxBitmap();
  wxImage image;
  if (!image.LoadFile(path, type) || !image.IsOk()) return new wxBitmap();
  return new wxBitmap(image);
}

// The file of the picture resource `name` in the Resources folder: the name itself,
// else the name with one of the image extensions; "" when there is none.
wxString ResourceImagePath(const wxString& name) {
  if (name.empty()) return wxEmptyString;
  const wxString base = g_pref.GetAppBuddleDir() + "/" + name;
  // Tried in order, so "play" finds ".../play" before "play.png" and then "play.bmp".
  for (const char* ext : {"", ".png", ".bmp"})
    if (wxFileName::FileExists(base + ext)) return base + ext;
  return wxEmptyString;
}

wxBitmap* CopyImage(const wxImage* image) {
  // A null or unusable image gives an empty bitmap, so every slot holds a bitmap object.
  return image && image->IsOk() ? new wxBitmap(*image) : new wxBitmap();
}

}  // namespace

wxBEGIN_EVENT_TABLE(AButton, wxWindow)
  EVT_MOUSE_EVENTS(AButton::OnMouseThunk)
  EVT_PAINT(AButton::OnPaintThunk)
  EVT_MOUSE_CAPTURE_LOST(AButton::OnCaptureLost)
wxEND_EVENT_TABLE()

AButton::AButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 bool toggle) {
  Init(parent, id, pos, size, toggle);
}

AButton::AButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 const wxImage& normal, const wxImage& hover, const wxImage& down,
                 const wxImage& disabled, bool toggle) {
  Init(parent, id, pos, size, toggle);
  m_images[STATE_UP] = CopyImage(&normal);
  m_images[STATE_HOVER] = CopyImage(&hover);
  m_images[STATE_DOWN] = CopyImage(&down);
  m_images[STATE_DISABLED] = CopyImage(&disabled);
}

AButton::AButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 const wxString& normal, const wxString& hover, const wxString& down,
                 const wxString& disabled, bool toggle) {
  Init(parent, id, pos, size, toggle);
  const wxString* names[4] = {&normal, &hover, &down, &disabled};
  for (int i = 0; i < 4; ++i)
    m_images[i] = LoadImageFile(ResourceImagePath(*names[i]), wxBITMAP_TYPE_ANY);
}

void AButton::Init(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   bool toggle) {
  // Set before Create so that wx leaves painting the background to OnPaint.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, id, pos, size, 0, "panel");
  m_bToggle = toggle;
  // The size right after Create becomes the hit area; later resizes from image loads do not change
  // it.
  const wxSize made = GetSize();
  m_nWidth = made.x;
  m_nHeight = made.y;
}

AButton::~AButton() {
  DeleteImages(m_images);
  DeleteImages(m_altImages);
}

void AButton::DeleteImages(wxBitmap* images[4]) {
  for (int i = 0; i < 4; ++i) {
    // Entries are nulled, so the destructor can delete again after a reload without double
    // deletion.
    delete images[i];
    images[i] = nullptr;
  }
}

void AButton::LoadButtonSkin(const wxString& name, bool downAsNormal, const wxSize& extra) {
  const wxString base = g_skinMgr.m_strSkinPath + "/" + name;
  // With downAsNormal the normal slot also reads the down picture.
  SetImages(base + (downAsNormal ? "_down.bmp" : "_normal.bmp"), base + "_hover.bmp",
            base + "_down.bmp", base + "_disable.bmp", extra);
}

void AButton::Load2Button(const wxString& name, bool selected) {
  const wxString base = g_skinMgr.m_strSkinPath + "/" + name;
  // With `selected`, plain is the "_sel" picture, so all four slots show it.
  const wxString plain = base + (selected ? "_sel.bmp" : ".bmp");
  SetImages(plain, plain, base + "_sel.bmp", plain, wxSize(0, 0));
}

void AButton::LoadPNGButton(const wxString& name, bool downAsNormal) {
  const wxString base = g_skinMgr.m_strSkinPath + "/" + name;
  SetPNGImages(base + (downAsNormal ? "_down.png" : "_normal.png"), base + "_hover.png",
               base + "_down.png", base + "_disable.png");
}

void AButton::SetImages(const wxString& normal, const wxString& hover, const wxString& down,
                        const wxString& disabled, const wxSize& extra) {
  DeleteImages(m_images);
  m_images[STATE_UP] = LoadImageFile(normal, wxBITMAP_TYPE_BMP);
  m_images[STATE_HOVER] = LoadImageFile(hover, wxBITMAP_TYPE_BMP);
  m_images[STATE_DOWN] = LoadImageFile(down, wxBITMAP_TYPE_BMP);
  m_images[STATE_DISABLED] = LoadImageFile(disabled, wxBITMAP_TYPE_BMP);
  ResizeToImage(extra);
}

void AButton::SetImages(const wxImage* normal, const wxImage* hover, const wxImage* down,
                        const wxImage* disabled) {
  DeleteImages(m_images);
  m_images[STATE_UP] = CopyImage(normal);
  m_images[STATE_HOVER] = CopyImage(hover);
  m_images[STATE_DOWN] = CopyImage(down);
  m_images[STATE_DISABLED] = CopyImage(disabled);
  ResizeToImage(wxSize(0, 0));
}

void AButton::SetPNGImages(const wxString& normal, const wxString& hover, const wxString& down,
                           const wxString& disabled) {
  DeleteImages(m_images);
  m_images[STATE_UP] = LoadImageFile(normal, wxBITMAP_TYPE_PNG);
  m_images[STATE_HOVER] = LoadImageFile(hover, wxBITMAP_TYPE_PNG);
  m_images[STATE_DOWN] = LoadImageFile(down, wxBITMAP_TYPE_PNG);
  m_images[STATE_DISABLED] = LoadImageFile(disabled, wxBITMAP_TYPE_PNG);
  ResizeToImage(wxSize(0, 0));
}

void AButton::ResizeToImage(const wxSize& extra) {
  m_extra = extra;
  const wxBitmap* normal = m_images[STATE_UP];
  // The extra size is kept even when the normal image failed, because OnPaint uses it for its
  // margins. For example, a 60x20 image with extra (10, 0) gives a 70x20 window.
  if (!normal || !normal->IsOk()) return;
  SetSize(normal->GetWidth() + extra.x, normal->GetHeight() + extra.y);
}

void AButton::SetAlternateImages(const wxImage* normal, const wxImage* hover,
                                 const wxImage* down, const wxImage* disabled) {
  DeleteImages(m_altImages);
  m_altImages[STATE_UP] = CopyImage(normal);
  m_altImages[STATE_HOVER] = CopyImage(hover);
  m_altImages[STATE_DOWN] = CopyImage(down);
  m_altImages[STATE_DISABLED] = CopyImage(disabled);
}

void AButton::SetAlternate(bool useAlternate) {
  m_bAlternate = useAlternate;
  Refresh(false);
}

void AButton::PushDown() {
  m_bDown = true;
  m_nState = STATE_DOWN;
  Refresh(false);
}

void AButton::PopUp() {
  m_bDown = false;
  // Dropping the latch shows the disabled image when the button is disabled.
  m_nState = m_bEnabled ? STATE_UP : STATE_DISABLED;
  if (HasCapture()) ReleaseMouse();
  Refresh(false);
}

bool AButton::Enable(bool enable) {
  if (enable == m_bEnabled) return true;  // update-UI calls this on every idle pass
  m_bEnabled = enable;
  if (enable) {
    m_nState = m_bDown ? STATE_DOWN : STATE_UP;
  } else {
    m_nState = STATE_DISABLED;
    m_bPressed = false;  // the press in progress never completes into a click
    if (HasCapture()) ReleaseMouse();
  }
  Refresh(false);
  return true;
}

void AButton::OnCaptureLost(wxMouseCaptureLostEvent& event) {
  m_bPressed = false;
  // Losing the capture in the middle of a press cancels the press, and no click follows. A
  // disabled button keeps its disabled image.
  if (m_bEnabled) m_nState = m_bDown ? STATE_DOWN : STATE_UP;
  Refresh(false);
}

void AButton::PostClick(const wxMouseEvent& event) {
  // The Shift state is recorded even without a parent, for WasShiftDown. The click is queued, so
  // the parent handles it after this mouse event returns.
  m_bWasShiftDown = event.ShiftDown();
  if (!GetParent()) return;
  wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, GetId());
  GetParent()->GetEventHandler()->AddPendingEvent(click);
}

void AButton::OnMouseEvent(wxMouseEvent& event) {
  // Shift swaps image sets only when an alternate set exists and the button is not shown down; it
  // repaints only when the choice changes.
  if (m_altImages[STATE_UP] && m_nState != STATE_DOWN && event.ShiftDown() != m_bAlternate) {
    m_bAlternate = event.ShiftDown();
    Refresh(false);
  }
  // A disabled button ignores presses and releases but still repaints, which keeps the Shift swap
  // above visible.
  if (!m_bEnabled) {
    Refresh(false);
    return;
  }
  // Inside is judged against the hit area, not against the current window size.
  const bool inside = event.GetX() >= 0 && event.GetX() < m_nWidth && event.GetY() >= 0 &&
                      event.GetY() < m_nHeight;
  if (event.ButtonUp()) {
    m_bPressed = false;
    if (HasCapture()) ReleaseMouse();
    // On a release inside, a plain button goes up. A toggle flips its latch and shows hover when
    // it unlatches, because the pointer is still over it.
    if (inside) {
      if (!m_bToggle) {
        m_nState = STATE_UP;
        m_bDown = false;
      } else if (m_bDown) {
        m_nState = STATE_HOVER;
        m_bDown = false;
      } else {
        m_nState = STATE_DOWN;
        m_bDown = true;
      }
      PostClick(event);
    } else if (!m_bToggle) {
      m_nState = STATE_UP;
      m_bDown = false;
    }
  } else {
    if (event.ButtonDown()) {
      m_bPressed = true;
      // The capture keeps mouse events coming while the pointer is dragged off the button, so the
      // release is always seen.
      if (!HasCapture()) CaptureMouse();
    }
    if (m_bPressed) {
      // During a press the image follows the pointer: down inside, and up outside unless a toggle
      // is latched.
      m_nState = inside || (m_bToggle && m_bDown) ? STATE_DOWN : STATE_UP;
    } else if (event.Entering()) {
      m_nState = m_bToggle && m_bDown ? STATE_DOWN : STATE_HOVER;
    } else if (event.Leaving()) {
      m_nState = m_bToggle && m_bDown ? STATE_DOWN : STATE_UP;
    }
  }
  Refresh(false);
}

// For a 100x30 window and a 40x12 text, HCENTRE|VCENTRE gives (30, 9), BOTTOM gives y = 14, and no
// bits give (0, 0).
wxPoint AButton::LabelPosition(int flags, const wxSize& window, const wxSize& text) {
  wxPoint at(0, 0);
  if (flags & ALIGN_HCENTRE) {
    at.x = (window.x - text.x) / 2;
  } else if (flags & ALIGN_RIGHT) {
    at.x = window.x - text.x;
  }
  if (flags & ALIGN_BOTTOM) {
    at.y = window.y - text.y - 4;
  } else if (flags & ALIGN_VCENTRE) {
    at.y = (window.y - text.y) / 2;
  }
  return at;
}

void AButton::OnPaint(wxPaintEvent& event) {
  wxPaintDC dc(this);
  // The alternate set is used only when its normal image exists; otherwise the regular set is
  // drawn.
  wxBitmap* const* set = (m_bAlternate && m_altImages[STATE_UP]) ? m_altImages : m_images;
  const wxBitmap* image = set[m_nState];
  if (image && image->IsOk()) {
    wxMemoryDC source;
    source.SelectObjectAsSource(*image);
    const int left = m_extra.x / 2;
    // An image larger than the hit area is clipped to it.
    const int w = std::min(m_nWidth, image->GetWidth());
    const int h = std::min(m_nHeight, image->GetHeight());
    dc.Blit(left, 0, w, h, &source, 0, 0, wxCOPY, false);
    // The window is wider than the copied area by the extra width (and by images wider
    // than the hit area): those margins repeat the image's outer columns, so the
    // button's face continues instead of showing unpainted pixels.
    const int winWidth = GetSize().x;
    if (w > 0 && h > 0) {
      // With an extra width of 10, left is 5: columns 0 to 4 repeat image column 0, and columns
      // from 5 + w onward repeat column w - 1.
      for (int x = 0; x < left; ++x) dc.Blit(x, 0, 1, h, &source, 0, 0, wxCOPY, false);
      for (int x = left + w; x < winWidth; ++x)
        dc.Blit(x, 0, 1, h, &source, w - 1, 0, wxCOPY, false);
    }
    // Takes the bitmap out of the memory DC before the DC goes out of scope.
    source.SelectObject(wxNullBitmap);
  }
  if (m_label.empty()) return;
  wxFont font = wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT);
  font.SetPointSize(11);
  dc.SetFont(font);
  wxCoord w = 0, h = 0;
  dc.GetTextExtent(m_label, &w, &h);
  // A disabled button greys its label with its image.
  dc.SetTextForeground(IsThisEnabled() ? *wxBLACK
                                       : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawText(m_label, LabelPosition(m_alignFlags, GetSize(), wxSize(w, h)));
}
