/*
 * Lays out and runs the advanced option pane: the constructor builds the option list and the
 * comment pane, and PlaceChildren stacks the list over a comment pane twelve header heights tall
 * across the full client width. OnSize repeats that layout only when the client size differs from
 * the one last laid out, so a real resize puts a dragged divider back. OnMouse turns a left press
 * on the comment pane's header into a drag that DragTo follows step by step and EndDrag ends on
 * release or on loss of the capture. A selection change passes the row to the list's OnBeginEdit
 * and copies its title and comment into the comment pane.
 */
#include "conversion/AdvPropCtrl.h"

#include <algorithm>

#include <wx/cursor.h>
#include <wx/treebase.h>

#include "conversion/CommentCtrl.h"
#include "conversion/DRMListCtrl.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"

namespace {

// The comment pane is this many header heights tall after every layout.
constexpr int kCommentHeaders = 12;
// Neither part of the divider may get less than this many header heights (plus one).
constexpr int kMinHeaders = 2;

// Built on the first call and shared by every later one, so the cursor object is not recreated on
// each mouse move.
const wxCursor& SizingCursor() {
  static const wxCursor cursor(wxCURSOR_SIZENS);
  return cursor;
}

}  // namespace

// OnMove has no entry here, so it runs only when called directly.
wxBEGIN_EVENT_TABLE(CAdvPropCtrl, wxPanel)
  EVT_SIZE(CAdvPropCtrl::OnSize)
  EVT_MOUSE_EVENTS(CAdvPropCtrl::OnMouse)
  EVT_MOUSE_CAPTURE_LOST(CAdvPropCtrl::OnCaptureLost)
  EVT_TREE_SEL_CHANGED(ids::IDC_OPTION_LIST, CAdvPropCtrl::OnTreeItemChanged)
wxEND_EVENT_TABLE()

CAdvPropCtrl::CAdvPropCtrl(wxWindow* parent)
    : wxPanel(parent, ids::IDC_ADV_PROP, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxNO_BORDER, "panel") {
  // PlaceChildren returns at once while either child is null, so the children must exist before
  // the first layout.
  CreateChildren();
  PlaceChildren();
}

void CAdvPropCtrl::CreateChildren() {
  const long style = wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_MULTIPLE | mctl::wxTR_LEAF_FLUSH |
                     wxTR_EDIT_LABELS | wxTR_ROW_LINES | wxTR_HIDE_ROOT |
                     wxTR_FULL_ROW_HIGHLIGHT | mctl::wxTR_NO_HEADER;
  m_pListCtrl = new CDRMListCtrl(this, ids::IDC_OPTION_LIST, wxDefaultPosition, wxDefaultSize,
                                 style, wxDefaultValidator, "listCtrl");
  InitListCtrl(m_pListCtrl);
  m_pCommentCtrl = new wxCommentCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                                     wxDefaultValidator, "commentctrl");
  // With 10-pixel headers the comment pane is laid out 120 pixels tall, and a drag may shrink
  // neither part to 20 pixels or less.
  m_pCommentCtrl->SetHeaderHeight(10);
  SetListFont();
}

void CAdvPropCtrl::InitListCtrl(CDRMListCtrl* list) {
  list->AddColumn("name", 110, wxALIGN_LEFT, -1, true, false);
  list->AddColumn("value", 90, wxALIGN_LEFT, -1, true, true);
  list->SetColumnEditable(0, false);
  list->SetColumnEditable(1, true);
  list->Expand(list->AddRoot(wxEmptyString));
}

