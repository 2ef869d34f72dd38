/*
 * Draws a status strip with two text fields and a clickable project-rate box, and turns menu
 * choices into rate changes. kRates supplies the menu's items at construction and decides which
 * item is checked at each paint. Paint draws the whole strip into a bitmap and copies it out. It
 * also records m_rateBox, which the mouse handler hit-tests, so clicks before the first paint find
 * an empty box and are ignored. Menu commands and valid "Other..." answers go through ChooseRate,
 * which alone tells the listener; SetRate only stores and repaints.
 */
#include "foundation/AStatus.h"

#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

#include "foundation/AColor.h"
#include "foundation/MessageBox.h"

namespace {

// The menu's fixed rates, by command id.
struct RateItem {
  int id;
  const char* text;
  double rate;
};
const RateItem kRates[] = {
    {AStatus::ID_RATE_8000, "8000 Hz", 8000},   {AStatus::ID_RATE_11025, "11025 Hz", 11025},
    {AStatus::ID_RATE_16000, "16000 Hz", 16000}, {AStatus::ID_RATE_22050, "22050 Hz", 22050},
    {AStatus::ID_RATE_44100, "44100 Hz", 44100}, {AStatus::ID_RATE_48000, "48000 Hz", 48000},
    {AStatus::ID_RATE_96000, "96000 Hz", 96000},
};

// Upper bound for a typed rate: "Other..." accepts 1 to 100000 Hz inclusive.
constexpr double kMaxRate = 100000;

// `text` without its last characters until it is at most `width` pixels wide.
wxString FitText(wxDC& dc, wxString text, int width) {
  while (!text.empty() && dc.GetTextExtent(text).x > width) text.RemoveLast();
  return text;
}

// A sunken field with its text, shortened to fit.
void DrawField(wxDC& dc, const wxRect& box, const wxString& text) {
  AColor::Bevel(dc, false, box);
  // The 6 pixels removed leave 3 on each side, matching the 3-pixel text offset; in a 17-pixel
  // field the text starts 2 pixels below the top.
  dc.DrawText(FitText(dc, text, box.width - 6), box.x + 3, box.y + 2);
}

}  // namespace

// Paint and mouse events reach the virtual handlers through the thunks, so a subclass's OnPaint or
// OnMouseEvent override is what runs.
wxBEGIN_EVENT_TABLE(AStatus, wxWindow)
  EVT_MOUSE_EVENTS(AStatus::OnMouseThunk)
  EVT_PAINT(AStatus::OnPaintThunk)
  EVT_MENU(AStatus::ID_RATE_8000, AStatus::OnRate8)
  EVT_MENU(AStatus::ID_RATE_11025, AStatus::OnRate11)
  EVT_MENU(AStatus::ID_RATE_16000, AStatus::OnRate16)
  EVT_MENU(AStatus::ID_RATE_22050, AStatus::OnRate22)
  EVT_MENU(AStatus::ID_RATE_44100, AStatus::OnRate44)
  EVT_MENU(AStatus::ID_RATE_48000, AStatus::OnRate48)
  EVT_MENU(AStatus::ID_RATE_96000, AStatus::OnRate96)
  EVT_MENU(AStatus::ID_RATE_OTHER, AStatus::OnRateOther)
wxEND_EVENT_TABLE()

AStatus::AStatus(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 double rate, AStatusListener* listener)
    : wxWindow(parent, id, pos, size, 0, "panel"), m_listener(listener), m_rate(rate) {
  // The paint handler covers every pixel, so the toolkit is told not to erase the background
  // first, which would otherwise flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_rateMenu = std::make_unique<wxMenu>();
  for (const RateItem& item : kRates) m_rateMenu->AppendCheckItem(item.id, item.text);
  m_rateMenu->AppendCheckItem(ID_RATE_OTHER, "Other...");
}

AStatus::~AStatus() = default;

void AStatus::SetField(const wxString& text, int index) {
  // An unchanged text returns early, so repeated identical updates cause no repaint.
  if (index < 0 || index >= kFieldCount || m_fields[index] == text) return;
  m_fields[index] = text;
  Refresh(false);
}

const wxString& AStatus::GetField(int index) const {
  // A static empty string keeps the returned reference valid for an out-of-range index.
  static const wxString none;
  return index >= 0 && index < kFieldCount ? m_fields[index] : none;
}

void AStatus::SetRate(double rate) {
  // Exact comparison; the listener is not told, unlike in ChooseRate.
  if (rate == m_rate) return;
  m_rate = rate;
  Refresh(false);
}

void AStatus::CheckRateItem() {
  int checked = ID_RATE_OTHER;
  for (const RateItem& item : kRates) {
    // A rate absent from kRates, such as 32000 or 44100.5, leaves Other checked.
    if (item.rate == m_rate) checked = item.id;
  }
  for (const RateItem& item : kRates) m_rateMenu->Check(item.id, item.id == checked);
  m_rateMenu->Check(ID_RATE_OTHER, checked == ID_RATE_OTHER);
}

