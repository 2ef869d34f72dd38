/*
 * Implements the tree-list control as a thin shell around two child windows: the header window for
 * the column records and titles, and the item window for the tree. Create builds both, links them,
 * and sizes the header first; DoHeaderLayout then stacks the header at the top and the item window
 * one pixel below it, and runs again on every resize. Column calls go to the header window, and
 * most of them repaint it. Item, selection and image calls go to the item window, and the control
 * keeps no item state of its own. Before Create succeeds both child pointers are null, and only
 * the layout, font, style, focus, refresh and colour methods check for that.
 */
#include "foundation/TreeListCtrl.h"

#include <algorithm>

#include <wx/dcclient.h>

#include <cstring>

namespace mctl {

// Class info under a name of our own: the toolkit registers "wxTreeListCtrl" itself.
wxClassInfo wxTreeListCtrl::ms_classInfo(wxT("mctlTreeListCtrl"), &wxControl::ms_classInfo,
                                         nullptr, static_cast<int>(sizeof(wxTreeListCtrl)),
                                         wxTreeListCtrl::wxCreateObject);
// Hands out the class info registered above, so runtime type checks name this class
// "mctlTreeListCtrl".
wxClassInfo* wxTreeListCtrl::GetClassInfo() const { return &ms_classInfo; }
// Factory for the class registry. It returns a control built by the default constructor, which has
// no child windows until Create is called.
wxObject* wxTreeListCtrl::wxCreateObject() { return new wxTreeListCtrl; }

// Routes only size and mouse events to this class. Paint and erase fall through to the base
// control.
wxBEGIN_EVENT_TABLE(wxTreeListCtrl, wxControl)
  EVT_SIZE(wxTreeListCtrl::OnSize)
  EVT_MOUSE_EVENTS(wxTreeListCtrl::OnMouse)
wxEND_EVENT_TABLE()

wxTreeListCtrl::wxTreeListCtrl() = default;

// Two-step construction: everything, including the child windows, is built by Create, which sets
// the header flag again from the same style.
wxTreeListCtrl::wxTreeListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator,
                               const wxString& name) {
  m_headerHidden = (style & wxTR_NO_HEADER) ? 1 : 0;
  Create(parent, id, pos, size, style, validator, name);
}

// A control made by the default constructor and never created has no item window, so the guard
// below skips the root deletion.
wxTreeListCtrl::~wxTreeListCtrl() {
  // Free the items while the control is still whole, so the delete event of the root
  // reaches a valid handler.
  if (m_main_win) m_main_win->DeleteRoot();
}

// Returns false with both child pointers left null if the base window cannot be created, and then
// no child window is made.
bool wxTreeListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                            const wxSize& size, long style, const wxValidator& validator,
                            const wxString& name) {
  // The control itself never gets scroll bars. Only the item window, which receives the full style
  // below, can carry the scroll bits.
  if (!wxControl::Create(parent, id, pos, size, style & ~(wxHSCROLL | wxVSCROLL), validator,
                         name))
    return false;
  m_headerHidden = (style & wxTR_NO_HEADER) ? 1 : 0;
  // The border bits stay on the outer control alone. The item window is built first because the
  // header window's constructor takes it, and its position and size here are provisional until
  // DoHeaderLayout places it.
  m_main_win = new wxTreeListMainWindow(this, wxID_ANY, wxPoint(0, 0), size,
                                        style & ~wxBORDER_MASK, validator);
  // The header is built at its default size; its real height and width are set by the layout call
  // below.
  m_header_win = new wxTreeListHeaderWindow(this, wxID_ANY, m_main_win, wxPoint(0, 0),
                                            wxDefaultSize, wxTAB_TRAVERSAL);
  // Gives the item window its header, so each window can reach the other; this must come before
  // any column is added.
  m_main_win->SetHeaderWindow(m_header_win);
  // Runs last, once both windows exist, so the first layout can size them both.
  CalculateAndSetHeaderHeight();
  return true;
}

