// Hyperlink label: underlined text that shows a hand pointer while the pointer is over
// it and on a left press opens its target through LaunchBrowser (a web address, or
// "mailto:" + the target for a mail link). Built on the generic static text, which is
// a real window on GTK and so receives enter, leave and mouse events; its background
// is left unpainted, so the text stands on whatever its parent paints. Also wxFlyWord,
// a plain static text. GUI thread only.
#pragma once

#include <wx/stattext.h>
#include <wx/generic/stattextg.h>

class CStaticLink : public wxGenericStaticText {
 public:
  CStaticLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& target,
              bool mail, const wxPoint& pos = wxDefaultPosition);

  // The target as the link keeps it: an empty target becomes the label, and a web
  // target that holds no "http://" anywhere gets it in front. Mail targets stay as
  // given.
  static wxString NormaliseTarget(const wxString& label, const wxString& target, bool mail);
  // The address a click opens.
  wxString GetAddress() const { return m_bMail ? "mailto:" + m_strTarget : m_strTarget; }

  void OnLeftDown(wxMouseEvent& event);
  void OnEnter(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  // Sets a blue pen and brush on the event's device context and draws nothing; the
  // event is consumed, so no background is painted behind the text.
  void OnErase(wxEraseEvent& event);
  // Selects a blue pen and background brush into a paint device context and draws
  // nothing. No event table row names it: the label is painted by the base class.
  void OnPaint(wxPaintEvent& event);

 private:
  wxString m_strTarget;
  bool m_bMail = false;
  wxDECLARE_EVENT_TABLE();
};

class wxFlyWord : public wxStaticText {
 public:
  wxFlyWord(wxWindow* parent, wxWindowID id, const wxString& label)
      : wxStaticText(parent, id, label, wxDefaultPosition, wxDefaultSize, 0) {}
};