void AStatus::DrawAll(wxDC& dc, const wxSize& size) {
  const int width = size.x, height = size.y;
  AColor::Medium(&dc, false);
  dc.DrawRectangle(0, 0, width, height);
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawLine(0, 0, width, 0);
  AColor::Bevel(dc, true, wxRect(0, 1, width - 1, height - 2));
  dc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)));
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

  DrawField(dc, wxRect(4, 6, width - 8, 17), m_fields[0]);  // text at (7, 8)

  const wxString label = "Project rate:";
  dc.DrawText(label, 3, 31);
  // Placed 10 pixels after the label, so the box follows the font: a 70-pixel label puts it at x
  // 80.
  m_rateBox = wxRect(dc.GetTextExtent(label).x + 10, 29, 50, 17);
  AColor::Bevel(dc, !m_rateBoxDown, m_rateBox);
  // The shown rate is rounded: 44100.6 appears as "44101".
  dc.DrawText(wxString::Format("%d", static_cast<int>(std::lround(m_rate))), m_rateBox.x + 3,
              m_rateBox.y + 2);

  // GetRight is x + width - 1, so the field starts 10 pixels past the box (box at 80 gives 140);
  // it ends 19 pixels before the right edge to leave the grip room, and is skipped when no width
  // remains.
  const int fieldX = m_rateBox.GetRight() + 1 + 10;
  if (width - 19 > fieldX) DrawField(dc, wxRect(fieldX, 29, width - 19 - fieldX, 17), m_fields[1]);
  DrawDragHandle(dc, width - 3, height - 3);
}

void AStatus::OnPaint(wxPaintEvent& event) {
  CheckRateItem();
  const wxSize size = GetClientSize();
  // The paint DC is made before the early return because the toolkit expects one in every paint
  // handler to validate the damaged area.
  wxPaintDC dc(this);
  if (size.x < 1 || size.y < 1) return;
  if (!m_bitmap || size.x != m_lastWidth || size.y != m_lastHeight) {
    m_bitmap = std::make_unique<wxBitmap>(size.x, size.y);
    m_lastWidth = size.x;
    m_lastHeight = size.y;
  }
  {
    wxMemoryDC memory(*m_bitmap);
    DrawAll(memory, size);
  }
  dc.DrawBitmap(*m_bitmap, 0, 0);
}

void AStatus::OnMouseEvent(wxMouseEvent& event) {
  // Any mouse button pressed inside the last drawn rate box opens the menu.
  if (!event.ButtonDown() || !m_rateBox.Contains(event.GetPosition())) return;
  m_rateBoxDown = true;
  Refresh(false);
  // Update paints the sunken box now, since PopupMenu does not return until the menu closes.
  Update();
  PopupMenu(m_rateMenu.get(), m_rateBox.x, m_rateBox.GetBottom() + 1);
  m_rateBoxDown = false;
  Refresh(false);
}

void AStatus::ChooseRate(double rate) {
  // The listener is notified even when the chosen rate equals the current one.
  m_rate = rate;
  if (m_listener) m_listener->RateChanged(rate);
  Refresh(false);
}

void AStatus::OnRate8(wxCommandEvent&) { ChooseRate(8000); }
void AStatus::OnRate11(wxCommandEvent&) { ChooseRate(11025); }
void AStatus::OnRate16(wxCommandEvent&) { ChooseRate(16000); }
void AStatus::OnRate22(wxCommandEvent&) { ChooseRate(22050); }
void AStatus::OnRate44(wxCommandEvent&) { ChooseRate(44100); }
void AStatus::OnRate48(wxCommandEvent&) { ChooseRate(48000); }
void AStatus::OnRate96(wxCommandEvent&) { ChooseRate(96000); }

void AStatus::OnRateOther(wxCommandEvent&) {
  const wxString answer =
      AskForText("Enter a rate in Hz (samples per second):", "Set Rate",
                 wxString::Format("%d", static_cast<int>(std::lround(m_rate))), this);
  // An empty answer returns with no change and no message.
  if (answer.empty()) return;
  // The whole answer must read as a number, whatever the user's locale.
  double rate = 0;
  // ToCDouble must consume the whole text in the C locale: "22050" passes, while "22,050", "12abc"
  // or "0" lead to the message.
  if (answer.ToCDouble(&rate) && rate >= 1 && rate <= kMaxRate) {
    ChooseRate(rate);
  } else {
    ShowMessageBox("Invalid rate.", "Message", wxOK | wxICON_INFORMATION, this);
  }
}

int GetStatusHeight() { return 55; }

void DrawDragHandle(wxDC& dc, int x, int y) {
  // The pens are read directly rather than through a selector, so Init must run first to colour
  // them.
  AColor::Init();
  // Three strokes at 4, 8 and 12 pixels from the corner, each a dark line with a light line one
  // pixel nearer the corner.
  for (int i = 4; i <= 12; i += 4) {
    dc.SetPen(AColor::darkPen[0]);
    dc.DrawLine(x - i, y, x, y - i);
    dc.SetPen(AColor::lightPen[0]);
    dc.DrawLine(x - i + 1, y, x, y - i + 1);
  }
}
