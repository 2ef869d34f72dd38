// The lightweight slider and its forms. An LWSlider is a plain object drawn into a
// parent window, which forwards its paint and mouse events to it; an ASlider is a
// window of its own holding one; a TipPanel shows the value while a drag runs. Styles:
// 1 a plain fraction, 2 a gain in dB (the value handed out is the linear gain), 3 pan
// from -1 (left) to 1 (right); any other style is a plain slider without tip text. No
// window of the program uses them; they belong to the control library. GUI thread
// only.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/weakref.h>

class wxDC;

// The value tip: a small panel on the slider's top-level window with the text
// centred in 12-point sans-serif.
class TipPanel : public wxPanel {
 public:
  TipPanel(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos);

  // Sizes the panel to the current text plus 4 pixels each way and places it centred
  // on pos.x (never left of 0) with its top at pos.y.
  void SetPos(const wxPoint& pos);
  void SetText(const wxString& text) { m_label = text; }
  const wxString& GetText() const { return m_label; }

  void OnPaint(wxPaintEvent& event);

  wxString m_origLabel;  // the text it was created with
  wxString m_label;      // the text shown

 private:
  wxDECLARE_EVENT_TABLE();
};

class LWSlider {
 public:
  enum : int { FRAC_SLIDER = 1, DB_SLIDER = 2, PAN_SLIDER = 3 };

  // At (0, 0) whatever `pos` says; no images; range and step by style (dB -36 to 36
  // by 3, pan -1 to 1 by 0.1, others 0 to 1 without steps); value 0.
  LWSlider(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name,
           int style, bool heavyweight = false);
  // At `pos`, with four image names (the third is the thumb: a file of the bundle's
  // Resources folder), a range, a step (0: none) and, with `canUseShift`, fine steps
  // while Shift is held.
  LWSlider(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString imageNames[4],
           const wxString& name, float minValue, float maxValue, float stepValue,
           bool canUseShift, int style, bool heavyweight = false);
  virtual ~LWSlider();
  LWSlider(const LWSlider&) = delete;
  LWSlider& operator=(const LWSlider&) = delete;

  void Move(const wxPoint& pos);
  void SetId(wxWindowID id) { m_id = id; }
  wxWindowID GetId() const { return m_id; }
  void SetStep(float step) { m_stepValue = step; }
  float GetStep() const { return m_stepValue; }
  void GetRange(float& minValue, float& maxValue) const;
  void SetRange(float minValue, float maxValue, bool redraw = true);
  void SetSkin(const wxString imageNames[4], bool redraw = true);
  // Repaints the parent of a slider that owns its window.
  void Refresh();

  // Style 2: the linear gain 10^(dB / 20); others the stored value.
  float GetValue() const;
  // Ignored while dragging. Style 2 takes a linear gain (stored in dB; a gain of 0 or
  // less stores the minimum); the value is clamped to the range.
  void SetValue(float value);
  // The stored value (dB for style 2).
  float GetRawValue() const { return m_currentValue; }

  // `x` in the parent's coordinates to a value: the minimum at or before the track's
  // left end, the maximum at or past its right end, else on the track, rounded to the
  // nearest multiple of the step (halves away from zero) unless the step is 0 or
  // Shift is held on a slider that allows fine steps.
  float PositionToValue(int x, bool shiftDown) const;
  // Pixels from the track's left end for a stored value (0 for an empty range).
  int ValueToPosition(float value) const;
  // The tip text for the current value; "" for a style without one (no tip shows).
  wxString GetTip() const;
  // The integer of the slider event: (value - min) x 1000 / (max - min), 0 for an
  // empty range.
  int EventValue() const;

  void OnPaint(wxDC& dc, bool selected);
  void OnMouseEvent(wxMouseEvent& event);
  // Ends a drag without a release (the mouse capture was taken away).
  void OnCaptureLost();
  void RecreateTipWin();

  bool IsDragging() const { return m_isDragging; }
  TipPanel* GetTipPanel() const { return m_tipPanel.get(); }
  const wxRect GetRect() const { return wxRect(m_left, m_top, m_width + 1, m_height); }
  int GetTrackLeft() const { return m_left + m_leftX; }
  int GetTrackLength() const { return m_widthX; }
  const wxBitmap& GetThumb() const { return m_thumbBitmap; }

 private:
  void Init(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name,
            float minValue, float maxValue, float stepValue, bool canUseShift, int style,
            bool heavyweight);
  void LoadThumb();
  void Layout();
  void Draw();
  void CreatePopWin();
  void ShowTip();
  void EndDrag();
  void SendUpdate();

  wxWindow* m_parent = nullptr;
  int m_style = 0;
  bool m_heavyweight = false;  // owns its window: repaints it, pinstripe background
  int m_left = 0;              // position in the parent
  int m_top = 0;
  int m_width = 0;   // width - 1
  int m_height = 0;
  int m_centerY = 0;  // height - 9
  int m_leftX = 0;    // track ends, relative to the slider
  int m_rightX = 0;
  int m_widthX = 0;   // track length
  int m_thumbWidth = 0;
  int m_thumbHeight = 0;
  float m_minValue = 0;
  float m_maxValue = 1;
  float m_stepValue = 0;
  float m_currentValue = 0;
  bool m_canUseShift = false;
  wxWindowID m_id = wxID_ANY;
  wxWeakRef<TipPanel> m_tipPanel;  // owned; the top-level window may go first
  bool m_isDragging = false;
  wxBitmap m_bitmap;          // background, normal and highlighted
  wxBitmap m_selBitmap;
  wxBitmap m_thumbBitmap;     // thumb, normal and highlighted; empty without a thumb image
  wxBitmap m_selThumbBitmap;
  wxString m_imageNames[4];
  wxString m_name;
  wxPoint m_orig;
};

// A window holding one LWSlider (at (0, 0), the window's size, style 0, owning the
// window), to which it forwards painting, mouse events and its operations.
class ASlider : public wxWindow {
 public:
  ASlider(wxWindow* parent, wxWindowID id, const wxString& name, const wxPoint& pos,
          const wxSize& size);
  ~ASlider() override;

  float GetValue() const { return m_lwSlider->GetValue(); }
  void SetValue(float value) { m_lwSlider->SetValue(value); }
  void SetStep(float step) { m_lwSlider->SetStep(step); }
  float GetStep() const { return m_lwSlider->GetStep(); }
  void GetRange(float& minValue, float& maxValue) const {
    m_lwSlider->GetRange(minValue, maxValue);
  }
  void SetRange(float minValue, float maxValue) { m_lwSlider->SetRange(minValue, maxValue); }
  void SetSkin(const wxString imageNames[4]) { m_lwSlider->SetSkin(imageNames); }
  void RecreateTipWin() { m_lwSlider->RecreateTipWin(); }
  LWSlider* GetSlider() const { return m_lwSlider; }

  void OnPaint(wxPaintEvent& event);
  void OnMouseEvent(wxMouseEvent& event);

 private:
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  LWSlider* m_lwSlider;  // owned

  wxDECLARE_EVENT_TABLE();
};
