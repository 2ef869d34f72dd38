/*
 * Defines the three custom event types that the header declares.
 */
#include "foundation/Events.h"

wxDEFINE_EVENT(wxEVT_ENCODING_STATE_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_REFRESH_FRAME, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_TRIM_STATE_CHANGED, wxCommandEvent);
