/*
 * Draws and drives a slider that lives inside a host window. Draw renders the track, ticks and end
 * signs into a normal and a highlighted background bitmap and loads a tinted thumb, and OnPaint
 * blits them with the thumb placed by ValueToPosition. A press starts a drag that captures the
 * parent's mouse, maps x to a value, shows a TipPanel on the top-level window and sends a
 * wxEVT_SLIDER command on each move; EndDrag undoes this. While a drag runs, SetValue is ignored.
 * An ASlider owns one slider and forwards its window's events.
 */
#include "foundation/LWSlider.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include "foundation/AColor.h"
#include "foundation/AppPref.h"
#include "foundation/ImageManipulation.h"

namespace {

wxFont TipFont() { return wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)); }

// An image file of the bundle's Resources folder by name; empty when the name is
// empty or loads nothing (silently: the slider then has no thumb).
wxImage ResourceImage(const wxString& name) {
  if (name.empty()) return wxImage();
  const wxString path = g_pref.GetAppBuddleDir() + "/" + name;
  if (!wxFileName::FileExists(path)) return wxImage();
  // Silences the toolkit's log during the load, so a damaged image shows no message.
  wxLogNull quiet;
  wxImage image;
  if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk()) return wxImage();
  return image;
}

// "%.1f" without a trailing ".0".
wxString OneDecimal(float value) {
  wxString text = wxString::Format("%.1f", value);
  // For example, 3.0 gives "3" and -1.5 stays "-1.5".
  if (text.EndsWith(".0")) text.RemoveLast(2);
  return text;
}

}  // namespace

// --- TipPanel

wxBEGIN_EVENT_TABLE(TipPanel, wxPanel)
  EVT_PAINT(TipPanel::OnPaint)
wxEND_EVENT_TABLE()

TipPanel::TipPanel(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos)
    : wxPanel(parent, id, pos, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      m_origLabel(label),
      m_label(label) {
  // OnPaint covers the whole panel with a bordered rectangle, so no erase is needed first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetFont(TipFont());
}

void TipPanel::SetPos(const wxPoint& pos) {
  // An empty label is measured as one space, so the panel keeps a line's height. A 60 x 15 text
  // makes a 68 x 23 panel; at pos.x 30 its left edge would be -4, so it is clamped to 0.
  const wxSize text = GetTextExtent(m_label.empty() ? wxString(" ") : m_label);
  const int width = text.x + 8, height = text.y + 8;
  SetSize(std::max(0, pos.x - width / 2), pos.y, width, height);
}

void TipPanel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  AColor::Init();
  const wxSize size = GetClientSize();
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(AColor::tooltipBrush);
  dc.DrawRectangle(0, 0, size.x, size.y);
  dc.SetFont(TipFont());
  dc.SetTextForeground(*wxBLACK);
  const wxSize text = dc.GetTextExtent(m_label);
  dc.DrawText(m_label, (size.x - text.x) / 2, (size.y - text.y) / 2);
}

// --- LWSlider

LWSlider::LWSlider(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name,
                   int style, bool heavyweight) {
  float minValue = 0, maxValue = 1, stepValue = 0;
  if (style == DB_SLIDER) {
    minValue = -36;
    maxValue = 36;
    stepValue = 3;
  } else if (style == PAN_SLIDER) {
    minValue = -1;
    maxValue = 1;
    stepValue = 0.1f;
  }
  (void)pos;  // this form always starts at (0, 0)
  Init(parent, wxPoint(0, 0), size, name, minValue, maxValue, stepValue, false, style,
       heavyweight);
}

LWSlider::LWSlider(wxWindow* parent, const wxPoint& pos, const wxSize& size,
                   const wxString imageNames[4], const wxString& name, float minValue,
                   float maxValue, float stepValue, bool canUseShift, int style,
                   bool heavyweight) {
  // Only this form sets image names; the other form leaves them empty, so that slider has no
  // thumb.
  for (int i = 0; i < 4; ++i) m_imageNames[i] = imageNames[i];
  Init(parent, pos, size, name, minValue, maxValue, stepValue, canUseShift, style, heavyweight);
}

