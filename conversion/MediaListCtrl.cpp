/*
 * Sets up the media list control: skin images for the row states and the expand buttons, a hidden
 * bitmap over the item area that also accepts dropped files, and row deletion that removes
 * children before their row. Dropped files go to the media list window's AddFiles.
 */
#include "conversion/MediaListCtrl.h"

#include <wx/imaglist.h>
#include <wx/image.h>

#include "conversion/MediaListWnd.h"
#include "foundation/SkinMgr.h"

bool CDndFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames) {
  return m_pOwner ? m_pOwner->AddFiles(filenames) : false;
}

wxBEGIN_EVENT_TABLE(CMediaListCtrl, mctl::wxTreeListCtrl)
  EVT_SIZE(CMediaListCtrl::OnSize)
wxEND_EVENT_TABLE()

CMediaListCtrl::CMediaListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator,
                               const wxString& name)
    : mctl::wxTreeListCtrl(parent, id, pos, size, style, validator, name) {
  LoadImages();
  // Kept over the item area by OnSize; SetDropOwner gives it a drop target.
  m_pDropBitmap = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
  m_pDropBitmap->Hide();
}

namespace {

// A skin image of exactly `size` (a missing or odd-sized one becomes transparent),
// so the image list never holds images of mixed sizes.
wxBitmap SkinImage(const wxString& name, const wxSize& size) {
  wxImage image;
  const wxString path = g_skinMgr.m_strSkinPath + name;
  if (wxFileExists(path)) image.LoadFile(path, wxBITMAP_TYPE_PNG);
  if (!image.IsOk()) {
    // A missing or unreadable file becomes a fully transparent image of the wanted size; the alpha
    // plane has one byte per pixel, hence width times height.
    image.Create(size.x, size.y);
    image.InitAlpha();
    memset(image.GetAlpha(), 0, size.x * size.y);
  } else if (image.GetSize() != size) {
    // A 20 x 20 skin image asked for at 16 x 16 is rescaled, so every list entry matches.
    image.Rescale(size.x, size.y);
  }
  return wxBitmap(image);
}

// Sets the state list's size from the first state image when it loads, else from `fallback`.
wxSize FirstImageSize(const wxString& name, const wxSize& fallback) {
  wxImage image;
  const wxString path = g_skinMgr.m_strSkinPath + name;
  if (wxFileExists(path) && image.LoadFile(path, wxBITMAP_TYPE_PNG)) return image.GetSize();
  return fallback;
}

}  // namespace

void CMediaListCtrl::LoadImages() {
  static const char* const kStates[] = {"/unchecked.png",     "/checked.png", "/unchecked_dis.png",
                                        "/checked_dis.png",   "/trimed.png",  "/trimed.png"};
  // A 20 x 20 unchecked.png makes all six state images 20 x 20.
  const wxSize stateSize = FirstImageSize(kStates[0], wxSize(16, 16));
  auto* states = new wxImageList(stateSize.x, stateSize.y, true);
  for (const char* name : kStates) states->Add(SkinImage(name, stateSize));
  AssignImageList(states);

  // Plus and minus each appear twice, giving four button images.
  static const char* const kButtons[] = {"/plus.png", "/plus.png", "/minus.png", "/minus.png"};
  auto* buttons = new wxImageList(9, 9, true);
  for (const char* name : kButtons) buttons->Add(SkinImage(name, wxSize(9, 9)));
  AssignButtonsImageList(buttons);
}

void CMediaListCtrl::DeleteItem(const wxTreeItemId& row) {
  if (!row.IsOk()) return;
  // Freeze holds repaints until Thaw, so the list paints once after all deletions.
  Freeze();
  wxTreeItemIdValue cookie;
  // The first child is fetched again after each Delete, because deleting it ends the old
  // iteration; the loop stops when the row has none left.
  for (wxTreeItemId child = GetFirstChild(row, cookie); child.IsOk();
       child = GetFirstChild(row, cookie))
    Delete(child);
  Delete(row);  // the row deletes its record
  Thaw();
}

void CMediaListCtrl::DeleteAllItems() {
  const wxTreeItemId root = GetRootItem();
  if (!root.IsOk()) return;
  wxTreeItemIdValue cookie;
  // Same pattern as DeleteItem: the first row is fetched again after each deletion until the root
  // has no children.
  for (wxTreeItemId row = GetFirstChild(root, cookie); row.IsOk(); row = GetFirstChild(root, cookie))
    DeleteItem(row);
}

void CMediaListCtrl::SetDropOwner(CMediaListWnd* owner) {
  // Each window gets its own CDndFile, since SetDropTarget takes ownership of the one it is given.
  GetMainWindow()->SetDropTarget(new CDndFile(owner));
  m_pDropBitmap->SetDropTarget(new CDndFile(owner));
}

void CMediaListCtrl::ClearItemData(const wxTreeItemId& row) {
  if (row.IsOk()) SetItemData(row, nullptr);
}

void CMediaListCtrl::OnSize(wxSizeEvent& event) {
  // The base class lays out first; then the hidden bitmap is moved and sized over the item window.
  mctl::wxTreeListCtrl::OnSize(event);
  if (m_pDropBitmap && GetMainWindow()) {
    m_pDropBitmap->Move(GetMainWindow()->GetPosition());
    m_pDropBitmap->SetSize(GetClientSize());
  }
  Refresh();
}
