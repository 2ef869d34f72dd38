// A status bar with two text fields and a project-rate box: a press on the box pops
// up a menu of rates (commands 2701 to 2708); a chosen rate is stored, handed to the
// listener and shown. "Other..." asks for a rate with a text question. Drawn into a
// back buffer in the paint handler. No window of the program uses it; it belongs to
// the control library. GUI thread only.
#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/window.h>

class wxDC;
class wxMenu;

// Receives every new rate of an AStatus.
class AStatusListener {
 public:
  virtual ~AStatusListener() = default;
  virtual void RateChanged(double rate) = 0;  // the rate in Hz
};

class AStatus : public wxWindow {
 public:
  enum : int {
    ID_RATE_8000 = 2701,
    ID_RATE_11025 = 2702,
    ID_RATE_16000 = 2703,
    ID_RATE_22050 = 2704,
    ID_RATE_44100 = 2705,
    ID_RATE_48000 = 2706,
    ID_RATE_96000 = 2707,
    ID_RATE_OTHER = 2708,
  };
  static constexpr int kFieldCount = 10;

  // `listener` is not owned and must outlive the window.
  AStatus(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, double rate,
          AStatusListener* listener);
  ~AStatus() override;

  // Store and repaint only on a change; an index outside 0 to 9 is ignored.
  void SetField(const wxString& text, int index);
  void SetRate(double rate);
  double GetRate() const { return m_rate; }
  const wxString& GetField(int index) const;
  void UpdateRates() {}
  // The rate menu (owned); its item of the current rate is checked at every paint.
  wxMenu* GetRateMenu() const { return m_rateMenu.get(); }
  // Where the rate box was last drawn, in window coordinates.
  const wxRect& GetRateBox() const { return m_rateBox; }

  virtual void OnPaint(wxPaintEvent& event);
  virtual void OnMouseEvent(wxMouseEvent& event);

  void OnRate8(wxCommandEvent& event);
  void OnRate11(wxCommandEvent& event);
  void OnRate16(wxCommandEvent& event);
  void OnRate22(wxCommandEvent& event);
  void OnRate44(wxCommandEvent& event);
  void OnRate48(wxCommandEvent& event);
  void OnRate96(wxCommandEvent& event);
  void OnRateOther(wxCommandEvent& event);

 private:
  void ChooseRate(double rate);
  void CheckRateItem();
  void DrawAll(wxDC& dc, const wxSize& size);
  void OnPaintThunk(wxPaintEvent& event) { OnPaint(event); }
  void OnMouseThunk(wxMouseEvent& event) { OnMouseEvent(event); }

  AStatusListener* m_listener;
  std::unique_ptr<wxBitmap> m_bitmap;  // back buffer, remade when the size changes
  int m_lastWidth = 0;
  int m_lastHeight = 0;
  wxRect m_rateBox;
  std::unique_ptr<wxMenu> m_rateMenu;
  double m_rate;
  wxString m_fields[kFieldCount];
  bool m_rateBoxDown = false;  // drawn sunken while its menu is up

  wxDECLARE_EVENT_TABLE();
};

// The height an AStatus is drawn for.
int GetStatusHeight();

// A diagonal grip whose bottom right corner is (x, y).
void DrawDragHandle(wxDC& dc, int x, int y);