// Returns the sign of a byte-wise comparison. Because it compares UTF-8 bytes and not letters, "B"
// (0x42) sorts before "a" (0x61), so every capital ASCII letter comes before every small one.
int wxTreeListCtrl::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) {
  // The texts must outlive their converted buffers, which may point into them.
  const wxString sa = GetItemText(a), sb = GetItemText(b);
  const wxScopedCharBuffer ta = sa.utf8_str(), tb = sb.utf8_str();
  // strcmp stops at the first zero byte, so two texts that differ only after an embedded NUL
  // compare equal.
  return std::strcmp(ta.data(), tb.data());
}

// ------------------------------------------------------------------------------ layout

void wxTreeListCtrl::CalculateAndSetHeaderHeight() {
  // Guards calls made before Create or after it failed.
  if (!m_header_win) return;
  int w = 0, h = 0, descent = 0;
  // "Hg" is measured because it has a tall capital and a descender, which spans the full height a
  // title can need.
  m_header_win->GetTextExtent("Hg", &w, &h, &descent);
  // Adds 6 pixels of padding to the measured height and descent. For example, h = 13 and descent =
  // 3 give 22.
  const int height = h + descent + 6;
  // Lays out only when the measure differs from the stored height. A hidden header stores 0, so
  // while it stays hidden every call with the same font lays out again.
  if (height != m_headerHeight) {
    m_headerHeight = m_headerHidden ? 0 : height;
    DoHeaderLayout();
  }
}

// Both children must exist, because it sizes one against the other.
void wxTreeListCtrl::DoHeaderLayout() {
  if (!m_header_win || !m_main_win) return;
  // Sets the stored header height to a fixed 18, or 0 when the header is hidden, every time it
  // runs.
  m_headerHeight = m_headerHidden ? 0 : 18;
  int w = 0, h = 0;
  // Client size of the control, which the two children share from top to bottom.
  GetClientSize(&w, &h);
  // The header spans the full client width at the top. With a client area of 300x200 and the
  // header shown, it is 300x18 at (0,0).
  m_header_win->SetSize(0, 0, w, m_headerHeight);
  // Repaints the titles, since the width change can move where they are drawn.
  m_header_win->Refresh();
  // A control laid out smaller than its header gives the item window no height; a
  // negative size would ask the toolkit for its default size instead.
  m_main_win->SetSize(0, m_headerHeight + 1, w, std::max(0, h - m_headerHeight - 1));
}

// Every resize of the control re-stacks both children. With the 300x200 example the item window
// gets y = 19 and height 200 - 18 - 1 = 181.
void wxTreeListCtrl::OnSize(wxSizeEvent&) { DoHeaderLayout(); }

// Only mouse events on the control's own area arrive here, such as the one-pixel row between the
// header and the item window. They go to the parent unchanged, so their coordinates stay in this
// control's client space.
void wxTreeListCtrl::OnMouse(wxMouseEvent& event) {
  if (GetParent()) GetParent()->GetEventHandler()->ProcessEvent(event);
}

// Before Create it sets the control's own font. Afterwards it sets only the children's fonts, so
// the control's own font stays as it was, and it returns the item window's result.
bool wxTreeListCtrl::SetFont(const wxFont& font) {
  if (!m_header_win || !m_main_win) return wxControl::SetFont(font);
  // The header gets the new font first, so that the height measured next uses it.
  m_header_win->SetFont(font);
  CalculateAndSetHeaderHeight();
  m_header_win->Refresh();
  return m_main_win->SetFont(font);
}

// ORs in the item window's bits, so the scroll bits that Create stripped from the control still
// show up in the answer.
long wxTreeListCtrl::GetWindowStyleFlag() const {
  long style = wxControl::GetWindowStyleFlag();
  if (m_main_win) style |= m_main_win->GetWindowStyleFlag();
  return style;
}

// Unlike Create, it passes the full style, scroll and border bits included, to both the control
// and the item window.
void wxTreeListCtrl::SetWindowStyleFlag(long style) {
  wxControl::SetWindowStyleFlag(style);
  if (m_main_win) m_main_win->SetWindowStyleFlag(style);
}

