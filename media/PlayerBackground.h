// The skinned background of the player panels (the preview player and the trim
// panel): the panel's background image drawn as a frame around a tiled inside.
// GUI thread, inside a paint handler.
#pragma once

#include <wx/gdicmn.h>

class wxBitmap;
class wxDC;
class wxRegion;

// The frame's corner and edge size in the background image, in pixels.
inline constexpr int kPlayerBackgroundBorder = 7;

// True when an image of `imageSize` can be drawn as a frame with `border`: it has an
// inner part in both directions (more than 2 x border pixels each way).
bool CanDrawPlayerBackground(const wxSize& imageSize, int border = kPlayerBackgroundBorder);

// True when a paint's update region lies wholly inside `cover`, the rectangle of a
// child that paints every pixel of it itself. The toolkit draws a child's region
// through its parents too, so each picture of the video panel would otherwise repaint
// the player's whole framed background under it; the parent then draws nothing.
bool PaintIsCovered(const wxRegion& update, const wxRect& cover);

// Paints `image` over a client area of `client`: the four border x border corners to
// the corners, the edge strips tiled along the edges and the inner part tiled over
// the inside, with plain copies through the image's mask. Draws nothing for an image
// that CanDrawPlayerBackground refuses. The caller decides whether its background
// mode asks for the image at all.
void DrawPlayerBackground(wxDC& dc, const wxBitmap& image, const wxSize& client,
                          int border = kPlayerBackgroundBorder);