void LWSlider::Init(wxWindow* parent, const wxPoint& pos, const wxSize& size,
                    const wxString& name, float minValue, float maxValue, float stepValue,
                    bool canUseShift, int style, bool heavyweight) {
  m_parent = parent;
  m_style = style;
  m_heavyweight = heavyweight;
  m_left = pos.x;
  m_top = pos.y;
  m_orig = pos;
  // The stored width is one less than the size; Draw, GetRect and the tip placement add the 1
  // back.
  m_width = size.x - 1;
  m_height = size.y;
  // The track sits 9 pixels above the bottom, so the end ticks reach m_centerY + 8 = height - 1,
  // the last row.
  m_centerY = size.y - 9;
  m_name = name;
  m_minValue = minValue;
  m_maxValue = maxValue;
  m_stepValue = stepValue;
  m_canUseShift = canUseShift;
  m_currentValue = 0;
  // Draw runs first to build the track layout; CreatePopWin then places the tip under the slider.
  Draw();
  CreatePopWin();
}

LWSlider::~LWSlider() {
  // A slider destroyed mid-drag gives the mouse back, so the parent is not left holding the
  // capture.
  if (m_isDragging && m_parent && m_parent->HasCapture()) m_parent->ReleaseMouse();
  if (m_tipPanel) m_tipPanel->Destroy();
}

void LWSlider::LoadThumb() {
  AColor::Init();
  const wxImage thumb = ResourceImage(m_imageNames[2]);
  // These are cleared before loading, so a missing thumb leaves no stale bitmaps and a thumb size
  // of 0, which lets Layout give the track the full width.
  m_thumbBitmap = wxBitmap();
  m_selThumbBitmap = wxBitmap();
  m_thumbWidth = m_thumbHeight = 0;
  if (!thumb.IsOk()) return;
  m_thumbBitmap = wxBitmap(*ChangeImageColour(thumb, AColor::mediumBrush[0].GetColour()));
  m_selThumbBitmap = wxBitmap(*ChangeImageColour(thumb, AColor::mediumBrush[1].GetColour()));
  m_thumbWidth = thumb.GetWidth();
  m_thumbHeight = thumb.GetHeight();
}

void LWSlider::Layout() {
  // Half a thumb is kept free at each end, because the thumb is drawn from its left edge. For a
  // size of 100 (m_width 99) and an 11-pixel thumb this gives left 5, right 93 and length 88;
  // without a thumb it gives 0, 98 and 98.
  m_leftX = m_thumbWidth / 2;
  m_rightX = m_width - m_thumbWidth / 2 - 1;
  m_widthX = m_rightX - m_leftX;
}

