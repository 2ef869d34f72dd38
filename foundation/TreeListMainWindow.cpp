/*
 * Implements the item window of the tree list: a scrolled window that holds the tree (m_tree),
 * answers the control's item calls, lays rows out and paints them. Changes that move rows set
 * m_dirty. The idle handler then runs CalculatePositions, repaints and resizes the scrollbars, and
 * until then RefreshLine and RefreshSubtree do nothing. Painting works from a flat list of shown
 * rows (m_rows) and their tops, rebuilt when the dirty counter's version changes. Only rows
 * meeting the update box are painted, and each row's x and y are written back for hit tests and
 * item rectangles. Label widths are measured lazily and cached per item; column geometry comes
 * from the header window.
 */
#include "foundation/TreeListMainWindow.h"

#include <wx/control.h>

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

#include "foundation/TreeListCtrl.h"
#include "foundation/TreeListHeaderWindow.h"
#include "foundation/TreeListItem.h"

namespace mctl {

namespace {
// This is the fill of the alternate row bands PaintStripes draws in Mac style.
const wxColour kStripeColour(237, 243, 254);
// Pixels of the band that each row's repaint test uses; far wider than any view.
const int kBandWidth = 10000;

// Only exact 255,255,255 counts as white. It picks the pen of row and column lines: the system
// 3D-light colour on white, white otherwise.
bool IsWhite(const wxColour& c) { return c.Red() == 255 && c.Green() == 255 && c.Blue() == 255; }
}  // namespace

wxBEGIN_EVENT_TABLE(wxTreeListMainWindow, wxScrolledWindow)
  EVT_PAINT(wxTreeListMainWindow::OnPaint)
  EVT_ERASE_BACKGROUND(wxTreeListMainWindow::OnEraseBackground)
  EVT_MOUSE_EVENTS(wxTreeListMainWindow::OnMouse)
  EVT_CHAR(wxTreeListMainWindow::OnChar)
  EVT_SET_FOCUS(wxTreeListMainWindow::OnSetFocusEvent)
  EVT_KILL_FOCUS(wxTreeListMainWindow::OnKillFocusEvent)
  EVT_IDLE(wxTreeListMainWindow::OnIdle)
  EVT_SCROLLWIN(wxTreeListMainWindow::OnScroll)
  EVT_MOUSE_CAPTURE_LOST(wxTreeListMainWindow::OnCaptureLost)
wxEND_EVENT_TABLE()

wxTreeListMainWindow::wxTreeListMainWindow(wxTreeListCtrl* parent, wxWindowID id,
                                           const wxPoint& pos, const wxSize& size, long style,
                                           const wxValidator& validator, const wxString& name)
    : wxScrolledWindow(parent, id, pos, size,
                       (style & ~(wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT)) | wxTR_NO_LINES |
                           wxHSCROLL | wxVSCROLL | wxWANTS_CHARS,
                       name),
      m_owner(parent),
      m_dottedPen(wxColour("grey"), 0, wxPENSTYLE_DOT),
      m_hilightBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), wxBRUSHSTYLE_SOLID),
      m_hilightUnfocusedBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW),
                              wxBRUSHSTYLE_SOLID),
      m_treeStyle(style),
      m_dragTimer(this),
      m_renameTimer(this),
      m_findTimer(this) {
  SetValidator(validator);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxScrolledWindow::SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
  // The hidden-root setting must be in the tree before the first AddRoot. SetFlag and AddRoot
  // apply it again.
  m_tree.SetRootHidden((m_treeStyle & wxTR_HIDE_ROOT) != 0);
  m_normalFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  // The bold font is derived from the normal one; SetFont rebuilds the pair.
  m_boldFont = m_normalFont.Bold();
  wxScrolledWindow::SetFont(m_normalFont);
  // The line height depends on both fonts, so it is computed after they are set.
  CalculateLineHeight();
}

wxTreeListMainWindow::~wxTreeListMainWindow() {
  // DeleteRoot reports each deleted item through DeleteNotify while m_owner is still usable.
  DeleteRoot();
  DeleteOwnedImageLists();
}

void wxTreeListMainWindow::DeleteOwnedImageLists() {
  // Only lists handed over through Assign* are deleted; lists passed to Set* stay the caller's.
  if (m_ownsImageListNormal) delete m_imageListNormal;
  if (m_ownsImageListState) delete m_imageListState;
  if (m_ownsImageListButtons) delete m_imageListButtons;
  m_imageListNormal = m_imageListState = m_imageListButtons = nullptr;
  m_ownsImageListNormal = m_ownsImageListState = m_ownsImageListButtons = false;
}

// ---------------------------------------------------------------------------- helpers

int wxTreeListMainWindow::ColumnCount() const { return m_header ? m_header->GetColumnCount() : 0; }

bool wxTreeListMainWindow::HasButtons() const {
  // Buttons count as present when a buttons image list is set, even without either button style
  // bit.
  return m_imageListButtons || (m_treeStyle & (wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS));
}

const wxString& wxTreeListMainWindow::TextOf(const wxTreeListItem* item, int column) const {
  // In owner-text mode the control supplies the text on every call, into one shared static string.
  // The returned reference holds only until the next TextOf call, so callers use it before calling
  // again.
  if (m_treeStyle & wxTR_OWNER_TEXT) {
    static wxString ownerText;
    ownerText = m_owner->OnGetItemText(item->GetData(), column);
    return ownerText;
  }
  return item->GetText(column);
}

void wxTreeListMainWindow::SendTreeEvent(wxTreeEvent& event) {
  event.SetEventObject(m_owner);
  m_owner->GetEventHandler()->ProcessEvent(event);
}

void wxTreeListMainWindow::DeleteNotify(wxTreeListItem* item) {
  wxTreeEvent event(wxEVT_TREE_DELETE_ITEM, m_owner->GetId());
  event.SetItem(wxTreeItemId(item));
  SendTreeEvent(event);
}

int wxTreeListMainWindow::GetLineHeight(const wxTreeListItem* item) const {
  // Under wxTR_HAS_VARIABLE_ROW_HEIGHT each row uses the height stored by CalculateSize or
  // SetItemHeight; otherwise every row uses m_lineHeight.
  if (GetWindowStyleFlag() & wxTR_HAS_VARIABLE_ROW_HEIGHT) return item->GetHeight();
  return m_lineHeight;
}

namespace {
void ForEachItem(wxTreeListItem* item, const std::function<void(wxTreeListItem*)>& fn) {
  // The walk is pre-order, so a parent is visited before its children.
  if (!item) return;
  fn(item);
  for (wxTreeListItem* child : item->GetChildren()) ForEachItem(child, fn);
}
}  // namespace

// ------------------------------------------------------------------- looks and measures

void wxTreeListMainWindow::SetIndent(unsigned int indent) {
  // The indent is at least 16. Note that PaintArea recomputes m_indent from the button width on
  // every paint of a tree with children.
  m_indent = static_cast<unsigned short>(std::max(16u, indent));
  m_dirty = true;
}

void wxTreeListMainWindow::SetLineSpacing(unsigned int spacing) {
  m_linespacing = static_cast<unsigned short>(spacing);
  m_dirty = true;
  // The spacing is part of m_lineHeight, so the line height is computed again here.
  CalculateLineHeight();
}

void wxTreeListMainWindow::SetFlag(long style) {
  m_treeStyle = style;
  m_tree.SetRootHidden((style & wxTR_HIDE_ROOT) != 0);
  m_dirty = true;
}

void wxTreeListMainWindow::SetWindowStyleFlag(long style) {
  wxScrolledWindow::SetWindowStyleFlag(style);
  m_dirty = true;
}

void wxTreeListMainWindow::SetMainColumn(int column) {
  // An index outside the header's columns is ignored, and the main column stays as it was.
  if (column >= 0 && column < ColumnCount()) m_mainColumn = column;
}

int wxTreeListMainWindow::LeafTextIndent() const {
  // As PaintItem places the text of a row without children and without an image.
  const int base = ((m_treeStyle & wxTR_NO_LINES) ? 0 : m_indent) + 2;
  if (m_treeStyle & wxTR_LEAF_FLUSH) return base + 2;
  if (HasButtons()) return base + m_btnWidth - m_btnWidth2 + 5;
  return base + 2 - static_cast<int>(m_indent) / 2;
}

