// The item window of a tree-list control (namespace mctl): a scrolled window below the
// header that owns the item tree, lays out the rows at idle time, paints them column by
// column (optionally in the striped Mac style) and handles mouse, keyboard, selection,
// expansion, dragging, type-ahead and check marks. Owner controls reach it through
// wxTreeListCtrl::GetMainWindow to parent in-place editors or set a drop target.
// GUI thread only; every event is delivered synchronously.
#pragma once

#include <vector>

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/imaglist.h>
#include <wx/pen.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>
#include <wx/treebase.h>

#include "foundation/TreeListDefs.h"
#include "foundation/TreeListTree.h"

namespace mctl {

class wxTreeListMainWindow;

// Start delay of a label edit; its expiry does nothing (editing is left to the owner).
class wxTreeListRenameTimer : public wxTimer {
 public:
  explicit wxTreeListRenameTimer(wxTreeListMainWindow* owner) : m_owner(owner) {}
  void Notify() override {}

 private:
  wxTreeListMainWindow* m_owner;
};

class wxTreeListMainWindow : public wxScrolledWindow {
 public:
  wxTreeListMainWindow(wxTreeListCtrl* parent, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style, const wxValidator& validator,
                       const wxString& name = "wxtreelistmainwindow");
  ~wxTreeListMainWindow() override;

  // Wiring done by the control right after creation.
  void SetHeaderWindow(wxTreeListHeaderWindow* header) { m_header = header; }
  wxTreeListCtrl* GetOwnerCtrl() const { return m_owner; }

  // The item tree and its references (current item, anchor, selected item, ...).
  const TreeListTree& GetTree() const { return m_tree; }

  // Looks and measures.
  void EnableMacStyle(bool on) { m_macStyle = on; }
  bool IsMacStyle() const { return m_macStyle; }
  // Where the main column's text of a row without children or image begins, from the
  // column's left edge (buttons reserve their room even then).
  int LeafTextIndent() const;
  unsigned int GetIndent() const { return m_indent; }
  void SetIndent(unsigned int indent);
  unsigned int GetLineSpacing() const { return m_linespacing; }
  void SetLineSpacing(unsigned int spacing);
  int GetLineHeight() const { return m_lineHeight; }
  int GetLineHeight(const wxTreeListItem* item) const;
  long GetFlag() const { return m_treeStyle; }
  void SetFlag(long style);
  void SetWindowStyleFlag(long style) override;
  int GetMainColumn() const { return m_mainColumn; }
  void SetMainColumn(int column);
  bool IsLayoutDirty() const { return m_dirty; }
  // Paints the part `area` (unscrolled pixels) of the view on `dc`, which the caller
  // has prepared for scrolling (PrepareDC): the paint handler's work, also usable to
  // draw the view into a bitmap.
  void PaintArea(wxDC& dc, const wxRect& area);
  // Number of paint events handled so far (for measurements and tests).
  long GetPaintCount() const { return m_paintCount; }
  void MarkDirty() { m_dirty = true; }

  // Image lists. Set* stores without ownership, Assign* with ownership; replacing an
  // owned list deletes it.
  wxImageList* GetImageList() const { return m_imageListNormal; }
  wxImageList* GetStateImageList() const { return m_imageListState; }
  wxImageList* GetButtonsImageList() const { return m_imageListButtons; }
  void SetImageList(wxImageList* list);
  void SetStateImageList(wxImageList* list);
  void SetButtonsImageList(wxImageList* list);
  void AssignImageList(wxImageList* list);
  void AssignStateImageList(wxImageList* list);
  void AssignButtonsImageList(wxImageList* list);

