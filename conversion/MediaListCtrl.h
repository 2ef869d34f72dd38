// The media list's tree-list control and its file drop target. Every row is a direct
// child of the hidden root and owns its MediaItemData (deleted once, with the row).
// GUI thread only.
#pragma once

#include <wx/dnd.h>
#include <wx/statbmp.h>

#include "foundation/TreeListCtrl.h"

class CMediaListWnd;

// Hands dropped files to the media list.
class CDndFile : public wxFileDropTarget {
 public:
  explicit CDndFile(CMediaListWnd* owner) : m_pOwner(owner) {}
  // The owner's AddFiles result; false without an owner.
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

 private:
  CMediaListWnd* m_pOwner;
};

class CMediaListCtrl : public mctl::wxTreeListCtrl {
 public:
  CMediaListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style, const wxValidator& validator = wxDefaultValidator,
                 const wxString& name = "listCtrl");

  // Deletes `row` with its children (children first), releasing each record once.
  void DeleteItem(const wxTreeItemId& row);
  // Deletes every row under the root.
  void DeleteAllItems();
  // Gives the item window and the hidden bitmap each a drop target for `owner`.
  void SetDropOwner(CMediaListWnd* owner);
  // Detaches a row's record without deleting it; nothing calls it.
  void ClearItemData(const wxTreeItemId& row);
  void OnEndDrag(wxTreeEvent& event) {}

  // The images of the current skin: the state images and the 9 x 9 buttons.
  void LoadImages();

 private:
  void OnSize(wxSizeEvent& event);

  wxStaticBitmap* m_pDropBitmap = nullptr;  // hidden; covers the item area
  wxDECLARE_EVENT_TABLE();
};
