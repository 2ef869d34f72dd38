// The multi-column tree-list control: a tree of items, one row per item with one text
// per column, under a row of column titles. Everything lives in namespace `mctl`
// (the toolkit ships classes of the same names in <wx/treelist.h>, which is never
// included; our class registers its class info as "mctlTreeListCtrl").
//
// The control owns two child windows: the header (wxTreeListHeaderWindow, the column
// records and titles) and the item window (wxTreeListMainWindow, the item tree, layout,
// painting and input). Nearly every operation forwards to one of them.
//
// Contract for users:
// - GUI thread only. Events are delivered synchronously inside the operation that
//   causes them; tree events carry the control's id and travel on to the parent.
// - Items are addressed by wxTreeItemId; an invalid id makes every operation a no-op
//   with a neutral result (invalid id, 0, false, -1, "", null colour/font).
// - Ids stay valid until their item is deleted. Deleting sends one
//   wxEVT_TREE_DELETE_ITEM per item, parents before children, while the item's data is
//   still readable; the item owns its client data and deletes it afterwards.
// - Structural changes only mark the layout dirty; rows are laid out, repainted and the
//   scroll bars adjusted once at the next idle time.
// - Every mouse event of the item window is also handed to the control's parent.
#pragma once

#include <wx/control.h>
#include <wx/listbase.h>
#include <wx/treebase.h>

#include "foundation/TreeListColumnInfo.h"
#include "foundation/TreeListDefs.h"
#include "foundation/TreeListHeaderWindow.h"
#include "foundation/TreeListItem.h"
#include "foundation/TreeListMainWindow.h"

namespace mctl {

class wxTreeListCtrl : public wxControl {
 public:
  // For the class registry only: creates nothing; call Create.
  wxTreeListCtrl();
  // `style` combines wxTR_* bits (toolkit's and ours, TreeListDefs.h) with window bits;
  // wxTR_NO_HEADER hides the header.
  wxTreeListCtrl(wxWindow* parent, wxWindowID id = wxID_ANY,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxTR_DEFAULT_STYLE, const wxValidator& validator = wxDefaultValidator,
                 const wxString& name = "treelistctrl");
  ~wxTreeListCtrl() override;
  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
              const wxValidator& validator = wxDefaultValidator,
              const wxString& name = "treelistctrl");

  // Child windows: derived controls parent their in-place editors on the item window
  // (GetItemRect applies to it unchanged) and may set a drop target on it.
  wxTreeListHeaderWindow* GetHeaderWindow() const { return m_header_win; }
  wxTreeListMainWindow* GetMainWindow() const { return m_main_win; }