void CAdvPropCtrl::SetListFont() {
  // Japanese gets 10 points and every other language 11; RefreshLanguage calls this again, so a
  // language change also changes the size.
  const int points = g_language.GetLangCode() == "jpn" ? 10 : 11;
  m_pListCtrl->SetFont(
      wxFont(points, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
}

void CAdvPropCtrl::PlaceChildren() {
  if (!m_pListCtrl || !m_pCommentCtrl) return;
  const wxSize client = GetClientSize();
  // Recorded so that OnSize can tell a real resize from a repeated size event.
  m_laidOutSize = client;
  // Example: a 300 x 500 client with 10-pixel headers gives comment = 120, the list 300 x 380 and
  // the comment pane at y 380, 120 tall; a client only 100 tall gives the list height 0 and the
  // comment pane at y -20.
  const int comment = kCommentHeaders * m_pCommentCtrl->GetHeaderHeight();
  // A pane lower than the comment pane leaves the list no room, never a negative size.
  m_pListCtrl->SetSize(client.x, std::max(client.y - comment, 0));
  m_pCommentCtrl->SetSize(0, client.y - comment, client.x, comment);
  Refresh();
}

void CAdvPropCtrl::OnSize(wxSizeEvent& event) {
  // Skip lets the base handling of the event run as well.
  event.Skip();
  // The toolkit also sends size events of an unchanged size (whenever an editor shows
  // and the main window lays itself out again): only a real resize moves the divider.
  if (m_pCommentCtrl && GetClientSize() != m_laidOutSize) PlaceChildren();
}

void CAdvPropCtrl::OnMove(wxMoveEvent&) { PlaceChildren(); }

void CAdvPropCtrl::SetProfile(CProfile* profile) { m_pListCtrl->SetDummyProfile(profile); }

void CAdvPropCtrl::RefreshProfileList(const ProfileList* list) {
  m_pListCtrl->RefreshProfileList(list);
}

void CAdvPropCtrl::RefreshLanguage() {
  SetListFont();
  m_pListCtrl->Populate();
  m_pCommentCtrl->RefreshLanguage();
}

void CAdvPropCtrl::SetLocked(bool locked) { m_pListCtrl->m_bLocked = locked; }

bool CAdvPropCtrl::IsLocked() const { return m_pListCtrl->m_bLocked; }

const ProfileList& CAdvPropCtrl::GetProfiles() const { return m_pListCtrl->m_lstProfiles; }

void CAdvPropCtrl::OnTreeItemChanged(wxTreeEvent& event) {
  const wxTreeItemId row = event.GetItem();
  // When GetRowData gives null the comment pane keeps what it showed; otherwise the title shown is
  // the text of column 0.
  m_pListCtrl->OnBeginEdit(row);
  if (wxDRMItemData* data = m_pListCtrl->GetRowData(row))
    m_pCommentCtrl->SetComment(m_pListCtrl->GetItemText(row, 0), data->m_strComment);
}

void CAdvPropCtrl::OnMouse(wxMouseEvent& event) {
  event.Skip();
  // With no comment pane the empty rect contains no point, so the pane neither shows the sizing
  // cursor nor starts a drag.
  const wxRect header = m_pCommentCtrl ? m_pCommentCtrl->GetHeaderRect() : wxRect();
  const wxPoint pos = event.GetPosition();
  const bool inHeader = header.Contains(pos);
  // During a drag the sizing cursor stays even after the pointer leaves the header strip.
  if (inHeader)
    SetCursor(SizingCursor());
  else if (!m_bDragging)
    SetCursor(wxNullCursor);

  if (event.LeftDown() && !m_bDragging && inHeader) {
    m_bDragging = true;
    // Steps are measured from the header's top edge; the press itself also falls through to DragTo
    // below.
    m_nDragPos = header.y;
    // A release anywhere, or the loss of the capture, ends the drag.
    if (!HasCapture()) CaptureMouse();
  }
  if (event.LeftUp() && m_bDragging) {
    EndDrag();
    return;
  }
  // Every other mouse event of a running drag, plain moves included, moves the divider to the
  // pointer's y.
  if (m_bDragging) DragTo(pos.y);
}

void CAdvPropCtrl::DragTo(int y) {
  // A step is refused when either part would end at this minimum or below, so with 10-pixel
  // headers both parts stay at least 21 pixels tall.
  const int minimum = kMinHeaders * m_pCommentCtrl->GetHeaderHeight();
  // Example: list 380 and comment 120 tall, last divider at 380, pointer at 350: dy = -30, the
  // list becomes 350 tall and the comment pane 150 tall at y 350.
  const int dy = y - m_nDragPos;
  const wxSize list = m_pListCtrl->GetSize();
  const wxSize comment = m_pCommentCtrl->GetSize();
  const int listHeight = list.y + dy;
  const int commentHeight = comment.y - dy;
  // A refused step leaves m_nDragPos unchanged, so the next step is measured from the last divider
  // actually placed.
  if (minimum >= commentHeight || minimum >= listHeight) return;
  m_pListCtrl->SetSize(list.x, listHeight);
  m_pCommentCtrl->SetSize(0, listHeight, comment.x, commentHeight);
  // The comment pane's top was just set to listHeight, so the divider's y equals the new list
  // height.
  m_nDragPos = listHeight;
}

void CAdvPropCtrl::EndDrag() {
  m_bDragging = false;
  m_nDragPos = 0;
  SetCursor(wxNullCursor);
  // Capture is released only if this window still holds it.
  if (HasCapture()) ReleaseMouse();
}

void CAdvPropCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // Without a running drag there is nothing to end.
  if (m_bDragging) EndDrag();
}