void wxTreeListMainWindow::CalculateLineHeight() {
  wxClientDC dc(this);
  dc.SetFont(m_normalFont);
  // The base line height is the normal font's character height plus the spacing.
  m_lineHeight = dc.GetCharHeight() + m_linespacing;
  int w = 0;
  // The "Hg" heights cached here let CalculateSize set row heights without measuring text.
  dc.GetTextExtent("Hg", &w, &m_normalTextHeight);
  dc.SetFont(m_boldFont);
  dc.GetTextExtent("Hg", &w, &m_boldTextHeight);
  for (wxImageList* list : {m_imageListNormal, m_imageListButtons, m_imageListExtra}) {
    if (!list) continue;
    for (int i = 0; i < list->GetImageCount(); ++i) {
      int w = 0, h = 0;
      list->GetSize(i, w, h);
      // Any image taller than the current line height raises it to that image's height plus the
      // spacing.
      if (h > m_lineHeight) m_lineHeight = h + m_linespacing;
    }
  }
  // Small lines get 2 pixels of padding, tall ones 10 percent. Example: 15 becomes 17, and 40
  // becomes 44.
  if (m_lineHeight < 30)
    m_lineHeight += 2;
  else
    m_lineHeight += m_lineHeight / 10;
}

void wxTreeListMainWindow::MeasureButtonsAndImages() {
  // Only the first image of each list sets the size used for every button or image. Drawn buttons
  // are 9 by 9.
  if (m_imageListButtons && m_imageListButtons->GetImageCount() > 0) {
    m_imageListButtons->GetSize(0, m_btnWidth, m_btnHeight);
  } else if (HasButtons()) {
    m_btnWidth = m_btnHeight = 9;
  } else {
    m_btnWidth = m_btnHeight = 0;
  }
  // The half sizes centre buttons and images on a row's x and middle.
  m_btnWidth2 = m_btnWidth / 2;
  m_btnHeight2 = m_btnHeight / 2;
  if (m_imageListNormal && m_imageListNormal->GetImageCount() > 0) {
    m_imageListNormal->GetSize(0, m_imgWidth, m_imgHeight);
  } else {
    m_imgWidth = m_imgHeight = 0;
  }
  m_imgWidth2 = m_imgWidth / 2;
  m_imgHeight2 = m_imgHeight / 2;
}

// ------------------------------------------------------------------------- image lists

namespace {
void ReplaceList(wxImageList*& slot, bool& owns, wxImageList* list, bool takeOwnership) {
  // The old list is deleted only when owned and not the list being set again. Set* then marks the
  // new list unowned, and Assign* sets ownership afterwards.
  if (owns && slot != list) delete slot;
  slot = list;
  owns = takeOwnership;
}
}  // namespace

void wxTreeListMainWindow::SetImageList(wxImageList* list) {
  ReplaceList(m_imageListNormal, m_ownsImageListNormal, list, false);
  // Label widths include the image width, so every item is measured again.
  ForEachItem(m_tree.GetRoot(), [](wxTreeListItem* i) { i->SetMeasured(false); });
  CalculateLineHeight();
  m_dirty = true;
}

void wxTreeListMainWindow::SetStateImageList(wxImageList* list) {
  ReplaceList(m_imageListState, m_ownsImageListState, list, false);
}

void wxTreeListMainWindow::SetButtonsImageList(wxImageList* list) {
  ReplaceList(m_imageListButtons, m_ownsImageListButtons, list, false);
  CalculateLineHeight();
  m_dirty = true;
}

void wxTreeListMainWindow::AssignImageList(wxImageList* list) {
  SetImageList(list);
  m_ownsImageListNormal = true;
}

void wxTreeListMainWindow::AssignStateImageList(wxImageList* list) {
  SetStateImageList(list);
  m_ownsImageListState = true;
}

void wxTreeListMainWindow::AssignButtonsImageList(wxImageList* list) {
  SetButtonsImageList(list);
  m_ownsImageListButtons = true;
}

// ------------------------------------------------------------------------------ items

wxString wxTreeListMainWindow::GetItemText(const wxTreeItemId& id, int column) const {
  if (!id.IsOk()) return wxString();
  return TextOf(Item(id), column);
}

void wxTreeListMainWindow::SetItemText(const wxTreeItemId& id, int column,
                                       const wxString& text) {
  if (!id.IsOk()) return;
  wxTreeListItem* item = Item(id);
  // SetText refuses columns outside the header's count, and then nothing is refreshed.
  if (!item->SetText(column, text, ColumnCount())) return;
  if (column == m_mainColumn) {
    item->SetMeasured(false);
    // While dirty, the idle pass sizes all rows; otherwise this row's height is updated at once.
    if (!m_dirty) CalculateSize(item);
  }
  RefreshLine(item);
}

int wxTreeListMainWindow::GetItemImage(const wxTreeItemId& id, int column,
                                       wxTreeItemIcon which) const {
  if (!id.IsOk()) return -1;
  // The main column reads the state-indexed images; other columns use the per-column array, where
  // the state is ignored.
  if (column == m_mainColumn) return Item(id)->GetImage(which);
  if (column < 0 || column >= ColumnCount()) return -1;
  return Item(id)->GetColumnImage(column);
}

void wxTreeListMainWindow::SetItemImage(const wxTreeItemId& id, int column, int image,
                                        wxTreeItemIcon which) {
  if (!id.IsOk()) return;
  wxTreeListItem* item = Item(id);
  if (column == m_mainColumn) {
    item->SetImage(image, which);
  } else {
    if (column < 0 || column >= ColumnCount()) return;
    item->SetColumnImage(column, image, ColumnCount());
  }
  item->SetMeasured(false);
  if (!m_dirty) CalculateSize(item);
  RefreshLine(item);
}

wxTreeItemData* wxTreeListMainWindow::GetItemData(const wxTreeItemId& id) const {
  return id.IsOk() ? Item(id)->GetData() : nullptr;
}

void wxTreeListMainWindow::SetItemData(const wxTreeItemId& id, wxTreeItemData* data) {
  if (id.IsOk()) Item(id)->SetData(data);
}

void wxTreeListMainWindow::SetItemHasChildren(const wxTreeItemId& id, bool has) {
  if (!id.IsOk()) return;
  Item(id)->SetHasPlus(has);
  RefreshLine(Item(id));
}

void wxTreeListMainWindow::SetItemBold(const wxTreeItemId& id, bool bold) {
  if (!id.IsOk()) return;
  wxTreeListItem* item = Item(id);
  // An unchanged bold state costs no remeasure and no repaint.
  if (item->IsBold() == bold) return;
  item->SetBold(bold);
  item->SetMeasured(false);
  RefreshLine(item);
}

bool wxTreeListMainWindow::IsBold(const wxTreeItemId& id) const {
  return id.IsOk() && Item(id)->IsBold();
}

void wxTreeListMainWindow::SetItemTextColour(const wxTreeItemId& id, const wxColour& colour) {
  if (!id.IsOk()) return;
  Item(id)->Attr().SetTextColour(colour);
  RefreshLine(Item(id));
}

void wxTreeListMainWindow::SetItemBackgroundColour(const wxTreeItemId& id,
                                                   const wxColour& colour) {
  if (!id.IsOk()) return;
  Item(id)->Attr().SetBackgroundColour(colour);
  RefreshLine(Item(id));
}

void wxTreeListMainWindow::SetItemFont(const wxTreeItemId& id, const wxFont& font) {
  if (!id.IsOk()) return;
  Item(id)->Attr().SetFont(font);
  Item(id)->SetMeasured(false);
  RefreshLine(Item(id));
}

wxColour wxTreeListMainWindow::GetItemTextColour(const wxTreeItemId& id) const {
  if (!id.IsOk() || !Item(id)->GetAttributes()) return wxNullColour;
  return Item(id)->GetAttributes()->GetTextColour();
}

wxColour wxTreeListMainWindow::GetItemBackgroundColour(const wxTreeItemId& id) const {
  if (!id.IsOk() || !Item(id)->GetAttributes()) return wxNullColour;
  return Item(id)->GetAttributes()->GetBackgroundColour();
}

wxFont wxTreeListMainWindow::GetItemFont(const wxTreeItemId& id) const {
  if (!id.IsOk() || !Item(id)->GetAttributes()) return wxNullFont;
  return Item(id)->GetAttributes()->GetFont();
}