  // Hooks for derived controls.
  // Called after a click on an item's image toggled its check mark (not in Mac style).
  virtual void OnCheckStateChange(bool checked) {}
  // Texts of items when the style has wxTR_OWNER_TEXT; "" here.
  virtual wxString OnGetItemText(wxTreeItemData* data, long column) const { return wxString(); }
  // Sort order of SortChildren: byte-wise comparison of the main-column texts.
  virtual int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b);

  // ------------------------------------------------------------------------ layout
  void CalculateAndSetHeaderHeight();
  void DoHeaderLayout();
  void OnSize(wxSizeEvent& event);
  // Header font, header height, then the item window's normal and bold fonts.
  bool SetFont(const wxFont& font) override;
  long GetWindowStyleFlag() const override;
  void SetWindowStyleFlag(long style) override;
  void SetFocus() override;
  void Refresh(bool erase = true, const wxRect* rect = nullptr) override;
  bool SetBackgroundColour(const wxColour& colour) override;
  bool SetForegroundColour(const wxColour& colour) override;
  void HideHeader(bool hide) { m_headerHidden = hide ? 1 : 0; }
  void EnableMacStyle(bool on) { m_main_win->EnableMacStyle(on); }

  // ----------------------------------------------------------------------- columns
  // Setters ignore a column outside 0..count-1; getters answer width -1, text "",
  // alignment 0, image -1, shown, not editable for it.
  void AddColumn(const wxString& text, int width = 100, int alignment = wxALIGN_LEFT,
                 int image = -1, bool shown = true, bool editable = false);
  void AddColumn(const wxTreeListColumnInfo& column);
  void InsertColumn(int before, const wxTreeListColumnInfo& column);
  void RemoveColumn(int column);
  void RemoveAllColumns();
  void SetColumn(int column, const wxTreeListColumnInfo& info);
  const wxTreeListColumnInfo& GetColumn(int column) const;
  int GetColumnCount() const;
  void SetColumnText(int column, const wxString& text);
  wxString GetColumnText(int column) const;
  void SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  void SetColumnAlignment(int column, int alignment);
  int GetColumnAlignment(int column) const;
  void SetColumnImage(int column, int image);
  int GetColumnImage(int column) const;
  // The main column always stays shown.
  void SetColumnShown(int column, bool shown = true);
  bool IsColumnShown(int column) const;
  // No repaint.
  void SetColumnEditable(int column, bool editable = true);
  bool IsColumnEditable(int column) const;
  int GetMainColumn() const;
  void SetMainColumn(int column);

  // ------------------------------------------------------------------ measures, images
  unsigned int GetIndent() const;
  // Values below 16 become 16.
  void SetIndent(unsigned int indent);
  unsigned int GetLineSpacing() const;
  void SetLineSpacing(unsigned int spacing);
  wxImageList* GetImageList() const;
  wxImageList* GetStateImageList() const;
  wxImageList* GetButtonsImageList() const;
  // Set* keep the caller's ownership; Assign* transfer it to the control.
  void SetImageList(wxImageList* list);
  void SetStateImageList(wxImageList* list);
  void SetButtonsImageList(wxImageList* list);
  void AssignImageList(wxImageList* list);
  void AssignStateImageList(wxImageList* list);
  void AssignButtonsImageList(wxImageList* list);
  // The main window's own copy of the tree style bits.
  void SetFlag(long flag);
  long GetFlag() const;

  // -------------------------------------------------------------------------- items
  // Only once, and only after at least one column exists; else an invalid id.
  wxTreeItemId AddRoot(const wxString& text, int image = -1, int selectedImage = -1,
                       wxTreeItemData* data = nullptr);
  // New last child of `parent`; the other columns are empty. `data` (owned by the item)
  // gets the new item's id. Invalid parent: invalid id.
  wxTreeItemId AppendItem(const wxTreeItemId& parent, const wxString& text, int image = -1,
                          int selectedImage = -1, wxTreeItemData* data = nullptr);
  wxTreeItemId PrependItem(const wxTreeItemId& parent, const wxString& text, int image = -1,
                           int selectedImage = -1, wxTreeItemData* data = nullptr);
  wxTreeItemId InsertItem(const wxTreeItemId& parent, const wxTreeItemId& previous,
                          const wxString& text, int image = -1, int selectedImage = -1,
                          wxTreeItemData* data = nullptr);
  wxTreeItemId InsertItem(const wxTreeItemId& parent, size_t index, const wxString& text,
                          int image = -1, int selectedImage = -1, wxTreeItemData* data = nullptr);
  // Deletes the item and its subtree (never the root).
  void Delete(const wxTreeItemId& item);
  void DeleteChildren(const wxTreeItemId& item);
  // Deletes the whole tree (one delete event, for the root).
  void DeleteRoot();

  size_t GetCount() const;
  size_t GetChildrenCount(const wxTreeItemId& item, bool recursively = true) const;

  wxString GetItemText(const wxTreeItemId& item) const;
  wxString GetItemText(const wxTreeItemId& item, int column) const;
  // Ignored for a negative column or one at or beyond the column count.
  void SetItemText(const wxTreeItemId& item, int column, const wxString& text);
  void SetItemText(const wxTreeItemId& item, const wxString& text);
  int GetItemImage(const wxTreeItemId& item, wxTreeItemIcon which = wxTreeItemIcon_Normal) const;
  int GetItemImage(const wxTreeItemId& item, int column,
                   wxTreeItemIcon which = wxTreeItemIcon_Normal) const;
  void SetItemImage(const wxTreeItemId& item, int image,
                    wxTreeItemIcon which = wxTreeItemIcon_Normal);
  void SetItemImage(const wxTreeItemId& item, int column, int image,
                    wxTreeItemIcon which = wxTreeItemIcon_Normal);
  // Storing neither deletes a previous pointer nor sets the data's id. The item deletes
  // the data it still holds when it is deleted.
  wxTreeItemData* GetItemData(const wxTreeItemId& item) const;
  void SetItemData(const wxTreeItemId& item, wxTreeItemData* data);
  void SetItemHasChildren(const wxTreeItemId& item, bool has = true);
  bool HasChildren(const wxTreeItemId& item) const;
  void SetItemBold(const wxTreeItemId& item, bool bold = true);
  bool GetItemBold(const wxTreeItemId& item) const;
  bool IsBold(const wxTreeItemId& item) const;
  void SetItemTextColour(const wxTreeItemId& item, const wxColour& colour);
  wxColour GetItemTextColour(const wxTreeItemId& item) const;
  void SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour);
  wxColour GetItemBackgroundColour(const wxTreeItemId& item) const;
  void SetItemFont(const wxTreeItemId& item, const wxFont& font);
  wxFont GetItemFont(const wxTreeItemId& item) const;
  void SetItemHeight(const wxTreeItemId& item, int height);
  int GetItemHeight(const wxTreeItemId& item) const;
  // -1 removes the marker; any other value shows image 4 of the normal list at x = 0.
  void SetImageFlag(const wxTreeItemId& item, int flag);
  // The main column's image is neither drawn nor given room.
  void TagTopRoot(const wxTreeItemId& item);
  bool IsExpanded(const wxTreeItemId& item) const;
  bool IsSelected(const wxTreeItemId& item) const;
  bool IsVisible(const wxTreeItemId& item, bool fullRow = false) const;

  // --------------------------------------------------------------------- navigation
  wxTreeItemId GetRootItem() const;
  // The item of the last single selection (plain click or key move); invalid after a
  // range selection.
  wxTreeItemId GetSelection() const;
  // Every selected item, depth first; returns the count.
  size_t GetSelections(wxArrayTreeItemIds& ids) const;
  wxTreeItemId GetItemParent(const wxTreeItemId& item) const;
  wxTreeItemId GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetPrevChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetLastChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetNextSibling(const wxTreeItemId& item) const;
  wxTreeItemId GetPrevSibling(const wxTreeItemId& item) const;
  // Depth first over the whole tree, expanded or not.
  wxTreeItemId GetNext(const wxTreeItemId& item) const;
  wxTreeItemId GetPrev(const wxTreeItemId& item) const;
  wxTreeItemId GetFirstExpandedItem() const;
  wxTreeItemId GetNextExpanded(const wxTreeItemId& item) const;
  wxTreeItemId GetPrevExpanded(const wxTreeItemId& item) const;
  wxTreeItemId GetFirstVisibleItem(bool fullRow = false) const;
  wxTreeItemId GetNextVisible(const wxTreeItemId& item, bool fullRow = false) const;
  wxTreeItemId GetPrevVisible(const wxTreeItemId& item, bool fullRow = false) const;

  // ------------------------------------------------------------ expansion, selection
  void Expand(const wxTreeItemId& item);
  void ExpandAll(const wxTreeItemId& item);
  void Collapse(const wxTreeItemId& item);
  void CollapseAndReset(const wxTreeItemId& item);
  void Toggle(const wxTreeItemId& item);
  // With a valid `lastItem`, selects the range between the two; else toggles `item`.
  // The hidden root is never selected.
  void SelectItem(const wxTreeItemId& item, const wxTreeItemId& lastItem = wxTreeItemId(),
                  bool unselectOthers = true);
  void SelectAll();
  void Unselect();
  void UnselectAll();

  // ---------------------------------------------------------------------- geometry
  void EnsureVisible(const wxTreeItemId& item);
  void ScrollTo(const wxTreeItemId& item);
  // `point` in the control's client coordinates; sets wxTREE_HITTEST_* flags and the
  // column hit (-1 for none).
  wxTreeItemId HitTest(const wxPoint& point, int& flags, int& column);
  wxTreeItemId HitTest(const wxPoint& point, int& flags);
  bool GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly = false) const;
  // A cell's rectangle in the item window's client coordinates, for an in-place editor;
  // the empty rectangle for an invalid item or a column out of range.
  wxRect GetItemRect(const wxTreeItemId& item, int column);

  // ------------------------------------------------------------------------- misc
  void SortChildren(const wxTreeItemId& item);
  // Searches from the item after `item` (mode: wxTLF_* bits), wrapping once; invalid
  // id when nothing matches.
  wxTreeItemId FindItem(const wxTreeItemId& item, const wxString& text, int mode = 0);
  void SetDragItem(const wxTreeItemId& item = wxTreeItemId());
  // Label editing is left to the owner: this does nothing.
  void EditLabel(const wxTreeItemId& item, int column = -1) {}
  void SetCheck(const wxTreeItemId& item, bool checked = true);
  bool IsChecked(const wxTreeItemId& item) const;
  void CheckAll();
  void UnCheckAll();

  // Handlers that no event table names: the control paints nothing itself (its two
  // child windows cover it). Each fills the client rectangle with a red brush and a
  // green pen; OnPaint as a paint handler, OnErase on the event's device context.
  void OnPaint(wxPaintEvent& event);
  void OnErase(wxEraseEvent& event);

 protected:
  wxSize DoGetBestSize() const override { return wxSize(200, 200); }
  void OnMouse(wxMouseEvent& event);
  void FillClientArea(wxDC& dc);

  wxTreeListHeaderWindow* m_header_win = nullptr;
  wxTreeListMainWindow* m_main_win = nullptr;
  int m_headerHidden = 0;
  int m_headerHeight = 0;

 private:
  wxDECLARE_EVENT_TABLE();
  wxDECLARE_DYNAMIC_CLASS(wxTreeListCtrl);
};

}  // namespace mctl