  // Items; an invalid id makes each a no-op with a neutral result.
  size_t GetCount() const { return m_tree.GetCount(); }
  wxString GetItemText(const wxTreeItemId& item, int column) const;
  void SetItemText(const wxTreeItemId& item, int column, const wxString& text);
  int GetItemImage(const wxTreeItemId& item, int column, wxTreeItemIcon which) const;
  void SetItemImage(const wxTreeItemId& item, int column, int image, wxTreeItemIcon which);
  wxTreeItemData* GetItemData(const wxTreeItemId& item) const;
  void SetItemData(const wxTreeItemId& item, wxTreeItemData* data);
  void SetItemHasChildren(const wxTreeItemId& item, bool has);
  void SetItemBold(const wxTreeItemId& item, bool bold);
  bool IsBold(const wxTreeItemId& item) const;
  void SetItemTextColour(const wxTreeItemId& item, const wxColour& colour);
  void SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour);
  void SetItemFont(const wxTreeItemId& item, const wxFont& font);
  wxColour GetItemTextColour(const wxTreeItemId& item) const;
  wxColour GetItemBackgroundColour(const wxTreeItemId& item) const;
  wxFont GetItemFont(const wxTreeItemId& item) const;
  virtual void SetItemHeight(const wxTreeItemId& item, int height);
  int GetItemHeight(const wxTreeItemId& item) const;
  void SetImageFlag(const wxTreeItemId& item, int flag);
  void TagTopRoot(const wxTreeItemId& item);
  bool IsExpanded(const wxTreeItemId& item) const;
  bool IsSelected(const wxTreeItemId& item) const;
  bool HasChildren(const wxTreeItemId& item) const;
  size_t GetChildrenCount(const wxTreeItemId& item, bool recursively) const;
  bool IsVisible(const wxTreeItemId& item, bool fullRow) const;

  // Navigation.
  wxTreeItemId GetRootItem() const;
  wxTreeItemId GetSelection() const;
  size_t GetSelections(wxArrayTreeItemIds& ids) const;
  wxTreeItemId GetItemParent(const wxTreeItemId& item) const;
  wxTreeItemId GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetPrevChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetLastChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetNextSibling(const wxTreeItemId& item) const;
  wxTreeItemId GetPrevSibling(const wxTreeItemId& item) const;
  wxTreeItemId GetNext(const wxTreeItemId& item) const;
  wxTreeItemId GetPrev(const wxTreeItemId& item) const;
  wxTreeItemId GetFirstExpandedItem() const;
  wxTreeItemId GetNextExpanded(const wxTreeItemId& item) const;
  wxTreeItemId GetPrevExpanded(const wxTreeItemId& item) const;
  wxTreeItemId GetFirstVisibleItem(bool fullRow) const;
  wxTreeItemId GetNextVisible(const wxTreeItemId& item, bool fullRow) const;
  wxTreeItemId GetPrevVisible(const wxTreeItemId& item, bool fullRow) const;