void LWSlider::Draw() {
  // LoadThumb must precede Layout, which reads the thumb's width.
  LoadThumb();
  Layout();
  const int width = m_width + 1, height = m_height;
  m_bitmap = wxBitmap();
  m_selBitmap = wxBitmap();
  // With no size no bitmaps are made, and OnPaint skips bitmaps that are not IsOk.
  if (width < 1 || height < 1) return;
  for (int selected = 0; selected < 2; ++selected) {
    const wxColour face = AColor::mediumBrush[selected].GetColour();
    const std::unique_ptr<wxImage> back = m_heavyweight
                                              ? CreateSysBackground(width, height, 0, face)
                                              : CreateBackground(width, height, face);
    wxBitmap bitmap(*back);
    {
      wxMemoryDC dc(bitmap);
      // The track: a medium line with a dark one under it.
      dc.SetPen(AColor::mediumPen[selected]);
      dc.DrawLine(m_leftX, m_centerY, m_rightX + 1, m_centerY);
      dc.SetPen(AColor::darkPen[selected]);
      dc.DrawLine(m_leftX, m_centerY + 1, m_rightX + 1, m_centerY + 1);
      // Eleven ticks, where i x 10 / (length - 1) reaches the next whole number.
      int next = 0;
      // m_widthX > 1 keeps the divisor m_widthX - 1 non-zero. With a length of 88, tick 1 falls at
      // i = 9 (90 / 87 ≥ 1) and tick 10 at i = 87, the track's last pixel.
      for (int i = 0; m_widthX > 1 && i < m_widthX && next <= 10; ++i) {
        if (i * 10.0 / (m_widthX - 1) < next) continue;
        const int tick = (next == 0 || next == 10) ? 5 : 3;
        const int x = m_leftX + i;
        dc.SetPen(AColor::lightPen[selected]);
        dc.DrawLine(x, m_centerY + 3, x, m_centerY + 3 + tick);
        dc.SetPen(AColor::darkPen[selected]);
        dc.DrawLine(x + 1, m_centerY + 3, x + 1, m_centerY + 3 + tick);
        ++next;
      }
      // The ends: "L" and "R" for pan, else minus and plus, above the track.
      const int signY = m_centerY - std::max(m_thumbHeight / 2, 4) - 4;
      if (m_style == PAN_SLIDER) {
        dc.SetFont(TipFont());
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        const wxSize l = dc.GetTextExtent("L"), r = dc.GetTextExtent("R");
        dc.DrawText("L", 0, signY - l.y + 4);
        dc.DrawText("R", width - r.x, signY - r.y + 4);
      } else {
        dc.SetPen(*wxBLACK_PEN);
        // The minus spans x 1 to 6; the plus is a bar from width - 7 to width - 2, crossed by a
        // vertical at width - 5.
        dc.DrawLine(1, signY, 6, signY);
        dc.DrawLine(width - 7, signY, width - 2, signY);
        dc.DrawLine(width - 5, signY - 2, width - 5, signY + 3);
      }
    }
    (selected ? m_selBitmap : m_bitmap) = bitmap;
  }
}

void LWSlider::CreatePopWin() {
  // Any earlier panel is destroyed first; without a top-level window no new one is made.
  if (m_tipPanel) m_tipPanel->Destroy();
  wxWindow* top = m_parent ? wxGetTopLevelParent(m_parent) : nullptr;
  if (!top) return;
  wxString widest;
  if (!m_name.empty()) {
    // The panel is first sized to a wide sample such as "Gain: 000000000"; ShowTip later resizes
    // it to the real text.
    widest = m_name + ": 000000";
    if (m_style == DB_SLIDER || m_style == PAN_SLIDER) widest += "000";
  }
  m_tipPanel = new TipPanel(top, wxID_ANY, widest, wxDefaultPosition);
  m_tipPanel->Hide();
  // The point one pixel below the slider's bottom centre is converted from the parent's
  // coordinates to the top-level window's client coordinates.
  const wxPoint bottom = top->ScreenToClient(
      m_parent->ClientToScreen(wxPoint(m_left + (m_width + 1) / 2, m_top + m_height + 1)));
  m_tipPanel->SetPos(bottom);
}

void LWSlider::RecreateTipWin() { CreatePopWin(); }

void LWSlider::Move(const wxPoint& pos) {
  m_left = pos.x;
  m_top = pos.y;
}

void LWSlider::GetRange(float& minValue, float& maxValue) const {
  minValue = m_minValue;
  maxValue = m_maxValue;
}

void LWSlider::SetRange(float minValue, float maxValue, bool redraw) {
  m_minValue = minValue;
  m_maxValue = maxValue;
  if (redraw) {
    Draw();
    Refresh();
  }
}

void LWSlider::SetSkin(const wxString imageNames[4], bool redraw) {
  for (int i = 0; i < 4; ++i) m_imageNames[i] = imageNames[i];
  if (redraw) {
    Draw();
    Refresh();
  }
}

void LWSlider::Refresh() {
  // A slider drawn in a host window repaints nothing itself.
  if (m_heavyweight && m_parent) m_parent->Refresh(false);
}

float LWSlider::GetValue() const {
  // For example, -6 dB gives 10^-0.3, about 0.501, and 0 dB gives 1.
  if (m_style == DB_SLIDER) return std::pow(10.0f, m_currentValue / 20.0f);
  return m_currentValue;
}

