// The skinned image button: a plain window that draws itself from four bitmaps of the
// current skin (normal, hover, down, disabled) with an optional label over the image.
// A completed click (a button release inside the hit area) queues a button-click
// command event with the button's id on the parent, so the owning panel handles it in
// its event table like a toolkit button. The hit area is the size given at
// construction and never changes. GUI thread only.
#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

class wxImage;

class AButton : public wxWindow {
 public:
  // Image indexes and states.
  enum State { STATE_UP = 0, STATE_HOVER = 1, STATE_DOWN = 2, STATE_DISABLED = 3 };

  // Label placement bits of m_alignFlags.
  enum : int {
    ALIGN_HCENTRE = 0x100,  // x = (width - text width) / 2
    ALIGN_RIGHT = 0x200,    // x = width - text width (when ALIGN_HCENTRE is clear)
    ALIGN_BOTTOM = 0x400,   // y = height - text height - 4
    ALIGN_VCENTRE = 0x800,  // y = (height - text height) / 2 (when ALIGN_BOTTOM is clear)
  };

  AButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
          bool toggle = false);
  // Builds the button from four images (copied), without sizing anything.
  AButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
          const wxImage& normal, const wxImage& hover, const wxImage& down,
          const wxImage& disabled, bool toggle = false);
  // Builds the button from four picture resources named `normal` ... `disabled`:
  // image files of the Resources folder found by name (the name itself, else the
  // name with ".png" or ".bmp"). A name that loads nothing gives an empty image and
  // no message. Sizes nothing.
  AButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
          const wxString& normal, const wxString& hover, const wxString& down,
          const wxString& disabled, bool toggle = false);
  ~AButton() override;

  // Four-image set from the current skin folder: name + "_normal.bmp", "_hover.bmp",
  // "_down.bmp", "_disable.bmp" (with downAsNormal the down image also as normal).
  void LoadButtonSkin(const wxString& name, bool downAsNormal = false,
                      const wxSize& extra = wxSize(0, 0));
  // Tab form: name + ".bmp" for normal, hover and disabled and name + "_sel.bmp" for
  // down; with `selected`, name + "_sel.bmp" for all four.
  void Load2Button(const wxString& name, bool selected);
  // PNG form of LoadButtonSkin (".png" names), without extra size.
  void LoadPNGButton(const wxString& name, bool downAsNormal = false);
  // Loads four BMP files (full paths), stores the extra size and resizes the window to
  // the normal image plus the extra size. The hit area does not change. A normal
  // image that does not load leaves the window's size as it is.
  void SetImages(const wxString& normal, const wxString& hover, const wxString& down,
                 const wxString& disabled, const wxSize& extra);
  // The same from images, resizing to the normal image without extra size.
  void SetImages(const wxImage* normal, const wxImage* hover, const wxImage* down,
                 const wxImage* disabled);
  void SetPNGImages(const wxString& normal, const wxString& hover, const wxString& down,
                    const wxString& disabled);

  // Changes only the button's own enabled flag (the window keeps receiving mouse
  // events and ignores them); repaints only when the flag changes; disabling gives up
  // the mouse capture. Always returns true.
  bool Enable(bool enable = true) override;
  void SetProcessDownEvent(bool toggle) { m_bToggle = toggle; }

  virtual void SetAlternateImages(const wxImage* normal, const wxImage* hover,
                                  const wxImage* down, const wxImage* disabled);
  virtual void SetAlternate(bool useAlternate);
  virtual void PushDown();
  virtual void PopUp();
  virtual void OnPaint(wxPaintEvent& event);
  virtual void OnMouseEvent(wxMouseEvent& event);
  virtual bool WasShiftDown() { return m_bWasShiftDown; }

  int GetState() const { return m_nState; }
  bool IsButtonEnabled() const { return m_bEnabled; }
  bool IsDown() const { return m_bDown; }
  wxSize GetHitSize() const { return wxSize(m_nWidth, m_nHeight); }
  // The image of a state (STATE_...), or null before the first load.
  const wxBitmap* GetImage(int state) const {
    return state >= 0 && state < 4 ? m_images[state] : nullptr;
  }

  // Where the label goes for `flags`, a window of size `window` and a text of size
  // `text` (the table of the alignment bits).
  static wxPoint LabelPosition(int flags, const wxSize& window, const wxSize& text);

  wxString m_label;     // drawn over the image; empty draws nothing
  int m_alignFlags = 0; // ALIGN_... bits

 private:
  // Creates the window (style 0, name "panel") and records its size as the hit area.
  void Init(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, bool toggle);
  void DeleteImages(wxBitmap* images[4]);
  void ResizeToImage(const wxSize& extra);
  void PostClick(const wxMouseEvent& event);
  void OnMouseThunk(wxMouseEvent& event) { OnMouseEvent(event); }
  void OnPaintThunk(wxPaintEvent& event) { OnPaint(event); }
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  int m_nWidth = 0;   // hit area: the window size right after construction
  int m_nHeight = 0;
  bool m_bAlternate = false;
  bool m_bWasShiftDown = false;
  bool m_bDown = false;     // latched state of a toggle button
  bool m_bPressed = false;  // a press on the button awaits its release (capture held)
  bool m_bEnabled = true;
  bool m_bToggle = false;
  int m_nState = STATE_UP;
  wxBitmap* m_images[4] = {nullptr, nullptr, nullptr, nullptr};     // owned
  wxBitmap* m_altImages[4] = {nullptr, nullptr, nullptr, nullptr};  // owned; none at first
  wxSize m_extra{0, 0};

  wxDECLARE_EVENT_TABLE();
};