void wxTreeListMainWindow::SetItemHeight(const wxTreeItemId& id, int height) {
  if (!id.IsOk()) return;
  Item(id)->SetHeight(height);
  m_dirty = true;
}

int wxTreeListMainWindow::GetItemHeight(const wxTreeItemId& id) const {
  return id.IsOk() ? Item(id)->GetHeight() : -1;
}

void wxTreeListMainWindow::SetImageFlag(const wxTreeItemId& id, int flag) {
  // Any flag other than -1 stores marker 4. PaintItem then draws image 4 of the normal list at the
  // row's left edge.
  if (id.IsOk()) Item(id)->SetMarker(flag == -1 ? -1 : 4);
}

void wxTreeListMainWindow::TagTopRoot(const wxTreeItemId& id) {
  // PaintItem leaves out the main-column image of an item marked this way.
  if (id.IsOk()) Item(id)->SetNoImage();
}

bool wxTreeListMainWindow::IsExpanded(const wxTreeItemId& id) const {
  return id.IsOk() && Item(id)->IsExpanded();
}

bool wxTreeListMainWindow::IsSelected(const wxTreeItemId& id) const {
  return id.IsOk() && Item(id)->IsSelected();
}

bool wxTreeListMainWindow::HasChildren(const wxTreeItemId& id) const {
  return id.IsOk() && Item(id)->HasChildren();
}

size_t wxTreeListMainWindow::GetChildrenCount(const wxTreeItemId& id, bool recursively) const {
  return id.IsOk() ? Item(id)->GetChildrenCount(recursively) : 0;
}

bool wxTreeListMainWindow::IsVisible(const wxTreeItemId& id, bool fullRow) const {
  if (!id.IsOk()) return false;
  const wxTreeListItem* item = Item(id);
  // Every ancestor must be expanded, except a hidden root, which is never shown itself.
  for (const wxTreeListItem* p = item->GetParent(); p; p = p->GetParent())
    if (!p->IsExpanded() && !m_tree.IsHiddenRoot(p)) return false;
  int cw = 0, ch = 0;
  GetClientSize(&cw, &ch);
  int x = 0, y = 0;
  CalcScrolledPosition(item->GetX(), item->GetY(), &x, &y);
  // Example: a row at scrolled y -20 that is 18 high ends at -2, above the client area, so it is
  // not visible.
  if (y + GetLineHeight(item) < 0 || y > ch) return false;
  EnsureWidth(const_cast<wxTreeListItem*>(item));
  // Unless fullRow is set, the label's own horizontal span must also meet the client area, and an
  // unmeasured label is measured first.
  if (!fullRow && (item->GetWidth() <= 0 || x + item->GetWidth() < 0 || x > cw)) return false;
  return true;
}

// ------------------------------------------------------------------------- navigation

wxTreeItemId wxTreeListMainWindow::GetRootItem() const { return wxTreeItemId(m_tree.GetRoot()); }

wxTreeItemId wxTreeListMainWindow::GetSelection() const { return wxTreeItemId(m_tree.selected); }

size_t wxTreeListMainWindow::GetSelections(wxArrayTreeItemIds& ids) const {
  ids.Empty();
  std::vector<wxTreeListItem*> items;
  m_tree.GetSelections(items);
  for (wxTreeListItem* item : items) ids.Add(wxTreeItemId(item));
  return ids.GetCount();
}

wxTreeItemId wxTreeListMainWindow::GetItemParent(const wxTreeItemId& id) const {
  return id.IsOk() ? wxTreeItemId(Item(id)->GetParent()) : wxTreeItemId();
}

namespace {
// The cookie of the child walks holds a child index.
long CookieIndex(wxTreeItemIdValue cookie) {
  // Child walks keep the current child index in the cookie; GetFirstChild stores null, meaning
  // index 0.
  return static_cast<long>(reinterpret_cast<intptr_t>(cookie));
}
wxTreeItemIdValue IndexCookie(long index) {
  return reinterpret_cast<wxTreeItemIdValue>(static_cast<intptr_t>(index));
}
}  // namespace

wxTreeItemId wxTreeListMainWindow::GetFirstChild(const wxTreeItemId& id,
                                                 wxTreeItemIdValue& cookie) const {
  cookie = nullptr;
  if (!id.IsOk() || Item(id)->GetChildren().empty()) return wxTreeItemId();
  return wxTreeItemId(Item(id)->GetChildren()[0]);
}

wxTreeItemId wxTreeListMainWindow::GetNextChild(const wxTreeItemId& id,
                                                wxTreeItemIdValue& cookie) const {
  if (!id.IsOk()) return wxTreeItemId();
  const auto& children = Item(id)->GetChildren();
  const long index = CookieIndex(cookie) + 1;
  // Past the last child the cookie is left unchanged and an invalid id is returned.
  if (index >= static_cast<long>(children.size())) return wxTreeItemId();
  cookie = IndexCookie(index);
  return wxTreeItemId(children[index]);
}

wxTreeItemId wxTreeListMainWindow::GetPrevChild(const wxTreeItemId& id,
                                                wxTreeItemIdValue& cookie) const {
  if (!id.IsOk()) return wxTreeItemId();
  const auto& children = Item(id)->GetChildren();
  const long index = CookieIndex(cookie) - 1;
  if (index < 0 || index >= static_cast<long>(children.size())) return wxTreeItemId();
  cookie = IndexCookie(index);
  return wxTreeItemId(children[index]);
}

wxTreeItemId wxTreeListMainWindow::GetLastChild(const wxTreeItemId& id,
                                                wxTreeItemIdValue& cookie) const {
  cookie = nullptr;
  if (!id.IsOk()) return wxTreeItemId();
  const auto& children = Item(id)->GetChildren();
  cookie = IndexCookie(static_cast<long>(children.size()));
  return wxTreeItemId(children.Last());
}

wxTreeItemId wxTreeListMainWindow::GetNextSibling(const wxTreeItemId& id) const {
  return wxTreeItemId(TreeListTree::GetNextSibling(Item(id)));
}

wxTreeItemId wxTreeListMainWindow::GetPrevSibling(const wxTreeItemId& id) const {
  return wxTreeItemId(TreeListTree::GetPrevSibling(Item(id)));
}

wxTreeItemId wxTreeListMainWindow::GetNext(const wxTreeItemId& id) const {
  return wxTreeItemId(TreeListTree::GetNext(Item(id)));
}

wxTreeItemId wxTreeListMainWindow::GetPrev(const wxTreeItemId& id) const {
  return wxTreeItemId(m_tree.GetPrev(Item(id)));
}

wxTreeItemId wxTreeListMainWindow::GetFirstExpandedItem() const {
  return GetNextExpanded(GetRootItem());
}

wxTreeItemId wxTreeListMainWindow::GetNextExpanded(const wxTreeItemId& id) const {
  return wxTreeItemId(m_tree.GetNextExpanded(Item(id)));
}

wxTreeItemId wxTreeListMainWindow::GetPrevExpanded(const wxTreeItemId& id) const {
  return wxTreeItemId(m_tree.GetPrevExpanded(Item(id)));
}

wxTreeListItem* wxTreeListMainWindow::NextVisible(wxTreeListItem* item, bool fullRow) const {
  // The walk follows the tree's expanded order and returns the first item IsVisible accepts.
  for (item = m_tree.GetNextExpanded(item); item; item = m_tree.GetNextExpanded(item))
    if (IsVisible(wxTreeItemId(item), fullRow)) return item;
  return nullptr;
}

wxTreeItemId wxTreeListMainWindow::GetFirstVisibleItem(bool fullRow) const {
  return GetNextVisible(GetRootItem(), fullRow);
}

wxTreeItemId wxTreeListMainWindow::GetNextVisible(const wxTreeItemId& id, bool fullRow) const {
  return wxTreeItemId(NextVisible(Item(id), fullRow));
}

wxTreeItemId wxTreeListMainWindow::GetPrevVisible(const wxTreeItemId& id, bool fullRow) const {
  for (wxTreeListItem* item = m_tree.GetPrevExpanded(Item(id)); item;
       item = m_tree.GetPrevExpanded(item))
    if (IsVisible(wxTreeItemId(item), fullRow)) return wxTreeItemId(item);
  return wxTreeItemId();
}

// -------------------------------------------------------------------------- structure

