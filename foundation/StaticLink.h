// Hyperlink label: underlined text that shows a hand pointer while the pointer is over
// it and on a left press opens its target through LaunchBrowser (a web address, or
// "mailto:" + the target for a mail link). Built on the generic static text, which is
// a real window on GTK and so receives enter, leave and mouse events. Also wxFlyWord,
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
