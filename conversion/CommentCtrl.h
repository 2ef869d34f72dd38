// The comment pane below the advanced option list: the selected option's title in a
// larger font and its explanation broken into lines that fit the pane's width, over
// two skin images (a header strip, which is also the handle of the divider above the
// pane, and a body background). It hands every mouse event on to its parent, the
// option pane, with y measured from the parent's top, so the parent moves the divider.
// The images are loaded once, at creation, from the current skin folder. GUI thread only.
#pragma once

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/control.h>

class wxDC;
class wxEraseEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxSizeEvent;

class wxCommentCtrl : public wxControl {
 public:
  wxCommentCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "commentctrl");

  // Creates the control and loads "notebg.bmp" and "dragbar.bmp" of the current skin
  // folder; false when the control could not be created.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0,
              const wxValidator& validator = wxDefaultValidator,
              const wxString& name = "commentctrl");

  // The header strip's height: the header image's when it loaded, else `height`.
  void SetHeaderHeight(int height);
  int GetHeaderHeight() const { return m_nHeaderHeight; }
  // The header strip in the parent's coordinates (the pane lies at the parent's bottom).
  wxRect GetHeaderRect() const;

  // Shows `title` and its explanation `text`.
  void SetComment(const wxString& title, const wxString& text);
  // Empties both texts.
  void RefreshLanguage();
  const wxString& GetTitle() const { return m_strTitle; }
  const wxString& GetText() const { return m_strText; }

  // Draws the whole pane on `dc` (the paint handler's body): header, body, title and
  // explanation, the explanation broken by the interface language's rule.
  void DrawPane(wxDC& dc);

  // The line breakers measured on `dc`'s current font (CommentBreakers.h): the
  // any-character rule and the English one. Both append to `lines` and return 0.
  int SplitStringFitCommentWidth(const wxString& text, wxArrayString& lines, unsigned width,
                                 wxDC* dc);
  int SplitStringFitCommentWidthEnglish(const wxString& text, wxArrayString& lines,
                                        unsigned width, wxDC* dc);

  void OnMouse(wxMouseEvent& event);
  // Draws nothing: the paint handler draws everything.
  void OnErase(wxEraseEvent& event);
  void OnPaint(wxPaintEvent& event);
  // Repaints; not routed (the control repaints fully on every resize anyway).
  void OnSize(wxSizeEvent& event);

  int m_nHeaderHeight = 0;
  wxString m_strTitle;
  wxString m_strText;
  wxBitmap m_bmpHeader;
  wxBitmap m_bmpBody;

 private:
  wxDECLARE_EVENT_TABLE();
};
