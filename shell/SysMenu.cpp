/*
 * The event table routes presses, releases and leave events to handlers that do nothing. OnPaint
 * only opens a paint DC, so nothing is drawn.
 */
#include "shell/SysMenu.h"

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(CSysMenu, wxWindow)
  EVT_LEFT_DOWN(CSysMenu::OnLeftDown)
  EVT_LEFT_UP(CSysMenu::OnLeftUp)
  EVT_LEAVE_WINDOW(CSysMenu::OnMouseLeave)
  EVT_PAINT(CSysMenu::OnPaint)
wxEND_EVENT_TABLE()

CSysMenu::CSysMenu(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size) {
  m_strImageName.clear();
  m_pBitmap = nullptr;
}

void CSysMenu::OnPaint(wxPaintEvent&) { wxPaintDC dc(this); }