  // Structure. Every change marks the layout dirty; it is redone at the next idle time.
  wxTreeItemId AddRoot(const wxString& text, int image, int selImage, wxTreeItemData* data);
  wxTreeItemId InsertItem(const wxTreeItemId& parent, size_t index, const wxString& text,
                          int image, int selImage, wxTreeItemData* data);
  wxTreeItemId InsertItem(const wxTreeItemId& parent, const wxTreeItemId& after,
                          const wxString& text, int image, int selImage, wxTreeItemData* data);
  void Delete(const wxTreeItemId& item);
  void DeleteChildren(const wxTreeItemId& item);
  void DeleteRoot();
  void SortChildren(const wxTreeItemId& item);
  virtual int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b);

  // Expansion (sends the vetoable expanding/collapsing events).
  void Expand(const wxTreeItemId& item);
  void ExpandAll(const wxTreeItemId& item);
  void Collapse(const wxTreeItemId& item);
  void CollapseAndReset(const wxTreeItemId& item);
  void Toggle(const wxTreeItemId& item);

  // Selection (sends the vetoable changing event and the changed event).
  void SelectItem(const wxTreeItemId& item, const wxTreeItemId& lastItem = wxTreeItemId(),
                  bool unselectOthers = true);
  void SelectAll();
  void Unselect();
  void UnselectAll();

  // Scrolling and geometry, in the item window's client coordinates.
  void EnsureVisible(const wxTreeItemId& item);
  void ScrollTo(const wxTreeItemId& item);
  void AdjustMyScrollbars();
  wxTreeItemId HitTest(const wxPoint& point, int& flags, int& column);
  bool GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly) const;
  wxRect GetItemRect(const wxTreeItemId& item, int column);
  int GetItemWidth(int column, wxTreeListItem* item);
  int GetBestColumnWidth(int column, wxTreeItemId parent = wxTreeItemId());

  // Search, drag target, check marks and the editing hooks.
  wxTreeItemId FindItem(const wxTreeItemId& item, const wxString& text, int mode);
  void SetDragItem(const wxTreeItemId& item);
  void SetCheck(const wxTreeItemId& item, bool checked);
  bool IsChecked(const wxTreeItemId& item) const;
  void CheckAll();
  void UnCheckAll();
  void EditLabel(const wxTreeItemId& item, int column) {}
  void OnRenameTimer() {}
  void OnRenameAccept();

  // Layout and repaint helpers.
  void CalculateLineHeight();
  void CalculatePositions();
  void RefreshLine(wxTreeListItem* item);
  void RefreshSubtree(wxTreeListItem* item);
  void RefreshSelected();
  void RefreshSelectedUnder(wxTreeListItem* item);

  // Toolkit overrides; each repaints when the toolkit accepted the change.
  void SetFocus() override;
  bool SetFont(const wxFont& font) override;
  bool SetBackgroundColour(const wxColour& colour) override;
  bool SetForegroundColour(const wxColour& colour) override;
  // Every change of the view position passes here; a horizontal one repaints the
  // header at once so the titles stay above their cells.
  void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

 private:
  friend class wxTreeListHeaderWindow;

  static wxTreeListItem* Item(const wxTreeItemId& id) {
    return static_cast<wxTreeListItem*>(id.GetID());
  }
  int ColumnCount() const;
  bool HasButtons() const;
  void DeleteNotify(wxTreeListItem* item);
  wxTreeListItem* NextVisible(wxTreeListItem* item, bool fullRow) const;
  const wxString& TextOf(const wxTreeListItem* item, int column) const;
  void SendTreeEvent(wxTreeEvent& event);
  // Sends a changing/expanding/collapsing event; true when a handler vetoed it.
  bool SendVetoable(wxTreeEvent& event);

  // Layout and painting.
  const wxFont& ItemFont(const wxTreeListItem* item) const;
  void CalculateSize(wxTreeListItem* item);
  void EnsureWidth(wxTreeListItem* item) const;
  void CalculateLevel(wxTreeListItem* item, int level, int& y, int x_colstart);
  int ColumnStart() const;
  void MeasureButtonsAndImages();
  void PaintStripes(wxDC& dc, int bandHeight);
  // Paints the row of `item` (a shown row at `level`) at y, when it meets the area
  // being repainted, and advances y by the row's height.
  void PaintLevel(wxTreeListItem* item, wxDC& dc, int level, int& y, int x_colstart);
  // The parts of the tree lines that cross the row band (top, h) of `item`.
  void PaintTreeLines(wxTreeListItem* item, wxDC& dc, int level, int top, int h, int x_colstart);

  // The shown rows in display order (m_rows), kept by the layout and rebuilt by a
  // paint that finds them stale, so that painting visits only the rows it repaints.
  bool RowsValid() const { return m_rowsVersion == m_dirty.Version(); }
  void AddRow(wxTreeListItem* item) { m_rows.push_back(item); }
  void BuildRows();
  void CollectRows(wxTreeListItem* item, int level);
  // The painted top of row k: k line heights, or the sum of the heights above it.
  int RowTop(size_t k) const;
  void UpdateRowTops();
  // Index of the first row whose band reaches below y.
  size_t FirstRowAt(int y) const;
  // Level of a shown item: its number of ancestors (the root is level 0).
  static int LevelOf(const wxTreeListItem* item);
  int RowX(int level, int x_colstart) const;
  // Stores the painted position of every shown row once the geometry they depend on
  // has changed since the last time; a paint stores those of the rows it paints.
  void StorePositions(int x_colstart);
  void PaintItem(wxTreeListItem* item, wxDC& dc);
  wxTreeListItem* HitTestItem(wxTreeListItem* item, const wxPoint& point, int& flags,
                              int& column, int level);
  int TreeExtent() const;

  // Input.
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event) {}
  void OnIdle(wxIdleEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnSetFocusEvent(wxFocusEvent& event);
  void OnKillFocusEvent(wxFocusEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void EndDrag(wxMouseEvent& event, wxTreeListItem* item);
  void DoSelect(wxTreeListItem* item, bool shift, bool ctrl);
  void MoveTo(wxTreeListItem* newItem, const wxKeyEvent& event);
  void DeleteOwnedImageLists();

  bool m_macStyle = false;
  wxTreeListCtrl* m_owner;
  wxTreeListHeaderWindow* m_header = nullptr;
  int m_mainColumn = 0;
  wxFont m_normalFont;
  wxFont m_boldFont;
  int m_normalTextHeight = 0;  // label heights in the two fonts
  int m_boldTextHeight = 0;
  TreeListTree m_tree;
  int m_curColumn = -1;
  int m_btnWidth = 0, m_btnWidth2 = 0, m_btnHeight = 0, m_btnHeight2 = 0;
  int m_imgWidth = 0, m_imgWidth2 = 0, m_imgHeight = 0, m_imgHeight2 = 0;
  unsigned short m_indent = 16;
  int m_lineHeight = 10;
  unsigned short m_linespacing = 4;
  wxPen m_dottedPen;
  wxBrush m_hilightBrush;
  wxBrush m_hilightUnfocusedBrush;
  bool m_hasFocus = false;
  // The layout is dirty: set by every structural change, cleared by the idle layout.
  // Every setting moves the version, so lists built from the tree know they are stale.
  class LayoutFlag {
   public:
    LayoutFlag& operator=(bool on) {
      m_on = on;
      if (on) ++m_version;
      return *this;
    }
    operator bool() const { return m_on; }
    unsigned Version() const { return m_version; }

   private:
    bool m_on = false;
    unsigned m_version = 0;
  };
  LayoutFlag m_dirty;
  std::vector<wxTreeListItem*> m_rows;  // shown rows in display order; not owned
  unsigned m_rowsVersion = ~0u;         // m_dirty's version when m_rows was built
  std::vector<int> m_rowTops;           // painted tops, for variable row heights only
  bool m_rowTopsStale = true;           // a row's height changed since m_rowTops
  // What the stored positions of all shown rows were computed with.
  struct RowGeometry {
    unsigned rowsVersion = ~0u;
    int lineHeight = 0, x_colstart = 0, indent = 0, btnWidth = 0;
    long style = 0;
    bool operator==(const RowGeometry& o) const {
      return rowsVersion == o.rowsVersion && lineHeight == o.lineHeight &&
             x_colstart == o.x_colstart && indent == o.indent && btnWidth == o.btnWidth &&
             style == o.style;
    }
  };
  RowGeometry m_storedGeometry;
  long m_treeStyle;
  bool m_ownsImageListNormal = false;
  bool m_ownsImageListState = false;
  bool m_ownsImageListButtons = false;
  bool m_isDragging = false;
  bool m_lastOnSame = false;
  bool m_left_down_selection = false;
  wxImageList* m_imageListNormal = nullptr;
  wxImageList* m_imageListState = nullptr;
  wxImageList* m_imageListButtons = nullptr;
  wxImageList* m_imageListExtra = nullptr;
  int m_dragCount = 0;
  wxTimer m_dragTimer;
  wxTreeListRenameTimer m_renameTimer;
  wxString m_editText;
  wxTimer m_findTimer;
  wxString m_findStr;
  wxRect m_updateBox;  // area being repainted, unscrolled; valid inside OnPaint only
  long m_paintCount = 0;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace mctl