wxTreeItemId wxTreeListMainWindow::AddRoot(const wxString& text, int image, int selImage,
                                           wxTreeItemData* data) {
  // The hidden-root setting is applied again from the current style before the root is made.
  m_tree.SetRootHidden((m_treeStyle & wxTR_HIDE_ROOT) != 0);
  wxTreeListItem* root =
      m_tree.AddRoot(this, ColumnCount(), m_mainColumn, text, image, selImage, data);
  if (root) m_dirty = true;
  return wxTreeItemId(root);
}

wxTreeItemId wxTreeListMainWindow::InsertItem(const wxTreeItemId& parent, size_t index,
                                              const wxString& text, int image, int selImage,
                                              wxTreeItemData* data) {
  if (!parent.IsOk()) return wxTreeItemId();
  wxTreeListItem* item = m_tree.InsertItem(Item(parent), index, ColumnCount(), m_mainColumn,
                                           text, image, selImage, data);
  m_dirty = true;
  return wxTreeItemId(item);
}

wxTreeItemId wxTreeListMainWindow::InsertItem(const wxTreeItemId& parent,
                                              const wxTreeItemId& after, const wxString& text,
                                              int image, int selImage, wxTreeItemData* data) {
  if (!parent.IsOk()) return wxTreeItemId();
  // Index gives -1 when `after` is not a child, so index + 1 is 0 and the new item goes first.
  const int index = Item(parent)->GetChildren().Index(Item(after));
  return InsertItem(parent, static_cast<size_t>(index + 1), text, image, selImage, data);
}

void wxTreeListMainWindow::Delete(const wxTreeItemId& id) {
  // The root is never removed here; only DeleteRoot removes it.
  if (!id.IsOk() || Item(id) == m_tree.GetRoot()) return;
  m_dirty = true;
  m_tree.Delete(Item(id), [this](wxTreeListItem* item) { DeleteNotify(item); });
}

void wxTreeListMainWindow::DeleteChildren(const wxTreeItemId& id) {
  if (!id.IsOk()) return;
  m_dirty = true;
  m_tree.DeleteChildren(Item(id), [this](wxTreeListItem* item) { DeleteNotify(item); });
}

void wxTreeListMainWindow::DeleteRoot() {
  if (!m_tree.GetRoot()) return;
  m_dirty = true;
  m_tree.DeleteRoot([this](wxTreeListItem* item) { DeleteNotify(item); });
}

int wxTreeListMainWindow::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) {
  return m_owner->OnCompareItems(a, b);
}

void wxTreeListMainWindow::SortChildren(const wxTreeItemId& id) {
  // The static flag turns away a nested sort, for example one started from OnCompareItems, across
  // all instances.
  static bool s_sorting = false;  // one sort at a time, process-wide
  if (!id.IsOk() || s_sorting) return;
  auto& children = Item(id)->GetChildren();
  if (children.size() > 1) {
    s_sorting = true;
    // A stable sort keeps items that compare equal in their current order.
    std::stable_sort(children.begin(), children.end(),
                     [this](wxTreeListItem* a, wxTreeListItem* b) {
                       return OnCompareItems(wxTreeItemId(a), wxTreeItemId(b)) < 0;
                     });
    // The index hints are rewritten to match the new order.
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetIndexHint(static_cast<int>(i));
    s_sorting = false;
  }
  m_dirty = true;
}

// ------------------------------------------------------------- drag target, check marks

void wxTreeListMainWindow::SetDragItem(const wxTreeItemId& id) {
  wxTreeListItem* old = m_tree.drag;
  m_tree.drag = Item(id);
  // Both the old and the new drag rows are repainted so the highlight moves.
  if (old) RefreshLine(old);
  if (m_tree.drag) RefreshLine(m_tree.drag);
}

void wxTreeListMainWindow::SetCheck(const wxTreeItemId& id, bool checked) {
  if (!id.IsOk()) return;
  Item(id)->SetCheck(checked ? 1 : 0);
  // The check state also sets normal image 0 or 1, so images 0 and 1 of the list show the box.
  Item(id)->SetImage(checked ? 1 : 0, wxTreeItemIcon_Normal);
}

bool wxTreeListMainWindow::IsChecked(const wxTreeItemId& id) const {
  return id.IsOk() && Item(id)->GetCheck() != 0;
}

void wxTreeListMainWindow::CheckAll() {
  // The walk starts at the root's successor in GetNext order and checks each item it reaches.
  for (wxTreeListItem* i = TreeListTree::GetNext(m_tree.GetRoot()); i; i = TreeListTree::GetNext(i))
    SetCheck(wxTreeItemId(i), true);
}

void wxTreeListMainWindow::UnCheckAll() {
  for (wxTreeListItem* i = TreeListTree::GetNext(m_tree.GetRoot()); i; i = TreeListTree::GetNext(i))
    SetCheck(wxTreeItemId(i), false);
}

void wxTreeListMainWindow::OnRenameAccept() {
  wxTreeEvent event(wxEVT_TREE_END_LABEL_EDIT, m_owner->GetId());
  event.SetItem(wxTreeItemId(m_tree.edit));
  // The edited item comes from m_tree.edit and the new label from m_editText.
  event.SetLabel(m_editText);
  SendTreeEvent(event);
}

// ---------------------------------------------------------------------------- layout

const wxFont& wxTreeListMainWindow::ItemFont(const wxTreeListItem* item) const {
  const wxItemAttr* attr = item->GetAttributes();
  // A font set in the attributes takes precedence over the bold flag.
  if (attr && attr->HasFont()) return attr->GetFont();
  return item->IsBold() ? m_boldFont : m_normalFont;
}

// The height of a label depends on its font only (0 for an empty text), so the layout
// pass needs no text measuring; the width is measured when a row is first painted or
// hit (EnsureWidth).
void wxTreeListMainWindow::CalculateSize(wxTreeListItem* item) {
  int th = 0;
  // An empty main text adds no height, so the row takes the image height alone.
  if (!TextOf(item, m_mainColumn).empty()) {
    const wxItemAttr* attr = item->GetAttributes();
    if (attr && attr->HasFont()) {
      int w = 0;
      GetTextExtent("Hg", &w, &th, nullptr, nullptr, &attr->GetFont());
    } else {
      th = item->IsBold() ? m_boldTextHeight : m_normalTextHeight;
    }
  }
  const int h = std::max(m_imgHeight, th);
  const int before = item->GetHeight();
  // The padding matches CalculateLineHeight. Example: text 15 with image 16 gives 18; h 40 gives
  // 44.
  item->SetHeight(h <= 29 ? h + 2 : h + h / 10);
  // A height change makes the cached row tops stale for the next paint.
  if (item->GetHeight() != before) m_rowTopsStale = true;
  // m_lineHeight only grows here, to the tallest row seen.
  if (item->GetHeight() > m_lineHeight) m_lineHeight = item->GetHeight();
}

void wxTreeListMainWindow::EnsureWidth(wxTreeListItem* item) const {
  if (item->IsMeasured()) return;
  int tw = 0, th = 0;
  GetTextExtent(TextOf(item, m_mainColumn), &tw, &th, nullptr, nullptr, &ItemFont(item));
  // The cached width is the image width plus the text width plus 2. PaintItem writes the same
  // value.
  item->SetWidth(m_imgWidth + tw + 2);
  item->SetMeasured(true);
}

int wxTreeListMainWindow::ColumnStart() const {
  int x = 0;
  // The main column starts after all shown columns to its left.
  for (int i = 0; i < m_mainColumn && i < ColumnCount(); ++i)
    if (m_header->IsColumnShown(i)) x += m_header->GetColumnWidth(i);
  return x;
}

int wxTreeListMainWindow::RowX(int level, int x_colstart) const {
  // Example: no lines at root, 9-pixel buttons, indent 16, level 2, shown root, column start 0
  // gives 2 + 5 + 32 = 39.
  int x = x_colstart + ((m_treeStyle & wxTR_LINES_AT_ROOT) ? 7 : 2);
  x += HasButtons() ? m_btnWidth - m_btnWidth2 : m_indent - m_indent / 2;
  const bool hideRoot = (m_treeStyle & wxTR_HIDE_ROOT) != 0;
  // With a hidden root every level moves up one, so top-level items sit where level 0 would.
  return x + m_indent * (hideRoot ? level - 1 : level);
}

int wxTreeListMainWindow::LevelOf(const wxTreeListItem* item) {
  int level = 0;
  for (const wxTreeListItem* p = item->GetParent(); p; p = p->GetParent()) ++level;
  return level;
}

