#include "shell/About.h"

#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/AppPref.h"
#include "foundation/StaticLink.h"

namespace {

constexpr int kWidth = 440;
constexpr int kFirstHeight = 245;  // the size the box is centred for
constexpr int kHeight = 285;       // the picture's height, set while the children are made
constexpr int kMargin = 20;
constexpr int kBanner = 130;  // the picture's banner above the texts
constexpr int kGap = 5;

}  // namespace

wxBEGIN_EVENT_TABLE(CAbout, wxDialog)
  EVT_PAINT(CAbout::OnPaint)
wxEND_EVENT_TABLE()

CAbout::CAbout(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog") {
  SetSize(kWidth, kFirstHeight);
  CreateChildren();
  PlaceChildren();
  // Centred for the first height, so the box stands 20 pixels lower than centred.
  Move((wxSystemSettings::GetMetric(wxSYS_SCREEN_X) - kWidth) / 2,
       (wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) - kFirstHeight) / 2);
}

CAbout::~CAbout() = default;

void CAbout::CreateChildren() {
  {
    wxLogNull quiet;  // a missing or broken picture leaves the box unpainted, without a message
    m_bmpBackground.LoadFile(g_pref.GetAppBuddleDir() + "/bg_about.png", wxBITMAP_TYPE_PNG);
  }
  const _AppInfo* info = g_pref.GetAppInfo();
  m_pVersionText = new wxStaticText(this, wxID_ANY, g_pref.m_strDisplayName + " " + info->strProductVersion,
                                    wxDefaultPosition, wxDefaultSize, 0);
  m_pCopyrightText = new wxStaticText(this, wxID_ANY, info->strCopyRight, wxDefaultPosition, wxDefaultSize, 0);
  m_pLink = new CStaticLink(this, wxID_ANY, info->strCompanyUrl, wxEmptyString, false);
  SetSize(kWidth, kHeight);
}

void CAbout::PlaceChildren() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(kBanner, kBanner, 0, 0, 0);
  column->Add(m_pVersionText, 0, 0, 0);
  column->Add(kGap, kGap, 0, 0, 0);
  column->Add(m_pCopyrightText, 0, 0, 0);
  column->Add(kGap, kGap, 0, 0, 0);
  column->Add(m_pLink, 0, 0, 0);
  column->Add(kGap, kGap, 0, 0, 0);
  column->Add(kMargin, kMargin, 0, 0, 0);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(kMargin, kMargin, 0, 0, 0);
  row->Add(column, 0, 0, 0);
  row->Add(kMargin, kMargin, 0, 0, 0);
  SetSizer(row, true);
  Layout();
}

void CAbout::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (m_bmpBackground.IsOk()) dc.DrawBitmap(m_bmpBackground, 0, 0, false);
}
