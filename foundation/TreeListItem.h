// One row of a tree-list control (namespace mctl): one text per column, images, the
// client data it owns, its children and the layout values the item window stores.
// Items are created and freed only by TreeListTree; GUI thread only.
#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/itemattr.h>
#include <wx/treebase.h>

#include <cstdint>

#include "foundation/TreeListDefs.h"

namespace mctl {

class wxTreeListItem {
 public:
  // The item gets `columnCount` texts, all empty but the main column's `text`. It takes
  // ownership of `data` (may be null).
  wxTreeListItem(wxTreeListMainWindow* owner, wxTreeListItem* parent, int columnCount,
                 int mainColumn, const wxString& text, int image, int selImage,
                 wxTreeItemData* data);
  // Deletes the client data and owned attributes; never the children (the tree does).
  ~wxTreeListItem();
  wxTreeListItem(const wxTreeListItem&) = delete;
  wxTreeListItem& operator=(const wxTreeListItem&) = delete;

  // Texts: a column outside the item's texts reads as "".
  const wxString& GetText(int column) const;
  // Sets a column's text; grows the texts up to `columnCount` only (column < columnCount).
  // Returns false when the column was ignored.
  bool SetText(int column, const wxString& text, int columnCount);
  const wxArrayString& GetTexts() const { return m_texts; }

  // Images: `which` is a wxTreeItemIcon value. Column images for columns other than
  // the main one live in their own array, grown on demand (new entries -1).
  int GetImage(wxTreeItemIcon which = wxTreeItemIcon_Normal) const { return m_images[which]; }
  void SetImage(int image, wxTreeItemIcon which) { m_images[which] = static_cast<short>(image); }
  int GetColumnImage(int column) const;
  void SetColumnImage(int column, int image, int columnCount);
  // The main column's image for the item's current state (-1 falls back to normal).
  int GetCurrentImage() const;

  wxTreeItemData* GetData() const { return m_data; }
  void SetData(wxTreeItemData* data) { m_data = data; }

  wxArrayTreeListItems& GetChildren() { return m_children; }
  const wxArrayTreeListItems& GetChildren() const { return m_children; }
  wxTreeListItem* GetParent() const { return m_parent; }
  wxTreeListMainWindow* GetOwner() const { return m_owner; }
  // Has an expand button: has-plus bit or children.
  bool HasChildren() const { return m_hasPlus || !m_children.empty(); }
  bool HasPlus() const { return m_hasPlus; }
  void SetHasPlus(bool value) { m_hasPlus = value; }
  // Number of descendants (children only unless `recursively`).
  size_t GetChildrenCount(bool recursively = true) const;

  bool IsExpanded() const { return !m_collapsed; }
  void Expand() { m_collapsed = false; }
  void Collapse() { m_collapsed = true; }
  bool IsSelected() const { return m_selected; }
  void SetHilight(bool selected) { m_selected = selected; }
  bool IsBold() const { return m_bold; }
  void SetBold(bool bold) { m_bold = bold; }

  // Attributes are created on first use and then owned by the item.
  wxItemAttr* GetAttributes() const { return m_attr; }
  wxItemAttr& Attr();

  int GetCheck() const { return m_check; }
  void SetCheck(int state) { m_check = static_cast<uint8_t>(state); }
  bool IsNoImage() const { return m_noImage != 0; }
  void SetNoImage() { m_noImage = 1; }
  int GetMarker() const { return m_marker; }
  void SetMarker(int marker) { m_marker = marker; }

  // Layout values, in unscrolled pixels of the item window.
  int GetX() const { return m_x; }
  int GetY() const { return m_y; }
  void SetX(int x) { m_x = x; }
  void SetY(int y) { m_y = y; }
  int GetTextX() const { return m_textX; }
  void SetTextX(int x) { m_textX = x; }
  int GetWidth() const { return m_width; }
  void SetWidth(int w) { m_width = static_cast<short>(w); }
  int GetHeight() const { return m_height; }
  void SetHeight(int h) { m_height = static_cast<uint8_t>(h > 255 ? 255 : (h < 0 ? 0 : h)); }
  // Whether the main-column label was measured since its text or font last changed.
  bool IsMeasured() const { return m_measured; }
  void SetMeasured(bool value) { m_measured = value; }
  // Last known position among the parent's children; a hint that TreeListTree repairs.
  int GetIndexHint() const { return m_indexHint; }
  void SetIndexHint(int index) const { m_indexHint = index; }

 private:
  uint8_t m_check = 0;
  uint8_t m_noImage = 0;
  int m_marker = -1;
  wxTreeListMainWindow* m_owner;
  wxArrayString m_texts;
  wxTreeItemData* m_data;
  wxArrayTreeListItems m_children;
  wxTreeListItem* m_parent;
  wxItemAttr* m_attr = nullptr;
  short m_images[wxTreeItemIcon_Max];
  std::vector<short> m_colImages;
  int m_x = 0;
  int m_y = 0;
  int m_textX = 0;
  short m_width = 0;
  uint8_t m_height = 0;
  mutable int m_indexHint = 0;
  unsigned m_collapsed : 1;
  unsigned m_selected : 1;
  unsigned m_hasPlus : 1;
  unsigned m_bold : 1;
  unsigned m_ownsAttr : 1;
  unsigned m_measured : 1;
};

}  // namespace mctl