// Draws the whole client rectangle: a red fill with a green outline.
void wxTreeListCtrl::FillClientArea(wxDC& dc) {
  dc.SetBrush(*wxRED_BRUSH);
  dc.SetPen(*wxGREEN_PEN);
  dc.DrawRectangle(GetClientRect());
}

// A wxPaintDC may only be made inside a paint handler, so that is the only place FillClientArea
// gets one.
void wxTreeListCtrl::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  FillClientArea(dc);
}

// The erase event may carry no device context; then nothing is drawn.
void wxTreeListCtrl::OnErase(wxEraseEvent& event) {
  if (wxDC* dc = event.GetDC()) FillClientArea(*dc);
}

// Keyboard focus goes to the item window, which handles key input. The control itself does not
// take focus through this call.
void wxTreeListCtrl::SetFocus() {
  if (m_main_win) m_main_win->SetFocus();
}

// `rect` is passed unchanged, so it is read in the item window's client coordinates. The header is
// always repainted in full, and the control's own area is not repainted.
void wxTreeListCtrl::Refresh(bool erase, const wxRect* rect) {
  if (m_main_win) m_main_win->Refresh(erase, rect);
  if (m_header_win) m_header_win->Refresh(erase);
}

// Only the item window takes the colour, and the header keeps its own. The result is false before
// Create.
bool wxTreeListCtrl::SetBackgroundColour(const wxColour& colour) {
  return m_main_win ? m_main_win->SetBackgroundColour(colour) : false;
}

bool wxTreeListCtrl::SetForegroundColour(const wxColour& colour) {
  return m_main_win ? m_main_win->SetForegroundColour(colour) : false;
}

// ----------------------------------------------------------------------------- columns

void wxTreeListCtrl::AddColumn(const wxString& text, int width, int alignment, int image,
                               bool shown, bool editable) {
  // Builds one column record from the arguments and adds it through the overload below.
  AddColumn(wxTreeListColumnInfo(text, width, alignment, image, shown, editable));
}

// Unlike the other column changes, adding a column runs a full layout and not just a header
// repaint.
void wxTreeListCtrl::AddColumn(const wxTreeListColumnInfo& column) {
  m_header_win->AddColumn(column);
  DoHeaderLayout();
}

// `before` is passed straight to the header window; this only repaints and does not lay out again.
void wxTreeListCtrl::InsertColumn(int before, const wxTreeListColumnInfo& column) {
  m_header_win->InsertColumn(before, column);
  m_header_win->Refresh();
}

void wxTreeListCtrl::RemoveColumn(int column) {
  m_header_win->RemoveColumn(column);
  m_header_win->Refresh();
}

void wxTreeListCtrl::RemoveAllColumns() {
  m_header_win->RemoveAllColumns();
  m_header_win->Refresh();
}

void wxTreeListCtrl::SetColumn(int column, const wxTreeListColumnInfo& info) {
  m_header_win->SetColumn(column, info);
  m_header_win->Refresh();
}

void wxTreeListCtrl::SetColumnText(int column, const wxString& text) {
  m_header_win->SetColumnText(column, text);
  m_header_win->Refresh();
}

void wxTreeListCtrl::SetColumnWidth(int column, int width) {
  m_header_win->SetColumnWidth(column, width);
  m_header_win->Refresh();
}

// The range check is needed because the copy below would otherwise start from the default record
// used for out-of-range columns. The record is copied, changed and written back through SetColumn,
// which repaints the header.
void wxTreeListCtrl::SetColumnAlignment(int column, int alignment) {
  if (column < 0 || column >= GetColumnCount()) return;
  wxTreeListColumnInfo info = m_header_win->GetColumn(column);
  info.SetAlignment(alignment);
  SetColumn(column, info);
}

void wxTreeListCtrl::SetColumnImage(int column, int image) {
  if (column < 0 || column >= GetColumnCount()) return;
  wxTreeListColumnInfo info = m_header_win->GetColumn(column);
  info.SetImage(image);
  SetColumn(column, info);
}

