// The about box: a fixed-size modal dialog painted with the Resources folder's
// "bg_about.png", showing the display name with the product version, the copyright
// line and a link to the maker's web page, all from the application information.
// Created by the about command with the main window as parent, run modally and
// destroyed after the run. GUI thread only.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

class CStaticLink;
class wxPaintEvent;
class wxStaticText;

class CAbout : public wxDialog {
 public:
  explicit CAbout(wxWindow* parent);
  ~CAbout() override;

  // Loads the picture, creates the three texts and sets the final size.
  void CreateChildren();
  // The texts under the picture's 130-pixel banner, 20 pixels from the left edge.
  void PlaceChildren();

  wxStaticText* m_pVersionText = nullptr;
  wxStaticText* m_pCopyrightText = nullptr;
  CStaticLink* m_pLink = nullptr;
  wxBitmap m_bmpBackground;  // invalid when the picture is missing or unreadable

 private:
  void OnPaint(wxPaintEvent& event);
  wxDECLARE_EVENT_TABLE();
};