void wxTreeListMainWindow::CalculateLevel(wxTreeListItem* item, int level, int& y,
                                          int x_colstart) {
  const bool hideRoot = (m_treeStyle & wxTR_HIDE_ROOT) != 0;
  // A hidden root gets no row and no y; its children are laid out as level 1.
  if (hideRoot && level == 0) {
    for (wxTreeListItem* child : item->GetChildren()) CalculateLevel(child, 1, y, x_colstart);
    return;
  }
  CalculateSize(item);
  item->SetX(RowX(level, x_colstart));
  item->SetY(y);
  AddRow(item);
  y += GetLineHeight(item);
  // A collapsed item adds only its own row; its subtree is left out.
  if (!item->IsExpanded()) return;
  for (wxTreeListItem* child : item->GetChildren())
    CalculateLevel(child, level + 1, y, x_colstart);
}

void wxTreeListMainWindow::CalculatePositions() {
  m_rows.clear();
  // The rows are stamped with the dirty counter's current version, which RowsValid compares
  // against later.
  m_rowsVersion = m_dirty.Version();
  m_rowTopsStale = true;
  if (!m_tree.GetRoot()) return;
  MeasureButtonsAndImages();
  // The first row starts 2 pixels down.
  int y = 2;
  CalculateLevel(m_tree.GetRoot(), 0, y, ColumnStart());
}

void wxTreeListMainWindow::CollectRows(wxTreeListItem* item, int level) {
  // CollectRows yields the same rows in the same order as CalculateLevel, without sizing items.
  const bool hidden = level == 0 && (m_treeStyle & wxTR_HIDE_ROOT);
  if (!hidden) AddRow(item);
  if (!hidden && !item->IsExpanded()) return;
  for (wxTreeListItem* child : item->GetChildren()) CollectRows(child, level + 1);
}

void wxTreeListMainWindow::BuildRows() {
  m_rows.clear();
  m_rowsVersion = m_dirty.Version();
  m_rowTopsStale = true;
  if (m_tree.GetRoot()) CollectRows(m_tree.GetRoot(), 0);
}

void wxTreeListMainWindow::UpdateRowTops() {
  m_rowTops.clear();
  // With fixed row heights no tops are stored, and RowTop computes k times m_lineHeight.
  if (GetWindowStyleFlag() & wxTR_HAS_VARIABLE_ROW_HEIGHT) {
    m_rowTops.reserve(m_rows.size());
    int y = 0;
    for (wxTreeListItem* row : m_rows) {
      m_rowTops.push_back(y);
      y += GetLineHeight(row);
    }
  }
  m_rowTopsStale = false;
  // ~0u can never equal a real version, so the next StorePositions rewrites every row.
  m_storedGeometry.rowsVersion = ~0u;  // the positions follow the new tops
}

int wxTreeListMainWindow::RowTop(size_t k) const {
  // Example: line height 20 gives row 3 a top of 60.
  return m_rowTops.empty() ? static_cast<int>(k) * m_lineHeight : m_rowTops[k];
}

size_t wxTreeListMainWindow::FirstRowAt(int y) const {
  if (m_rows.empty() || y <= 0) return 0;
  // Example: fixed height 20 with y 45 starts the walk at row 2.
  if (m_rowTops.empty()) return m_lineHeight > 0 ? static_cast<size_t>(y / m_lineHeight) : 0;
  // The last row that starts at or above y; the one before it ends at or above y.
  const auto it = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), y);
  return it == m_rowTops.begin() ? 0 : static_cast<size_t>(it - m_rowTops.begin()) - 1;
}

void wxTreeListMainWindow::StorePositions(int x_colstart) {
  RowGeometry geometry;
  geometry.rowsVersion = m_rowsVersion;
  geometry.lineHeight = m_lineHeight;
  geometry.x_colstart = x_colstart;
  geometry.indent = m_indent;
  geometry.btnWidth = m_btnWidth;
  geometry.style = m_treeStyle;
  // When nothing that moves rows has changed, the pass over every row is skipped.
  if (geometry == m_storedGeometry) return;
  for (size_t k = 0; k < m_rows.size(); ++k) {
    // LevelOf walks the parents of each row to find its depth.
    m_rows[k]->SetX(RowX(LevelOf(m_rows[k]), x_colstart));
    m_rows[k]->SetY(RowTop(k));
  }
  m_storedGeometry = geometry;
}

void wxTreeListMainWindow::OnIdle(wxIdleEvent& event) {
  event.Skip();
  // The idle pass does work only once per batch of changes.
  if (!m_dirty) return;
  // The flag is cleared before the layout runs.
  m_dirty = false;
  CalculatePositions();
  Refresh();
  AdjustMyScrollbars();
}

int wxTreeListMainWindow::TreeExtent() const {
  wxTreeListItem* root = m_tree.GetRoot();
  if (!root) return 0;
  // The root's own bottom is the floor, even when it is hidden or has no rows.
  int yMax = root->GetY() + GetLineHeight(root);
  // The rows lie one below the other, so the last shown row reaches lowest.
  if (RowsValid() && !m_rows.empty())
    return std::max(yMax, m_rows.back()->GetY() + GetLineHeight(m_rows.back()));
  // Without current rows, every expanded item is checked for the lowest bottom.
  for (wxTreeListItem* i = m_tree.GetNextExpanded(root); i; i = m_tree.GetNextExpanded(i))
    yMax = std::max(yMax, i->GetY() + GetLineHeight(i));
  return yMax;
}

void wxTreeListMainWindow::AdjustMyScrollbars() {
  if (!m_tree.GetRoot()) {
    SetScrollbars(0, 0, 0, 0);
    return;
  }
  int ux = 0, uy = 0;
  GetScrollPixelsPerUnit(&ux, &uy);
  // Zero units means the scrollbars are not yet set, so a character width and a line height are
  // used.
  if (ux == 0) ux = GetCharWidth();
  if (uy == 0) uy = m_lineHeight;
  // One extra unit and 2 pixels leave room below the last row.
  const int height = TreeExtent() + uy + 2;
  const int width = (m_header ? m_header->GetWidth() : 0) + 2;
  int xPos = 0, yPos = 0;
  GetViewStart(&xPos, &yPos);
  int cw = 0, ch = 0;
  GetClientSize(&cw, &ch);
  // When all columns fit, the horizontal position returns to 0.
  if (width < cw) xPos = 0;
  // Example: width 602 at 8 pixels per unit gives a range of 75 units.
  SetScrollbars(ux, uy, width / ux, height / uy, xPos, yPos, true);
}

void wxTreeListMainWindow::ScrollTo(const wxTreeItemId& id) {
  if (!id.IsOk()) return;
  // Pending layout runs first so the item's y is current.
  if (m_dirty) CalculatePositions();
  wxTreeListItem* item = Item(id);
  int ux = 0, uy = 0;
  GetScrollPixelsPerUnit(&ux, &uy);
  int xPos = 0, yPos = 0;
  GetViewStart(&xPos, &yPos);
  const int startY = yPos * uy;
  int cw = 0, ch = 0;
  GetClientSize(&cw, &ch);
  const int h = GetLineHeight(item);
  int newY;
  // Example: uy 20, view start 5 (startY 100), client height 200, item y 320 and h 20. 340 > 300,
  // so newY = (320 + 20 + 2 + 20 - 200) / 20 = 8.
  if (item->GetY() < startY + 3)
    newY = uy ? item->GetY() / uy : 0;
  else if (item->GetY() + h > startY + ch)
    newY = uy ? (item->GetY() + uy + 2 + h - ch) / uy : 0;
  else
    return;
  const int width = (m_header ? m_header->GetWidth() : 0);
  SetScrollbars(ux, uy, ux ? width / ux : 0, uy ? (TreeExtent() + uy + 2) / uy : 0, xPos,
                std::max(0, newY));
}

void wxTreeListMainWindow::EnsureVisible(const wxTreeItemId& id) {
  if (!id.IsOk()) return;
  // Each Expand may run event handlers of the control. The watch is checked after each one, and
  // scrolling and the repaint happen only while it still holds the item.
  TreeListTree::ItemWatch watch(m_tree, Item(id));
  for (wxTreeListItem* p = Item(id)->GetParent(); p && watch; p = p->GetParent())
    Expand(wxTreeItemId(p));
  if (!watch) return;
  ScrollTo(id);
  RefreshLine(watch.get());
}