// The main column is forced to stay visible. With main column 0, SetColumnShown(0, false) stores
// shown = true.
void wxTreeListCtrl::SetColumnShown(int column, bool shown) {
  if (column < 0 || column >= GetColumnCount()) return;
  wxTreeListColumnInfo info = m_header_win->GetColumn(column);
  info.SetShown(column == GetMainColumn() ? true : shown);
  SetColumn(column, info);
}

// Writes straight to the header window, so unlike the other setters it skips SetColumn and its
// repaint.
void wxTreeListCtrl::SetColumnEditable(int column, bool editable) {
  if (column < 0 || column >= GetColumnCount()) return;
  wxTreeListColumnInfo info = m_header_win->GetColumn(column);
  info.SetEditable(editable);
  m_header_win->SetColumn(column, info);
}

// ------------------------------------------------------------------------------- other

wxTreeItemId wxTreeListCtrl::HitTest(const wxPoint& point, int& flags, int& column) {
  // Converts the control's client point into the item window's client space. With the item window
  // at (0,19), the point (40,50) becomes (40,31), and a point over the header gets a negative y.
  const wxPoint p = point - m_main_win->GetPosition();
  return m_main_win->HitTest(p, flags, column);
}

wxTreeItemId wxTreeListCtrl::HitTest(const wxPoint& point, int& flags) {
  // The column found is thrown away; callers of this overload get only the item and the flags.
  int column = -1;
  return HitTest(point, flags, column);
}

