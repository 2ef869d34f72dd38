// Image helpers of the spare skinned controls. Each returns a new image that the
// caller owns; an input image that is not valid, or a size below 1, gives an empty
// (not valid) image instead of a toolkit assert. Colours are RGB, components 0 to 255.
// Need no display.
#pragma once

#include <memory>

#include <wx/colour.h>
#include <wx/image.h>

// `width` x `height` of one colour.
std::unique_ptr<wxImage> CreateBackground(int width, int height, const wxColour& colour);
// The pinstripe: row i in the grey (231, 239, 255, 239)[(offset + i) mod 4].
std::unique_ptr<wxImage> CreateAquaBackground(int width, int height, int offset);
// The system pattern behind a control that owns its window: the pinstripe (`colour`
// is not used).
std::unique_ptr<wxImage> CreateSysBackground(int width, int height, int offset,
                                             const wxColour& colour);
// A copy of `background` with `foreground` blended in with its top left corner at
// (x, y) (which may be negative), the red channel of `mask` (placed like the
// foreground) as the opacity: (background x (255 - m) + foreground x m) / 255, over
// the area that all three images cover.
std::unique_ptr<wxImage> OverlayImage(const wxImage& background, const wxImage& foreground,
                                      const wxImage& mask, int x, int y);
// Each component v of the image, with s the component of `from` and t that of `to`:
// above s, (v - s) x (255 - t) / (255 - s) + t; otherwise v x t / s (for s = 0, t).
// The alpha channel is kept.
std::unique_ptr<wxImage> ChangeImageColour(const wxImage& image, const wxColour& from,
                                           const wxColour& to);
// The same with the image's first pixel as `from`.
std::unique_ptr<wxImage> ChangeImageColour(const wxImage& image, const wxColour& to);
