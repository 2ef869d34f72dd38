// The shared colour set of the spare skinned controls: pens and brushes created empty
// at start-up and coloured once, on first use (after the toolkit has started), plus
// selectors that put a pair's normal or selected member on a drawing context. Members
// marked "pair" are indexed by a selected flag (0 normal, 1 selected). No window of
// the program uses them; they belong to the control library. GUI thread only.
#pragma once

#include <wx/brush.h>
#include <wx/pen.h>

class wxDC;
class wxRect;

class AColor {
 public:
  // Colours the members; later calls do nothing. Every selector calls it first.
  static void Init();

  static void Light(wxDC* dc, bool selected);
  static void Medium(wxDC* dc, bool selected);
  static void Dark(wxDC* dc, bool selected);
  // The indicator pen and brush of the pair (recording: 1).
  static void IndicatorColor(wxDC* dc, bool recording);
  // The cursor pen. The toolkit draws no inverting lines here, so the cursor is drawn
  // in its plain colour.
  static void CursorColor(wxDC* dc);
  static void Solo(wxDC* dc, bool on, bool selected);
  static void Mute(wxDC* dc, bool on, bool selected, bool soloing);
  // Pen and brush in the colour of MIDI channel 1 to 16 (grey 153 outside), lighter
  // (component / 2 + 127; grey 204) or darker (component / 2; grey 102).
  static void MIDIChannel(wxDC* dc, int channel);
  static void LightMIDIChannel(wxDC* dc, int channel);
  static void DarkMIDIChannel(wxDC* dc, int channel);
  // A raised (`up`) or sunken bevel along the edges of `rect`.
  static void Bevel(wxDC& dc, bool up, const wxRect& rect);

  static bool inited;
  static wxBrush lightBrush[2];
  static wxBrush mediumBrush[2];
  static wxBrush darkBrush[2];
  static wxPen lightPen[2];
  static wxPen mediumPen[2];
  static wxPen darkPen[2];
  static wxPen cursorPen;
  static wxPen indicatorPen[2];
  static wxBrush indicatorBrush[2];
  static wxBrush muteBrush[2];
  static wxBrush soloBrush;
  static wxPen envelopePen;
  static wxPen WideEnvelopePen;
  static wxBrush envelopeBrush;
  static wxBrush tooltipBrush;
};

// Channels 1 to 16 (index channel - 1): red, green, blue.
extern const int AColor_midicolors[16][3];

// A colour for `value` from 0 to 1 (clamped) on five stops, grey (0.84 x (1 - value)
// in every component) or the colour scale; `selected` darkens it. Components 0 to 255.
void GetColorGradient(float value, bool selected, bool grey, unsigned char* red,
                      unsigned char* green, unsigned char* blue);
