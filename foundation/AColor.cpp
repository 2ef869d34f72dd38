/*
 * Supplies the shared pens and brushes of the track drawing code as static members. Init builds
 * them once, and every setter calls Init first, so callers need not initialise anything. Most come
 * in pairs, where index 0 is the normal look and index 1 the selected, recording or soloing look.
 * Further helpers colour MIDI channels from a 16-row table, draw a bevelled rectangle, and map a
 * value from 0 to 1 onto a colour gradient.
 */
#include "foundation/AColor.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/gdicmn.h>

// Set at the end of Init, so every later call returns at once.
bool AColor::inited = false;
wxBrush AColor::lightBrush[2];
wxBrush AColor::mediumBrush[2];
wxBrush AColor::darkBrush[2];
wxPen AColor::lightPen[2];
wxPen AColor::mediumPen[2];
wxPen AColor::darkPen[2];
wxPen AColor::cursorPen;
wxPen AColor::indicatorPen[2];
wxBrush AColor::indicatorBrush[2];
wxBrush AColor::muteBrush[2];
wxBrush AColor::soloBrush;
wxPen AColor::envelopePen;
wxPen AColor::WideEnvelopePen;
wxBrush AColor::envelopeBrush;
wxBrush AColor::tooltipBrush;

// One RGB row per MIDI channel, with channel 1 in row 0.
const int AColor_midicolors[16][3] = {
    {255, 102, 102}, {204, 0, 0},     {255, 117, 23},  {255, 255, 0},
    {0, 204, 0},     {0, 204, 204},   {0, 0, 204},     {153, 0, 255},
    {140, 97, 54},   {120, 120, 120}, {255, 175, 40},  {102, 255, 102},
    {153, 255, 255}, {153, 153, 255}, {204, 102, 255}, {255, 51, 204},
};

namespace {

void Pair(wxBrush brush[2], const wxColour& normal, const wxColour& selected) {
  brush[0] = wxBrush(normal, wxBRUSHSTYLE_SOLID);
  brush[1] = wxBrush(selected, wxBRUSHSTYLE_SOLID);
}

void Pair(wxPen pen[2], const wxColour& normal, const wxColour& selected) {
  pen[0] = wxPen(normal, 1, wxPENSTYLE_SOLID);
  pen[1] = wxPen(selected, 1, wxPENSTYLE_SOLID);
}

// Pen and brush of one MIDI channel's colour, each component mapped by `map`; `grey`
// for a channel outside 1 to 16.
template <typename Map>
void ChannelColour(wxDC* dc, int channel, int grey, Map map) {
  wxColour colour(grey, grey, grey);
  if (channel >= 1 && channel <= 16) {
    const int* c = AColor_midicolors[channel - 1];
    colour.Set(map(c[0]), map(c[1]), map(c[2]));
  }
  dc->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
}

}  // namespace

void AColor::Init() {
  if (inited) return;
  Pair(lightBrush, wxColour(236, 236, 236), wxColour(204, 204, 255));
  Pair(mediumBrush, wxColour(220, 220, 220), wxColour(180, 180, 192));
  Pair(darkBrush, wxColour(140, 140, 160), wxColour(148, 148, 170));
  Pair(lightPen, wxColour(246, 246, 255), wxColour(204, 204, 255));
  Pair(mediumPen, wxColour(232, 232, 232), wxColour(180, 180, 192));
  Pair(darkPen, wxColour(140, 140, 160), wxColour(0, 0, 0));
  cursorPen = wxPen(wxColour(0, 0, 0), 1, wxPENSTYLE_SOLID);
  Pair(indicatorPen, wxColour(176, 0, 28), wxColour(36, 96, 46));
  Pair(indicatorBrush, wxColour(190, 129, 129), wxColour(28, 171, 51));
  Pair(muteBrush, wxColour(160, 170, 210), wxColour(160, 170, 190));
  soloBrush = wxBrush(wxColour(160, 170, 210), wxBRUSHSTYLE_SOLID);
  envelopePen = wxPen(wxColour(110, 110, 220), 1, wxPENSTYLE_SOLID);
  WideEnvelopePen = wxPen(wxColour(110, 110, 220), 3, wxPENSTYLE_SOLID);
  envelopeBrush = wxBrush(wxColour(110, 110, 220), wxBRUSHSTYLE_SOLID);
  tooltipBrush = wxBrush(wxColour(250, 250, 215), wxBRUSHSTYLE_SOLID);
  inited = true;
}

void AColor::Light(wxDC* dc, bool selected) {
  Init();
  dc->SetBrush(lightBrush[selected ? 1 : 0]);
  dc->SetPen(lightPen[selected ? 1 : 0]);
}

void AColor::Medium(wxDC* dc, bool selected) {
  Init();
  dc->SetBrush(mediumBrush[selected ? 1 : 0]);
  dc->SetPen(mediumPen[selected ? 1 : 0]);
}

