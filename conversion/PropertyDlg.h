// The modal preferences dialog: three image tabs over three pages, the general page
// (job limit, overwrite choice), the snapshot page (snapshot folder) and the profiles
// page (which profile files the side bar offers). Every page stores its setting as
// soon as it changes; after the modal run the caller reads IsOverwrite,
// GetMaxProgressNum and IsProfileChanged, confirmed or cancelled alike. While the
// profiles page was changed and nothing is checked, the dialog neither leaves that
// page nor closes. The dialog handles the general and snapshot pages' controls.
// GUI thread only; one object per modal run.
//
// Size: each page has a fixed size for its dialog (480 x 340, the profiles page
// 480 x 460, 480 x 360 before the first switch). Where the toolkit's controls need
// more than that size leaves, it becomes the client size, grown further only as far
// as the page's controls need (the margins right and below the pages may shrink).
#pragma once

#include <wx/dialog.h>
#include <wx/event.h>

class AButton;
class CAdvancePanel;
class CGeneralPanel;
class CSnapPanel;
class wxStaticBitmap;
class wxStaticLine;

// Created by this unit; nothing sends or handles it.
wxDECLARE_EVENT(EVT_FOCUS_PANEL, wxCommandEvent);

class CPropertyDlg : public wxDialog {
 public:
  // `page`: 0 general, 1 snapshot, 2 profiles shown first (other values: general).
  // Centred for 800 x 600 on the screen, then sized for its page.
  CPropertyDlg(wxWindow* parent, int page);

  void CreateChildren();
  // The first layout: the general page shown.
  void PlaceChildren();

  // The overwrite choice has its first entry selected.
  bool IsOverwrite();
  // The job-limit combo's text as a decimal number (its leading digits; 0 without).
  int GetMaxProgressNum();
  // A profile mark was changed during this run.
  bool IsProfileChanged();

  // --- Handlers
  void OnClose(wxCloseEvent& event);
  void OnErase(wxEraseEvent& event) { event.Skip(); }
  // A white band behind the tabs.
  void OnPaint(wxPaintEvent& event);
  void OnGeneral(wxCommandEvent& event);
  void OnSnap(wxCommandEvent& event);
  void OnAdvance(wxCommandEvent& event);
  // Snapshot page: a folder the user may write to (and not "/Network") becomes the
  // field and "SnapPath"; another one is refused with a box and changes nothing.
  void OnBrowse(wxCommandEvent& event);
  // Snapshot page: stores the field as "SnapPath" and shows the folder when it exists.
  void OnOpen(wxCommandEvent& event);
  void OnOverwrite(wxCommandEvent& event);
  void OnSetProgressNum(wxCommandEvent& event);

  int m_nPage = 0;
  CGeneralPanel* m_pGeneralPanel = nullptr;
  CSnapPanel* m_pSnapPanel = nullptr;
  CAdvancePanel* m_pAdvancePanel = nullptr;
  wxStaticLine* m_pLine = nullptr;
  wxStaticBitmap* m_pBgBitmap = nullptr;
  AButton* m_pBtnGeneral = nullptr;
  AButton* m_pBtnSnap = nullptr;
  AButton* m_pBtnAdvance = nullptr;

 private:
  enum Page { kGeneral = 0, kSnap = 1, kAdvance = 2 };
  // Shows `page`: title, size, layout, tab images, repaint.
  void ShowPage(Page page, const wxSize& size);
  // Lays the tabs and pages out with `shown` visible, at `size` (see Size above).
  void Arrange(Page shown, const wxSize& size);

  wxDECLARE_EVENT_TABLE();
};