void LWSlider::SetValue(float value) {
  if (m_isDragging) return;
  // A gain of 2 is stored as about 6.02 dB; a gain of 100 becomes 40 dB and is then clamped to 36.
  if (m_style == DB_SLIDER) value = value > 0 ? 20.0f * std::log10(value) : m_minValue;
  // A NaN would pass through the clamping below.
  if (std::isnan(value)) value = m_minValue;
  m_currentValue = std::min(m_maxValue, std::max(m_minValue, value));
  Refresh();
}

float LWSlider::PositionToValue(int x, bool shiftDown) const {
  // With m_left 0, m_leftX 5, a length of 88 and -36 to 36 by 3: x 50 gives offset 45 and -36 + 45
  // / 88 x 72 ≈ 0.82, which rounds to 0. With Shift held where allowed, 0.82 is kept.
  const int offset = x - (m_left + m_leftX);
  if (m_widthX <= 0 || m_maxValue == m_minValue || offset <= 0) return m_minValue;
  if (offset >= m_widthX) return m_maxValue;
  float value = m_minValue + static_cast<float>(offset) / m_widthX * (m_maxValue - m_minValue);
  if (m_stepValue != 0 && !(m_canUseShift && shiftDown)) {
    value = std::round(value / m_stepValue) * m_stepValue;
  }
  // Rounding can pass an end of the range: on 0 to 1 by 0.6, a value of 0.95 rounds to 1.2 and is
  // clamped to 1.
  return std::min(m_maxValue, std::max(m_minValue, value));
}

int LWSlider::ValueToPosition(float value) const {
  if (m_maxValue == m_minValue) return 0;
  // The result is rounded to the nearest pixel, so value 0 on -36 to 36 over 88 pixels gives 44.
  // The thumb's left edge is drawn there, which centres the thumb on track pixel m_leftX + 44.
  return static_cast<int>(
      std::floor((value - m_minValue) * m_widthX / (m_maxValue - m_minValue) + 0.5f));
}

int LWSlider::EventValue() const {
  if (m_maxValue == m_minValue) return 0;
  // Pan 0.5 on -1 to 1 gives 1.5 x 1000 / 2 = 750; the cast drops any fraction.
  return static_cast<int>((m_currentValue - m_minValue) * 1000 / (m_maxValue - m_minValue));
}

wxString LWSlider::GetTip() const {
  switch (m_style) {
    case FRAC_SLIDER:
      return wxString::Format("%s: %.1f", m_name, m_currentValue);
    case DB_SLIDER: {
      wxString value = OneDecimal(m_currentValue);
      if (m_currentValue > 0) value = "+" + value;
      return wxString::Format("%s: %s dB", m_name, value);
    }
    case PAN_SLIDER:
      if (m_currentValue == 0) return wxString::Format("%s: %s", m_name, "Center");
      // For example, -0.5 reads "50% Left" and 0.3 reads "30% Right".
      return wxString::Format("%s: %.0f%% %s", m_name, std::fabs(m_currentValue) * 100,
                              m_currentValue < 0 ? "Left" : "Right");
    default:
      return wxString();
  }
}

void LWSlider::OnPaint(wxDC& dc, bool selected) {
  const bool highlight = selected || m_isDragging;
  const wxBitmap& back = highlight ? m_selBitmap : m_bitmap;
  if (back.IsOk()) dc.DrawBitmap(back, m_left, m_top);
  const wxBitmap& thumb = highlight ? m_selThumbBitmap : m_thumbBitmap;
  if (thumb.IsOk()) {
    // The thumb is centred vertically on the track line and drawn with its mask.
    dc.DrawBitmap(thumb, m_left + ValueToPosition(m_currentValue),
                  m_top + m_centerY - m_thumbHeight / 2, true);
  }
}