// --------------------------------------------------------------------------- geometry

bool wxTreeListMainWindow::GetBoundingRect(const wxTreeItemId& id, wxRect& rect,
                                           bool textOnly) const {
  if (!id.IsOk()) return false;
  wxTreeListItem* item = Item(id);
  EnsureWidth(item);
  int x = 0, y = 0;
  CalcScrolledPosition(item->GetX(), item->GetY(), &x, &y);
  // The rectangle uses the label's measured width and the fixed line height.
  rect = wxRect(x, y, item->GetWidth(), m_lineHeight);
  return true;
}

wxRect wxTreeListMainWindow::GetItemRect(const wxTreeItemId& id, int column) {
  if (!id.IsOk() || column < 0 || column >= ColumnCount()) return wxRect(0, 0, 0, 0);
  if (m_dirty) CalculatePositions();
  wxTreeListItem* item = Item(id);
  int x, w;
  if (column == m_mainColumn) {
    EnsureWidth(item);
    // The text x is the one PaintItem last stored, less 2 pixels.
    x = item->GetTextX() - 2;
    // The width is clamped so the rectangle ends at the header's total width.
    w = std::min(item->GetWidth(), m_header->GetWidth() - x);
  } else {
    x = 0;
    // Other columns start after every earlier column, hidden ones included.
    for (int i = 0; i < column; ++i) x += m_header->GetColumnWidth(i);
    w = m_header->GetColumnWidth(column);
  }
  int sx = 0, sy = 0;
  CalcScrolledPosition(x, item->GetY() + 1, &sx, &sy);
  return wxRect(sx, sy, w, item->GetHeight());
}

int wxTreeListMainWindow::GetItemWidth(int column, wxTreeListItem* item) {
  if (!item) return 0;
  int w = 0, h = 0;
  GetTextExtent(TextOf(item, column), &w, &h, nullptr, nullptr, &ItemFont(item));
  // Other columns measure their text plus 8 pixels.
  if (column != m_mainColumn) return w + 8;
  // Example: text 60, no lines at root (+10), 9-pixel buttons (+14), an image 16 wide and two
  // shown ancestors at indent 16 gives 132.
  w += (m_treeStyle & wxTR_LINES_AT_ROOT) ? 15 : 10;
  if (HasButtons()) w += m_btnWidth + 5;
  if (item->GetCurrentImage() != -1) w += m_imgWidth;
  int ancestors = 0;
  for (wxTreeListItem* p = item->GetParent(); p; p = p->GetParent())
    if (!m_tree.IsHiddenRoot(p)) ++ancestors;
  return w + m_indent * ancestors;
}

int wxTreeListMainWindow::GetBestColumnWidth(int column, wxTreeItemId parent) {
  int maxWidth = 0, ch = 0;
  GetClientSize(&maxWidth, &ch);
  wxTreeListItem* item = parent.IsOk() ? Item(parent) : m_tree.GetRoot();
  if (!item) return 0;
  int width = 0;
  // A hidden root adds no width; only its children count.
  if (!m_tree.IsHiddenRoot(item)) width = std::max(0, GetItemWidth(column, item));
  // Once the client width is reached the walk stops, returning that width as the cap.
  if (width > maxWidth) return maxWidth;
  for (wxTreeListItem* child : item->GetChildren()) {
    width = std::max(width, GetItemWidth(column, child));
    // The walk descends only into expanded children, because collapsed ones show no rows.
    if (child->IsExpanded())
      width = std::max(width, GetBestColumnWidth(column, wxTreeItemId(child)));
    if (width > maxWidth) return maxWidth;
  }
  return width;
}

// ------------------------------------------------------------------------- repainting

void wxTreeListMainWindow::RefreshLine(wxTreeListItem* item) {
  // While dirty, the coming idle pass repaints everything, so no partial repaint is made.
  if (m_dirty || !item) return;
  int x = 0, y = 0;
  CalcScrolledPosition(0, item->GetY(), &x, &y);
  int vw = 0, vh = 0;
  GetVirtualSize(&vw, &vh);
  // The repainted band is one row high and spans the full virtual width.
  RefreshRect(wxRect(x, y, vw, GetLineHeight(item)));
}

void wxTreeListMainWindow::RefreshSubtree(wxTreeListItem* item) {
  if (m_dirty || !item) return;
  int x = 0, y = 0;
  // The repaint runs from 2 pixels above the item to the bottom of the virtual area.
  CalcScrolledPosition(0, item->GetY() - 2, &x, &y);
  int vw = 0, vh = 0;
  GetVirtualSize(&vw, &vh);
  RefreshRect(wxRect(x, y, vw, vh));
  AdjustMyScrollbars();
}

void wxTreeListMainWindow::RefreshSelectedUnder(wxTreeListItem* item) {
  if (!item || m_dirty) return;
  if (item->IsSelected()) RefreshLine(item);
  for (wxTreeListItem* child : item->GetChildren()) RefreshSelectedUnder(child);
}

void wxTreeListMainWindow::RefreshSelected() { RefreshSelectedUnder(m_tree.GetRoot()); }

// ------------------------------------------------------------------- toolkit overrides

void wxTreeListMainWindow::SetFocus() {
  wxWindow::SetFocus();
  // The repaint switches the selected rows to the focused highlight brush.
  if (FindFocus() == this) Refresh();
}

bool wxTreeListMainWindow::SetFont(const wxFont& font) {
  if (!wxScrolledWindow::SetFont(font)) return false;
  m_normalFont = font;
  m_boldFont = wxFont(font.GetPointSize(), font.GetFamily(), font.GetStyle(),
                      wxFONTWEIGHT_BOLD, font.GetUnderlined(), font.GetFaceName());
  // All labels are measured again in the new font.
  ForEachItem(m_tree.GetRoot(), [](wxTreeListItem* i) { i->SetMeasured(false); });
  CalculateLineHeight();
  m_dirty = true;
  Refresh();
  return true;
}

bool wxTreeListMainWindow::SetBackgroundColour(const wxColour& colour) {
  if (!wxScrolledWindow::SetBackgroundColour(colour)) return false;
  Refresh();
  return true;
}

bool wxTreeListMainWindow::SetForegroundColour(const wxColour& colour) {
  if (!wxScrolledWindow::SetForegroundColour(colour)) return false;
  Refresh();
  return true;
}

void wxTreeListMainWindow::OnScroll(wxScrollWinEvent& event) {
  // The scrolled window moves the view after this handler; ScrollWindow then brings
  // the header along.
  event.Skip();
}

void wxTreeListMainWindow::ScrollWindow(int dx, int dy, const wxRect* rect) {
  wxScrolledWindow::ScrollWindow(dx, dy, rect);
  // Only a horizontal scroll moves the titles. Update paints the header at once so it keeps pace
  // with the rows.
  if (dx != 0 && m_header) {
    m_header->Refresh();
    m_header->Update();
  }
}

void wxTreeListMainWindow::OnSetFocusEvent(wxFocusEvent&) {
  m_hasFocus = true;
  // Selected rows and the current row change brush or frame with focus, so they are repainted.
  RefreshSelected();
  RefreshLine(m_tree.current);
}

void wxTreeListMainWindow::OnKillFocusEvent(wxFocusEvent&) {
  m_hasFocus = false;
  RefreshSelected();
  RefreshLine(m_tree.current);
}

// --------------------------------------------------------------------------- painting

void wxTreeListMainWindow::PaintStripes(wxDC& dc, int bandHeight) {
  if (bandHeight <= 0) return;
  int vw = 0, vh = 0;
  GetVirtualSize(&vw, &vh);
  int cw = 0, ch = 0;
  GetClientSize(&cw, &ch);
  // The bands span at least the client width.
  vw = std::max(vw, cw);
  const wxRect box = m_updateBox;
  dc.SetBrush(wxBrush(kStripeColour, wxBRUSHSTYLE_SOLID));
  dc.SetPen(*wxTRANSPARENT_PEN);
  // Bands lie at y = 0, 2h, 4h, ... in unscrolled coordinates; start at the first one
  // that reaches the area to repaint.
  int y = std::max(0, (box.y / (2 * bandHeight)) * 2 * bandHeight);
  for (; y < vh + ch && y <= box.GetBottom(); y += 2 * bandHeight)
    dc.DrawRectangle(0, y, 2 * vw, bandHeight);
}

void wxTreeListMainWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  PrepareDC(dc);
  wxRect box = GetUpdateRegion().GetBox();
  // The update box is moved into unscrolled coordinates, the ones row positions use.
  CalcUnscrolledPosition(box.x, box.y, &box.x, &box.y);
  PaintArea(dc, box);
  ++m_paintCount;
}

void wxTreeListMainWindow::PaintArea(wxDC& dc, const wxRect& box) {
  m_updateBox = box;

  dc.SetBrush(wxBrush(GetBackgroundColour()));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(box);

  wxTreeListItem* root = m_tree.GetRoot();
  // Nothing but the background is painted unless the root has children and there is a column.
  if (root && ColumnCount() > 0 && !root->GetChildren().empty()) {
    MeasureButtonsAndImages();
    // The indent is recomputed on each paint: image buttons need their width plus 2, drawn buttons
    // their width plus 5, and never less than 16. Example: 9-pixel drawn buttons give max(16, 14)
    // = 16.
    unsigned int indent = 16;
    if (m_imageListButtons)
      indent = std::max<unsigned int>(indent, m_btnWidth + 2);
    else if (HasButtons())
      indent = std::max<unsigned int>(indent, m_btnWidth + 5);
    m_indent = static_cast<unsigned short>(indent);
    dc.SetFont(m_normalFont);
    dc.SetPen(m_dottedPen);
    // The stripe pitch follows the first top-level row's height.
    if (m_macStyle) PaintStripes(dc, GetLineHeight(root->GetChildren()[0]));
    dc.SetPen(m_dottedPen);
    // Only the rows that meet the area being repainted are visited: the first one is
    // found from the rows' painted tops, and the walk ends below the area.
    if (!RowsValid()) BuildRows();
    if (m_rowTopsStale) UpdateRowTops();
    const int x_colstart = ColumnStart();
    // Positions are stored before painting so hit tests and item rectangles match what is drawn.
    StorePositions(x_colstart);
    for (size_t k = FirstRowAt(box.y); k < m_rows.size(); ++k) {
      int y = RowTop(k);
      // Row tops increase, so the first row below the box ends the walk.
      if (y > box.GetBottom()) break;
      PaintLevel(m_rows[k], dc, LevelOf(m_rows[k]), y, x_colstart);
    }
  } else if (m_macStyle) {
    // An empty list shows its stripes at the pitch its rows will have.
    PaintStripes(dc, m_lineHeight > 0 ? m_lineHeight : 20);
  }
}

void wxTreeListMainWindow::PaintLevel(wxTreeListItem* item, wxDC& dc, int level, int& y,
                                      int x_colstart) {
  item->SetX(RowX(level, x_colstart));
  item->SetY(y);
  const int h = GetLineHeight(item);
  const int top = y;
  const int y_mid = y + h / 2;
  y += h;
  const int headerWidth = m_header->GetWidth();
  const int mainWidth = m_header->GetColumnWidth(m_mainColumn);

  // Only vertical overlap with the update box decides whether the row is painted.
  if (m_updateBox.Intersects(wxRect(0, top, kBandWidth, h))) {
    if (m_treeStyle & wxTR_ROW_LINES) {
      if (IsWhite(GetBackgroundColour()))
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT), 1, wxPENSTYLE_SOLID));
      else
        dc.SetPen(*wxWHITE_PEN);
      dc.DrawLine(0, top, headerWidth, top);
      dc.DrawLine(0, top + h, headerWidth, top + h);
    }
    PaintItem(item, dc);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(m_dottedPen);
    {
      // Connector lines and buttons are clipped to the main column plus 20 pixels.
      wxDCClipper clip(dc, x_colstart, top, mainWidth + 20, kBandWidth);
      const int ix = item->GetX();
      if (!(m_treeStyle & wxTR_NO_LINES)) {
        // The horizontal connector starts one indent to the left, but never before the column
        // start plus 2.
        const int start = std::max(ix - static_cast<int>(m_indent), x_colstart + 2);
        if (HasButtons()) {
          int from = start;
          if (item->HasChildren()) {
            // A row with children leaves a gap where its button is drawn.
            dc.DrawLine(start, y_mid, ix - m_btnWidth2, y_mid);
            from = ix - m_btnWidth2 + m_btnWidth;
          }
          dc.DrawLine(from, y_mid, ix - m_btnWidth2 + m_btnWidth + 5, y_mid);
        } else {
          dc.DrawLine(start, y_mid, ix - m_indent / 2, y_mid);
        }
      }
      if (item->HasChildren() && HasButtons()) {
        if (m_imageListButtons) {
          // Button image index: 0 collapsed, 1 collapsed and selected, 2 expanded, 3 expanded and
          // selected.
          const int image = (item->IsExpanded() ? 2 : 0) + (item->IsSelected() ? 1 : 0);
          const int bx = ix - m_btnWidth2 + 2;
          const int by = y_mid - m_btnHeight2;
          wxDCClipper bclip(dc, bx, by, m_btnWidth, m_btnHeight);
          // An index beyond the list draws no button.
          if (image < m_imageListButtons->GetImageCount())
            m_imageListButtons->Draw(image, dc, bx, by, wxIMAGELIST_DRAW_TRANSPARENT);
        } else if (m_treeStyle & wxTR_TWIST_BUTTONS) {
          dc.SetPen(*wxBLACK_PEN);
          dc.SetBrush(m_hilightBrush);
          wxPoint pts[3];
          // An expanded item gets a downward triangle; a collapsed one points right.
          if (item->IsExpanded()) {
            pts[0] = wxPoint(ix - m_btnWidth2 - 1, y_mid - m_btnHeight / 3);
            pts[1] = wxPoint(ix + m_btnWidth2 + 1, y_mid - m_btnHeight / 3);
            pts[2] = wxPoint(ix, y_mid - m_btnHeight / 3 + m_btnHeight2 + 1);
          } else {
            pts[0] = wxPoint(ix - m_btnWidth / 3, y_mid - m_btnHeight2 - 1);
            pts[1] = wxPoint(ix - m_btnWidth / 3, y_mid + m_btnHeight2 + 1);
            pts[2] = wxPoint(ix - m_btnWidth / 3 + m_btnWidth2 + 1, y_mid);
          }
          dc.DrawPolygon(3, pts);
          dc.SetPen(m_dottedPen);
        } else {
          wxRendererNative::Get().DrawTreeItemButton(
              this, dc, wxRect(ix - m_btnWidth2, y_mid - m_btnHeight2, m_btnWidth, m_btnHeight),
              item->IsExpanded() ? static_cast<int>(wxCONTROL_EXPANDED) : 0);
        }
      }
    }
    if (!(m_treeStyle & wxTR_NO_LINES)) PaintTreeLines(item, dc, level, top, h, x_colstart);
    // Reset for the next row; rows outside the repainted area touch the context not at all.
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(m_dottedPen);
    dc.SetTextForeground(*wxBLACK);
  }
}

// The vertical lines join each child's middle to the previous child's middle (the
// first child's to its parent's middle plus half the image height, or to the parent's
// bottom without images) at the parent's x. Within one row band they are: the line of
// each ancestor whose child on the way to this row has a next sibling, the line of
// this row's parent down to the row's middle (on to its bottom when a sibling
// follows), and, for an expanded row with children, its own line from below its
// middle to its bottom.
void wxTreeListMainWindow::PaintTreeLines(wxTreeListItem* item, wxDC& dc, int level, int top,
                                          int h, int x_colstart) {
  wxDCClipper clip(dc, x_colstart, top, m_header->GetColumnWidth(m_mainColumn), h);
  dc.SetPen(m_dottedPen);
  const int bottom = top + h;
  const int y_mid = top + h / 2;
  int childLevel = level;
  for (wxTreeListItem* c = item; c->GetParent(); c = c->GetParent(), --childLevel) {
    // The walk stops below a hidden root, which draws no lines.
    if (childLevel == 1 && (m_treeStyle & wxTR_HIDE_ROOT)) break;  // a hidden root has no lines
    const bool sibling = TreeListTree::GetNextSibling(c) != nullptr;
    // Each parent's line runs at that parent's own x, from RowX one level up.
    const int px = RowX(childLevel - 1, x_colstart);  // the parent's x
    if (c == item)
      dc.DrawLine(px, top, px, sibling ? bottom : y_mid);
    else if (sibling)
      dc.DrawLine(px, top, px, bottom);
  }
  if (item->IsExpanded() && !item->GetChildren().empty()) {
    // Example: row height 20 at top 0 with a 16-high image starts the line at 10 + 8 = 18.
    const int from = (m_imgWidth > 0) ? y_mid + m_imgHeight2 : y_mid + h / 2;
    dc.DrawLine(item->GetX(), from, item->GetX(), bottom);
  }
}

