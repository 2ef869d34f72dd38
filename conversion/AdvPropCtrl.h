// The side bar's advanced option pane: the option list (CDRMListCtrl) on top and the
// comment pane (wxCommentCtrl) below it, split by a divider that the user drags at the
// comment pane's header strip. Every layout puts the divider back to a comment pane of
// twelve header heights. Created once by the side bar and kept for its lifetime; it
// points to the profiles it shows, owning none. GUI thread only.
#pragma once

#include <wx/panel.h>

#include "conversion/Profile.h"

class CDRMListCtrl;
class wxCommentCtrl;
class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxMoveEvent;
class wxSizeEvent;
class wxTreeEvent;

class CAdvPropCtrl : public wxPanel {
 public:
  explicit CAdvPropCtrl(wxWindow* parent);

  // The option list and the comment pane.
  virtual void CreateChildren();
  // The list over W x (H - 12 header heights), the comment pane below it.
  virtual void PlaceChildren();
  // The option list's columns "name" and "value" (only the value editable) and root.
  void InitListCtrl(CDRMListCtrl* list);

  // Shows one profile (null shows nothing).
  void SetProfile(CProfile* profile);
  // Shows the common options of `list`; null or empty keeps the profile shown first.
  void RefreshProfileList(const ProfileList* list);
  // New texts in the list, an empty comment pane.
  void RefreshLanguage();

  // While locked (a conversion runs) no editor opens.
  void SetLocked(bool locked);
  bool IsLocked() const;

  // The profiles shown, first one first.
  const ProfileList& GetProfiles() const;

  void OnSize(wxSizeEvent& event);
  // Lays out again; not routed.
  void OnMove(wxMoveEvent& event);
  // The pane's own mouse events and those the list and the comment pane hand on, in
  // the pane's coordinates: the divider drag.
  void OnMouse(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  // Opens the editor of the newly selected row and shows its comment.
  void OnTreeItemChanged(wxTreeEvent& event);

  CDRMListCtrl* m_pListCtrl = nullptr;
  wxCommentCtrl* m_pCommentCtrl = nullptr;
  bool m_bDragging = false;
  int m_nDragPos = 0;  // the divider's y at the last drag step, pane coordinates

 private:
  void SetListFont();
  void DragTo(int y);
  void EndDrag();

  wxSize m_laidOutSize;  // the client size of the last layout

  wxDECLARE_EVENT_TABLE();
};
