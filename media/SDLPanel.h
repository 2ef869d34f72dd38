// The video panel of the preview player and the trim panel. The player engine draws
// each picture into its off-screen surface; the playback side asks the panel to show
// it by posting wxEVT_REFRESH_FRAME (any thread). The panel then invalidates itself
// without erasing, and its paint handler copies the surface out under the engine's
// surface lock (avp_lock), converts the copy after avp_unlock and draws it at (0, 0);
// without a surface, or where the surface does not reach, the panel is black.
// GUI thread only, apart from the posting.
#pragma once

#include <atomic>

#include <wx/panel.h>

struct SDL_Surface;

class SDLPanel : public wxPanel {
 public:
  // Style tab traversal and no border, window name "panel"; black background, no
  // surface.
  SDLPanel(wxWindow* parent, wxWindowID id);

  // Attaches the engine's surface (after avp_init) or detaches it (null, before the
  // engine is stopped). The surface must stay valid until it is detached.
  void SetScreen(SDL_Surface* surface) { m_screen = surface; }
  SDL_Surface* GetScreen() const { return m_screen; }

  // Any thread: queues wxEVT_REFRESH_FRAME (id 0) to the panel unless one is still
  // queued, so a slow GUI thread never piles up requests.
  void PostRefresh();
  // wxEVT_REFRESH_FRAME: invalidates the whole panel without erasing it; the paint
  // handler shows the surface (or black without one).
  void OnRefreshFrame(wxCommandEvent& event);
  void OnPaint(wxPaintEvent& event);
  // Paints the surface as it stands now, before returning (GUI thread). The end of a
  // playback uses it so that the picture drawn last is shown before the panel turns
  // black.
  void PaintNow() {
    Refresh(false);
    Update();
  }
  // The first step of a stop (GUI thread): detaches the surface, queues a refresh and
  // paints the panel black before returning, so the engine's surface may go.
  void ShowBlack() {
    SetScreen(nullptr);
    PostRefresh();
    PaintNow();
  }
  // Invalidates the whole panel; nothing in the program calls it.
  void RedrawFrame() { Refresh(true); }

  // Measurements: called after each paint that showed the surface, with the time the
  // surface was copied (inside the surface lock) and the time the paint ended, both in
  // seconds on the av_gettime_relative clock. Null by default; GUI thread.
  static void (*paint_trace)(double copied, double painted);

 private:
  SDL_Surface* m_screen = nullptr;
  std::atomic<bool> m_refreshQueued{false};
  wxDECLARE_EVENT_TABLE();
};