void LWSlider::ShowTip() {
  if (!m_tipPanel || !m_parent) return;
  const wxString tip = GetTip();
  if (tip.empty()) return;
  wxWindow* top = wxGetTopLevelParent(m_parent);
  // Windows made after the tip would cover it (the toolkit keeps children in the
  // order they were made): made again, it is the newest and shows above them.
  if (top->GetChildren().empty() || top->GetChildren().GetLast()->GetData() != m_tipPanel.get()) {
    CreatePopWin();
    if (!m_tipPanel) return;
  }
  m_tipPanel->SetText(tip);
  // SetPos comes after SetText, because it sizes the panel to the text the panel holds.
  m_tipPanel->SetPos(top->ScreenToClient(
      m_parent->ClientToScreen(wxPoint(m_left + (m_width + 1) / 2, m_top + m_height + 1))));
  m_tipPanel->Show();
  m_tipPanel->Refresh();
}

void LWSlider::SendUpdate() {
  if (!m_parent) return;
  wxCommandEvent event(wxEVT_SLIDER, m_id);
  // The event carries the id given by SetId and runs through the parent's own handlers.
  event.SetInt(EventValue());
  event.SetEventObject(m_parent);
  m_parent->ProcessWindowEvent(event);
}

void LWSlider::EndDrag() {
  // Clearing the flag lets SetValue work again; the tip is both hidden and moved far off the
  // window.
  m_isDragging = false;
  if (m_parent && m_parent->HasCapture()) m_parent->ReleaseMouse();
  if (m_tipPanel) {
    m_tipPanel->Hide();
    m_tipPanel->Move(-1000, -1000);
  }
  Refresh();
}

void LWSlider::OnCaptureLost() {
  if (m_isDragging) EndDrag();
}

void LWSlider::OnMouseEvent(wxMouseEvent& event) {
  if (event.Entering()) {
    if (m_parent && m_parent->GetToolTip()) m_parent->Refresh(false);
    return;
  }
  if (event.Leaving()) {
    Refresh();
    return;
  }
  if (event.ButtonDown() && !m_isDragging) {
    // Presses outside the slider's rectangle are left to the host window.
    if (!GetRect().Contains(event.GetPosition())) return;
    m_isDragging = true;
    // The capture keeps drag and release events arriving after the pointer leaves the parent.
    if (!m_parent->HasCapture()) m_parent->CaptureMouse();
    m_currentValue = PositionToValue(event.GetX(), event.ShiftDown());
    ShowTip();
    Refresh();
    return;  // a press sends no notification
  }
  if (!m_isDragging) return;
  if (event.ButtonUp()) {
    EndDrag();
    return;
  }
  if (event.Dragging()) {
    m_currentValue = PositionToValue(event.GetX(), event.ShiftDown());
    ShowTip();
    Refresh();
    // Every drag move sends a notification and the release sends none, so a value set by the press
    // alone is reported only once the mouse moves.
    SendUpdate();
  }
}

// --- ASlider

wxBEGIN_EVENT_TABLE(ASlider, wxWindow)
  EVT_MOUSE_EVENTS(ASlider::OnMouseEvent)
  EVT_PAINT(ASlider::OnPaint)
  EVT_MOUSE_CAPTURE_LOST(ASlider::OnCaptureLost)
wxEND_EVENT_TABLE()

ASlider::ASlider(wxWindow* parent, wxWindowID id, const wxString& name, const wxPoint& pos,
                 const wxSize& size)
    : wxWindow(parent, id, pos, size, 0, "panel") {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_lwSlider = new LWSlider(this, wxPoint(0, 0), size, name, 0, true);
  // Slider events then carry this window's id.
  m_lwSlider->SetId(id);
}

ASlider::~ASlider() { delete m_lwSlider; }

void ASlider::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // The slider is drawn unselected, so only a running drag highlights it.
  m_lwSlider->OnPaint(dc, false);
}

void ASlider::OnMouseEvent(wxMouseEvent& event) { m_lwSlider->OnMouseEvent(event); }

void ASlider::OnCaptureLost(wxMouseCaptureLostEvent&) { m_lwSlider->OnCaptureLost(); }