void wxTreeListCtrl::SetIndent(unsigned int indent) { m_main_win->SetIndent(indent); }
unsigned int wxTreeListCtrl::GetIndent() const { return m_main_win->GetIndent(); }
void wxTreeListCtrl::SetLineSpacing(unsigned int spacing) { m_main_win->SetLineSpacing(spacing); }
unsigned int wxTreeListCtrl::GetLineSpacing() const { return m_main_win->GetLineSpacing(); }
wxImageList* wxTreeListCtrl::GetImageList() const { return m_main_win->GetImageList(); }
wxImageList* wxTreeListCtrl::GetStateImageList() const { return m_main_win->GetStateImageList(); }
wxImageList* wxTreeListCtrl::GetButtonsImageList() const { return m_main_win->GetButtonsImageList(); }
void wxTreeListCtrl::SetImageList(wxImageList* list) { m_main_win->SetImageList(list); }
void wxTreeListCtrl::SetStateImageList(wxImageList* list) { m_main_win->SetStateImageList(list); }
void wxTreeListCtrl::SetButtonsImageList(wxImageList* list) { m_main_win->SetButtonsImageList(list); }
void wxTreeListCtrl::AssignImageList(wxImageList* list) { m_main_win->AssignImageList(list); }
void wxTreeListCtrl::AssignStateImageList(wxImageList* list) { m_main_win->AssignStateImageList(list); }
void wxTreeListCtrl::AssignButtonsImageList(wxImageList* list) { m_main_win->AssignButtonsImageList(list); }
void wxTreeListCtrl::SetFlag(long flag) { m_main_win->SetFlag(flag); }
long wxTreeListCtrl::GetFlag() const { return m_main_win->GetFlag(); }
int wxTreeListCtrl::GetMainColumn() const { return m_main_win->GetMainColumn(); }
void wxTreeListCtrl::SetMainColumn(int column) { m_main_win->SetMainColumn(column); }
wxTreeItemId wxTreeListCtrl::AddRoot(const wxString& text, int image, int selectedImage, wxTreeItemData* data) { return m_main_win->AddRoot(text, image, selectedImage, data); }
// Appending is an index insert that passes the largest size_t value as the index; prepending
// passes 0.
wxTreeItemId wxTreeListCtrl::AppendItem(const wxTreeItemId& parent, const wxString& text, int image, int selectedImage, wxTreeItemData* data) { return m_main_win->InsertItem(parent, static_cast<size_t>(-1), text, image, selectedImage, data); }
wxTreeItemId wxTreeListCtrl::PrependItem(const wxTreeItemId& parent, const wxString& text, int image, int selectedImage, wxTreeItemData* data) { return m_main_win->InsertItem(parent, 0, text, image, selectedImage, data); }
wxTreeItemId wxTreeListCtrl::InsertItem(const wxTreeItemId& parent, const wxTreeItemId& previous, const wxString& text, int image, int selectedImage, wxTreeItemData* data) { return m_main_win->InsertItem(parent, previous, text, image, selectedImage, data); }
wxTreeItemId wxTreeListCtrl::InsertItem(const wxTreeItemId& parent, size_t index, const wxString& text, int image, int selectedImage, wxTreeItemData* data) { return m_main_win->InsertItem(parent, index, text, image, selectedImage, data); }
void wxTreeListCtrl::Delete(const wxTreeItemId& item) { m_main_win->Delete(item); }
void wxTreeListCtrl::DeleteChildren(const wxTreeItemId& item) { m_main_win->DeleteChildren(item); }
void wxTreeListCtrl::DeleteRoot() { m_main_win->DeleteRoot(); }
size_t wxTreeListCtrl::GetCount() const { return m_main_win->GetCount(); }
size_t wxTreeListCtrl::GetChildrenCount(const wxTreeItemId& item, bool recursively) const { return m_main_win->GetChildrenCount(item, recursively); }
// The overloads without a column read or write the main column, and this is the text
// OnCompareItems sorts by.
wxString wxTreeListCtrl::GetItemText(const wxTreeItemId& item) const { return m_main_win->GetItemText(item, m_main_win->GetMainColumn()); }
wxString wxTreeListCtrl::GetItemText(const wxTreeItemId& item, int column) const { return m_main_win->GetItemText(item, column); }
void wxTreeListCtrl::SetItemText(const wxTreeItemId& item, int column, const wxString& text) { m_main_win->SetItemText(item, column, text); }
void wxTreeListCtrl::SetItemText(const wxTreeItemId& item, const wxString& text) { m_main_win->SetItemText(item, m_main_win->GetMainColumn(), text); }
int wxTreeListCtrl::GetItemImage(const wxTreeItemId& item, wxTreeItemIcon which) const { return m_main_win->GetItemImage(item, m_main_win->GetMainColumn(), which); }
int wxTreeListCtrl::GetItemImage(const wxTreeItemId& item, int column, wxTreeItemIcon which) const { return m_main_win->GetItemImage(item, column, which); }
void wxTreeListCtrl::SetItemImage(const wxTreeItemId& item, int image, wxTreeItemIcon which) { m_main_win->SetItemImage(item, m_main_win->GetMainColumn(), image, which); }
void wxTreeListCtrl::SetItemImage(const wxTreeItemId& item, int column, int image, wxTreeItemIcon which) { m_main_win->SetItemImage(item, column, image, which); }
wxTreeItemData* wxTreeListCtrl::GetItemData(const wxTreeItemId& item) const { return m_main_win->GetItemData(item); }
void wxTreeListCtrl::SetItemData(const wxTreeItemId& item, wxTreeItemData* data) { m_main_win->SetItemData(item, data); }
void wxTreeListCtrl::SetItemHasChildren(const wxTreeItemId& item, bool has) { m_main_win->SetItemHasChildren(item, has); }
bool wxTreeListCtrl::HasChildren(const wxTreeItemId& item) const { return m_main_win->HasChildren(item); }
void wxTreeListCtrl::SetItemBold(const wxTreeItemId& item, bool bold) { m_main_win->SetItemBold(item, bold); }
// Answers exactly like IsBold below; both read the item window's bold state.
bool wxTreeListCtrl::GetItemBold(const wxTreeItemId& item) const { return m_main_win->IsBold(item); }
bool wxTreeListCtrl::IsBold(const wxTreeItemId& item) const { return m_main_win->IsBold(item); }
void wxTreeListCtrl::SetItemTextColour(const wxTreeItemId& item, const wxColour& colour) { m_main_win->SetItemTextColour(item, colour); }
wxColour wxTreeListCtrl::GetItemTextColour(const wxTreeItemId& item) const { return m_main_win->GetItemTextColour(item); }
void wxTreeListCtrl::SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour) { m_main_win->SetItemBackgroundColour(item, colour); }
wxColour wxTreeListCtrl::GetItemBackgroundColour(const wxTreeItemId& item) const { return m_main_win->GetItemBackgroundColour(item); }
void wxTreeListCtrl::SetItemFont(const wxTreeItemId& item, const wxFont& font) { m_main_win->SetItemFont(item, font); }
wxFont wxTreeListCtrl::GetItemFont(const wxTreeItemId& item) const { return m_main_win->GetItemFont(item); }
void wxTreeListCtrl::SetItemHeight(const wxTreeItemId& item, int height) { m_main_win->SetItemHeight(item, height); }
int wxTreeListCtrl::GetItemHeight(const wxTreeItemId& item) const { return m_main_win->GetItemHeight(item); }
void wxTreeListCtrl::SetImageFlag(const wxTreeItemId& item, int flag) { m_main_win->SetImageFlag(item, flag); }
void wxTreeListCtrl::TagTopRoot(const wxTreeItemId& item) { m_main_win->TagTopRoot(item); }
bool wxTreeListCtrl::IsExpanded(const wxTreeItemId& item) const { return m_main_win->IsExpanded(item); }
bool wxTreeListCtrl::IsSelected(const wxTreeItemId& item) const { return m_main_win->IsSelected(item); }
bool wxTreeListCtrl::IsVisible(const wxTreeItemId& item, bool fullRow) const { return m_main_win->IsVisible(item, fullRow); }
wxTreeItemId wxTreeListCtrl::GetRootItem() const { return m_main_win->GetRootItem(); }
wxTreeItemId wxTreeListCtrl::GetSelection() const { return m_main_win->GetSelection(); }
size_t wxTreeListCtrl::GetSelections(wxArrayTreeItemIds& ids) const { return m_main_win->GetSelections(ids); }
wxTreeItemId wxTreeListCtrl::GetItemParent(const wxTreeItemId& item) const { return m_main_win->GetItemParent(item); }
wxTreeItemId wxTreeListCtrl::GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const { return m_main_win->GetFirstChild(item, cookie); }
wxTreeItemId wxTreeListCtrl::GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const { return m_main_win->GetNextChild(item, cookie); }
wxTreeItemId wxTreeListCtrl::GetPrevChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const { return m_main_win->GetPrevChild(item, cookie); }
wxTreeItemId wxTreeListCtrl::GetLastChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const { return m_main_win->GetLastChild(item, cookie); }
wxTreeItemId wxTreeListCtrl::GetNextSibling(const wxTreeItemId& item) const { return m_main_win->GetNextSibling(item); }
wxTreeItemId wxTreeListCtrl::GetPrevSibling(const wxTreeItemId& item) const { return m_main_win->GetPrevSibling(item); }
wxTreeItemId wxTreeListCtrl::GetNext(const wxTreeItemId& item) const { return m_main_win->GetNext(item); }
wxTreeItemId wxTreeListCtrl::GetPrev(const wxTreeItemId& item) const { return m_main_win->GetPrev(item); }
wxTreeItemId wxTreeListCtrl::GetFirstExpandedItem() const { return m_main_win->GetFirstExpandedItem(); }
wxTreeItemId wxTreeListCtrl::GetNextExpanded(const wxTreeItemId& item) const { return m_main_win->GetNextExpanded(item); }
wxTreeItemId wxTreeListCtrl::GetPrevExpanded(const wxTreeItemId& item) const { return m_main_win->GetPrevExpanded(item); }
wxTreeItemId wxTreeListCtrl::GetFirstVisibleItem(bool fullRow) const { return m_main_win->GetFirstVisibleItem(fullRow); }
wxTreeItemId wxTreeListCtrl::GetNextVisible(const wxTreeItemId& item, bool fullRow) const { return m_main_win->GetNextVisible(item, fullRow); }
wxTreeItemId wxTreeListCtrl::GetPrevVisible(const wxTreeItemId& item, bool fullRow) const { return m_main_win->GetPrevVisible(item, fullRow); }
void wxTreeListCtrl::Expand(const wxTreeItemId& item) { m_main_win->Expand(item); }
void wxTreeListCtrl::ExpandAll(const wxTreeItemId& item) { m_main_win->ExpandAll(item); }
void wxTreeListCtrl::Collapse(const wxTreeItemId& item) { m_main_win->Collapse(item); }
void wxTreeListCtrl::CollapseAndReset(const wxTreeItemId& item) { m_main_win->CollapseAndReset(item); }
void wxTreeListCtrl::Toggle(const wxTreeItemId& item) { m_main_win->Toggle(item); }
void wxTreeListCtrl::SelectItem(const wxTreeItemId& item, const wxTreeItemId& lastItem, bool unselectOthers) { m_main_win->SelectItem(item, lastItem, unselectOthers); }
void wxTreeListCtrl::SelectAll() { m_main_win->SelectAll(); }
void wxTreeListCtrl::Unselect() { m_main_win->Unselect(); }
void wxTreeListCtrl::UnselectAll() { m_main_win->UnselectAll(); }
void wxTreeListCtrl::EnsureVisible(const wxTreeItemId& item) { m_main_win->EnsureVisible(item); }
void wxTreeListCtrl::ScrollTo(const wxTreeItemId& item) { m_main_win->ScrollTo(item); }
bool wxTreeListCtrl::GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly) const { return m_main_win->GetBoundingRect(item, rect, textOnly); }
wxRect wxTreeListCtrl::GetItemRect(const wxTreeItemId& item, int column) { return m_main_win->GetItemRect(item, column); }
// Orders the children of `item` with the item window's sort, and the header ties that sort to
// OnCompareItems.
void wxTreeListCtrl::SortChildren(const wxTreeItemId& item) { m_main_win->SortChildren(item); }
wxTreeItemId wxTreeListCtrl::FindItem(const wxTreeItemId& item, const wxString& text, int mode) { return m_main_win->FindItem(item, text, mode); }
void wxTreeListCtrl::SetDragItem(const wxTreeItemId& item) { m_main_win->SetDragItem(item); }
void wxTreeListCtrl::SetCheck(const wxTreeItemId& item, bool checked) { m_main_win->SetCheck(item, checked); }
bool wxTreeListCtrl::IsChecked(const wxTreeItemId& item) const { return m_main_win->IsChecked(item); }
void wxTreeListCtrl::CheckAll() { m_main_win->CheckAll(); }
void wxTreeListCtrl::UnCheckAll() { m_main_win->UnCheckAll(); }
// All column getters read the header window's records. SetColumnAlignment, SetColumnImage,
// SetColumnShown and SetColumnEditable check their index against this count.
int wxTreeListCtrl::GetColumnCount() const { return m_header_win->GetColumnCount(); }
const wxTreeListColumnInfo& wxTreeListCtrl::GetColumn(int column) const { return m_header_win->GetColumn(column); }
wxString wxTreeListCtrl::GetColumnText(int column) const { return m_header_win->GetColumnText(column); }
int wxTreeListCtrl::GetColumnWidth(int column) const { return m_header_win->GetColumnWidth(column); }
int wxTreeListCtrl::GetColumnAlignment(int column) const { return m_header_win->GetColumnAlignment(column); }
int wxTreeListCtrl::GetColumnImage(int column) const { return m_header_win->GetColumnImage(column); }
bool wxTreeListCtrl::IsColumnShown(int column) const { return m_header_win->IsColumnShown(column); }
bool wxTreeListCtrl::IsColumnEditable(int column) const { return m_header_win->IsColumnEditable(column); }

}  // namespace mctl