void wxTreeListMainWindow::PaintItem(wxTreeListItem* item, wxDC& dc) {
  const wxItemAttr* attr = item->GetAttributes();
  dc.SetFont(ItemFont(item));

  const wxColour textColour =
      (attr && attr->HasTextColour()) ? attr->GetTextColour() : GetForegroundColour();
  const wxColour hilightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
  const wxBrush rowBrush((attr && attr->HasBackgroundColour()) ? attr->GetBackgroundColour()
                                                                : GetBackgroundColour(),
                         wxBRUSHSTYLE_SOLID);
  dc.SetPen(*wxTRANSPARENT_PEN);

  const int h = GetLineHeight(item);
  const int off = (m_treeStyle & wxTR_ROW_LINES) ? 1 : 0;
  const int headerWidth = m_header->GetWidth();
  const int columns = ColumnCount();
  wxCoord tw_main = 0, th = 0;
  // The main label is measured in the painting font, and this refreshes the width that EnsureWidth
  // caches.
  dc.GetTextExtent(TextOf(item, m_mainColumn), &tw_main, &th);
  item->SetWidth(m_imgWidth + tw_main + 2);
  item->SetMeasured(true);

  // Brush, pen and text colour for the highlight of a drag, selected, current or plain row.
  auto chooseHighlight = [&](wxBrush& brush, wxPen& pen) {
    if (item == m_tree.drag) {
      brush = m_hilightBrush;
      dc.SetTextForeground(hilightText);
    } else if (item->IsSelected()) {
      // During a drag or without focus, selected rows use the button-shadow brush.
      const bool unfocused = m_isDragging || !m_hasFocus;
      brush = unfocused ? m_hilightUnfocusedBrush : m_hilightBrush;
      // The unfocused highlight is a light grey on GTK themes, on which the highlight
      // text colour (white) cannot be read: it keeps the row's own text colour.
      dc.SetTextForeground(unfocused ? textColour : hilightText);
    } else if (item == m_tree.current) {
      // The current row keeps its own fill and gets a one-pixel frame only while focused.
      brush = rowBrush;
      pen = m_hasFocus ? wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT), 1,
                               wxPENSTYLE_SOLID)
                       : *wxTRANSPARENT_PEN;
    } else {
      brush = rowBrush;
      dc.SetTextForeground(textColour);
    }
  };

  const bool fullRow = (m_treeStyle & wxTR_FULL_ROW_HIGHLIGHT) != 0;
  if (fullRow) {
    wxBrush brush = rowBrush;
    wxPen pen = *wxTRANSPARENT_PEN;
    chooseHighlight(brush, pen);
    // In Mac style only drag and selected rows are filled, so plain rows keep the stripes visible.
    if (item == m_tree.drag || item->IsSelected() || !m_macStyle) {
      dc.SetBrush(brush);
      dc.SetPen(pen);
      // The fill reaches 20 pixels past the header's total width.
      dc.DrawRectangle(0, item->GetY() + off, headerWidth + 20, h - off);
    }
  } else {
    dc.SetTextForeground(textColour);
  }

  // Text is centred vertically. Example: h 20 with text height 14 puts it 3 pixels down.
  const int text_y = h > th ? item->GetY() + (h - th) / 2 : item->GetY();
  const int img_y = h > m_imgHeight ? item->GetY() + (h - m_imgHeight) / 2 : item->GetY();
  const bool span = (m_treeStyle & wxTR_PARENT_ROW_SPAN) && !item->GetChildren().empty();
  int x_colstart = 0;
  for (int i = 0; i < columns; ++i) {
    if (!m_header->IsColumnShown(i)) continue;
    const int col_w = m_header->GetColumnWidth(i);
    // Each column is clipped to its own width; a spanned row is clipped to the whole header width.
    wxDCClipper clip(dc, x_colstart, item->GetY(), span ? headerWidth : col_w, h);
    int x;
    int image;
    const bool isMain = i == m_mainColumn;
    if (isMain) {
      // A leaf under wxTR_NO_LINES starts at the column's left edge instead of at its tree x.
      // Example: x 39 with 9-pixel buttons gives 41 + 5 + 5 = 51.
      int base = ((m_treeStyle & wxTR_NO_LINES) && !item->HasChildren()) ? x_colstart
                                                                         : item->GetX();
      base += 2;
      if (m_treeStyle & wxTR_LEAF_FLUSH)
        x = item->HasChildren() ? base + m_btnWidth - m_btnWidth2 + 5 : base + 2;
      else if (HasButtons())
        x = base + m_btnWidth - m_btnWidth2 + 5;
      else
        x = base + 2 - m_indent / 2;
      image = m_imageListNormal ? item->GetCurrentImage() : -1;
    } else {
      x = x_colstart + 2;
      image = item->GetColumnImage(i);
    }
    const bool noImage = isMain && item->IsNoImage();
    // An image slot takes the image width plus 2 pixels, and only when there is an image to show.
    const int imageRoom = (image != -1 && !noImage) ? m_imgWidth + 2 : 0;
    const wxString& text = TextOf(item, i);
    const int align = m_header->GetColumnAlignment(i);
    if (align == wxALIGN_RIGHT || align == wxALIGN_CENTER) {
      wxCoord tw = 0, tth = 0;
      dc.GetTextExtent(text, &tw, &tth);
      // Example: column 100 wide, no image, text 40, right-aligned moves x by 58; centred moves it
      // by 29.
      if (align == wxALIGN_RIGHT)
        x += std::max(0, col_w - imageRoom - tw - 2);
      else
        x += std::max(0, (col_w - imageRoom - tw - 2) / 2);
    }
    const int text_x = x + imageRoom;
    // The stored text x is what GetItemRect later reads.
    if (isMain) item->SetTextX(text_x);
    if (!fullRow) {
      if (isMain) {
        wxBrush brush = rowBrush;
        wxPen pen = *wxTRANSPARENT_PEN;
        chooseHighlight(brush, pen);
        dc.SetBrush(brush);
        dc.SetPen(pen);
        // Without full-row highlight only the main label is highlighted, as wide as its text.
        dc.DrawRectangle(text_x, item->GetY() + off, tw_main, h - off);
      } else {
        dc.SetTextForeground(textColour);
      }
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (image != -1 && !noImage && m_imageListNormal && image < m_imageListNormal->GetImageCount())
      m_imageListNormal->Draw(image, dc, x, img_y, wxIMAGELIST_DRAW_TRANSPARENT);
    // Mac style (the media list): a text too long for its column ends in an ellipsis
    // instead of being cut against the next column.
    const int room = x_colstart + col_w - text_x - 4;
    if (m_macStyle && room > 0 && dc.GetTextExtent(text).x > room)
      dc.DrawText(wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, room), text_x, text_y);
    else
      dc.DrawText(text, text_x, text_y);
    // A marked row draws normal image 4 at x 0, and only when the list has more than four images.
    if (item->GetMarker() != -1 && m_imageListNormal && m_imageListNormal->GetImageCount() > 4)
      m_imageListNormal->Draw(4, dc, 0, img_y, wxIMAGELIST_DRAW_TRANSPARENT);
    if ((m_treeStyle & wxTR_NO_HEADER) && !(m_treeStyle & wxTR_PARENT_ROW_SPAN)) {
      if (IsWhite(GetBackgroundColour()))
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT), 1, wxPENSTYLE_SOLID));
      else
        dc.SetPen(*wxWHITE_PEN);
      // No divider line is drawn after the last column.
      if (i < columns - 1)
        dc.DrawLine(x_colstart + col_w - 2, text_y, x_colstart + col_w - 2, text_y + h);
    }
    // A spanned row paints only its first shown column.
    if (span) break;
    x_colstart += col_w;
  }
  // The normal font is restored for the next row.
  dc.SetFont(m_normalFont);
}

}  // namespace mctl
