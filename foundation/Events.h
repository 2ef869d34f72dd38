// The system's custom event types. All three travel as wxCommandEvent with id 0 and
// are queued with AddPendingEvent, so they may be posted from any thread.
#pragma once

#include <wx/event.h>

// Media list -> side bar: integer 1 while a row is encoding, waiting or resuming, else 0.
wxDECLARE_EVENT(wxEVT_ENCODING_STATE_CHANGED, wxCommandEvent);
// Playback threads and player panels -> video panel: a new picture is in the surface.
wxDECLARE_EVENT(wxEVT_REFRESH_FRAME, wxCommandEvent);
// Option editor -> media list: option "ss" or "t" of the selected rows changed.
wxDECLARE_EVENT(wxEVT_TRIM_STATE_CHANGED, wxCommandEvent);