void AColor::Dark(wxDC* dc, bool selected) {
  Init();
  dc->SetBrush(darkBrush[selected ? 1 : 0]);
  dc->SetPen(darkPen[selected ? 1 : 0]);
}

void AColor::IndicatorColor(wxDC* dc, bool recording) {
  Init();
  dc->SetPen(indicatorPen[recording ? 1 : 0]);
  dc->SetBrush(indicatorBrush[recording ? 1 : 0]);
}

void AColor::CursorColor(wxDC* dc) {
  Init();
  dc->SetPen(cursorPen);
}

void AColor::Solo(wxDC* dc, bool on, bool selected) {
  Init();
  if (on) {
    // When on, a black outline with the solo brush; when off, no outline and the medium fill that
    // matches the track's selection.
    dc->SetPen(*wxBLACK_PEN);
    dc->SetBrush(soloBrush);
  } else {
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(mediumBrush[selected ? 1 : 0]);
  }
}

void AColor::Mute(wxDC* dc, bool on, bool selected, bool soloing) {
  Init();
  if (on) {
    dc->SetPen(*wxBLACK_PEN);
    // Here the soloing flag picks the mute brush, not the selection.
    dc->SetBrush(muteBrush[soloing ? 1 : 0]);
  } else {
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(mediumBrush[selected ? 1 : 0]);
  }
}

void AColor::MIDIChannel(wxDC* dc, int channel) {
  ChannelColour(dc, channel, 153, [](int c) { return c; });
}

void AColor::LightMIDIChannel(wxDC* dc, int channel) {
  // Halves each component toward white: 255 becomes 254 and 0 becomes 127. Channels outside the
  // table get grey 204.
  ChannelColour(dc, channel, 204, [](int c) { return c / 2 + 127; });
}

void AColor::DarkMIDIChannel(wxDC* dc, int channel) {
  // Halves each component toward black: 204 becomes 102. Channels outside the table get grey 102.
  ChannelColour(dc, channel, 102, [](int c) { return c / 2; });
}

void AColor::Bevel(wxDC& dc, bool up, const wxRect& r) {
  // A raised bevel has light top and left edges and dark bottom and right edges; a sunken one
  // swaps them.
  if (up) {
    Light(&dc, false);
  } else {
    Dark(&dc, false);
  }
  dc.DrawLine(r.x, r.y, r.x + r.width, r.y);
  dc.DrawLine(r.x, r.y, r.x, r.y + r.height);
  if (up) {
    Dark(&dc, false);
  } else {
    Light(&dc, false);
  }
  dc.DrawLine(r.x + r.width, r.y, r.x + r.width, r.y + r.height);
  // Ends one pixel past the right edge's x, because wx DrawLine leaves out its end point; this way
  // the bottom-right corner pixel is drawn.
  dc.DrawLine(r.x, r.y + r.height, r.x + r.width + 1, r.y + r.height);
}

void GetColorGradient(float value, bool selected, bool grey, unsigned char* red,
                      unsigned char* green, unsigned char* blue) {
  static const float kStops[5][3] = {
      {0.75f, 0.75f, 0.75f}, {0.3f, 0.6f, 1.0f}, {0.9f, 0.1f, 0.9f},
      {1.0f, 0.0f, 0.0f},    {1.0f, 1.0f, 1.0f},
  };
  // Outside 0 to 1 the stops would be indexed past their end (and a grey above 1
  // would wrap in the byte).
  value = std::min(1.0f, std::max(0.0f, value));
  float r, g, b;
  if (grey) {
    // Grey falls from 0.84 at value 0 to black at 1; value 0 gives 0.84 * 255 = 214.2, stored as
    // 214 per channel.
    r = g = b = 0.84f * (1.0f - value);
  } else {
    // Four segments lie between five stops. Value 1 gives 4, which is capped to 3 with t = 1, so
    // it lands on the last stop. Value 0.6 gives segment 2 with t about 0.4: r = 0.94, g = 0.06, b
    // = 0.54, about (239, 15, 137).
    const int below = std::min(3, static_cast<int>(value * 4));
    const float t = value * 4 - below;
    const float* lo = kStops[below];
    const float* hi = kStops[below + 1];
    r = lo[0] + (hi[0] - lo[0]) * t;
    g = lo[1] + (hi[1] - lo[1]) * t;
    b = lo[2] + (hi[2] - lo[2]) * t;
  }
  if (selected) {
    // Selection scales red and green by 0.77 but blue only by 0.885.
    r *= 0.77f;
    g *= 0.77f;
    b *= 0.885f;
  }
  *red = static_cast<unsigned char>(255 * r);
  *green = static_cast<unsigned char>(255 * g);
  *blue = static_cast<unsigned char>(255 * b);
}
