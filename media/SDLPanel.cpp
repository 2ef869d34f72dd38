/*
 * Shows the player engine's off-screen surface in a wxPanel. Any thread calls PostRefresh, which
 * queues at most one refresh event at a time. On the GUI thread that event invalidates the panel
 * without erasing it. OnPaint then copies the surface out under avp_lock, converts it after the
 * lock is released and draws it at the top left on black. The surface pointer and the queued flag
 * are the state these steps share.
 */
#include "media/SDLPanel.h"

#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/image.h>

extern "C" {
#include <libavutil/time.h>
}

#include "foundation/Events.h"
#include "media/SurfaceCopy.h"
#include "media/avp.h"

// Hook for timing measurements; it stays unset until a caller assigns it, and it is called only
// after a paint that drew the surface.
void (*SDLPanel::paint_trace)(double copied, double painted) = nullptr;

wxBEGIN_EVENT_TABLE(SDLPanel, wxPanel)
  EVT_PAINT(SDLPanel::OnPaint)
  EVT_COMMAND(wxID_ANY, wxEVT_REFRESH_FRAME, SDLPanel::OnRefreshFrame)
wxEND_EVENT_TABLE()

SDLPanel::SDLPanel(wxWindow* parent, wxWindowID id) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);  // the paint handler covers every pixel
  Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
  SetBackgroundColour(*wxBLACK);
}

void SDLPanel::PostRefresh() {
  // exchange returns the earlier flag, so only the caller that turns it from false to true posts
  // an event; later callers return until OnRefreshFrame clears it.
  if (m_refreshQueued.exchange(true)) return;
  wxCommandEvent event(wxEVT_REFRESH_FRAME, 0);
  GetEventHandler()->AddPendingEvent(event);
}

void SDLPanel::OnRefreshFrame(wxCommandEvent&) {
  // Cleared before Refresh, so a post made while this paint is pending queues a fresh event rather
  // than being lost.
  m_refreshQueued = false;
  Refresh(false);
}

void SDLPanel::OnPaint(wxPaintEvent&) {
  unsigned char* rgb = nullptr;
  int w = 0, h = 0;
  double copied = 0;
  if (m_screen) {
    if (void* pixels = avp_lock()) {
      w = m_screen->w;
      h = m_screen->h;
      rgb = CopySurfaceRGB(pixels, w, h, m_screen->pitch);
      copied = av_gettime_relative() / 1e6;
    }
    avp_unlock();
  }
  const wxSize client = GetClientSize();
  if (!rgb) {
    wxPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    return;
  }
  wxImage image(w, h, rgb);  // takes the buffer
  wxBitmap bitmap(image);
  // When the picture is at least as large as the client area, it serves as the paint buffer
  // directly and is blitted whole; otherwise a client-sized buffer is cleared to black first.
  if (w >= client.x && h >= client.y) {
    // The picture covers the panel: it is the buffer itself.
    wxBufferedPaintDC dc(this, bitmap, wxBUFFER_CLIENT_AREA);
  } else {
    wxBufferedPaintDC dc(this, wxBUFFER_CLIENT_AREA);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.DrawBitmap(bitmap, 0, 0);
  }
  if (paint_trace) paint_trace(copied, av_gettime_relative() / 1e6);
}
