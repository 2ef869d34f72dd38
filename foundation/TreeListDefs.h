// Shared constants of the multi-column tree-list family (namespace mctl): the style
// bits of our own that extend the toolkit's wxTR_* bits, the column-cell hit flag and
// the find modes of FindItem. The toolkit's own tree-list header is never included.
#pragma once

#include <wx/treebase.h>

#include <vector>

namespace mctl {

class wxTreeListItem;
class wxTreeListMainWindow;
class wxTreeListHeaderWindow;
class wxTreeListCtrl;

// Style bits of our own; the others (wxTR_HAS_BUTTONS, wxTR_NO_LINES, wxTR_MULTIPLE,
// wxTR_HIDE_ROOT, wxTR_FULL_ROW_HIGHLIGHT, ...) are the toolkit's.
enum : long {
  // A row of an item with children paints only its first shown column, across all
  // columns, and no column lines.
  wxTR_PARENT_ROW_SPAN = 0x0002,
  // Button room only for items with children; leaves start 4 pixels from the edge.
  wxTR_LEAF_FLUSH = 0x0100,
  // Item texts come from wxTreeListCtrl::OnGetItemText.
  wxTR_OWNER_TEXT = 0x4000,
  // No header (height 0); rows get vertical column lines.
  wxTR_NO_HEADER = 0x8000,
};

// Hit flag of our own: the point is in a cell of a column other than the main one.
enum : int { wxTREE_HITTEST_ONCOLUMNCELL = 0x2000 };

// Mode bits of FindItem. Navigation bits are tested in the order siblings, visible,
// expanded; none of them walks the whole tree depth first.
enum : int {
  wxTLF_EXPANDED = 0x01,
  wxTLF_VISIBLE = 0x02,
  wxTLF_SIBLINGS = 0x04,
  wxTLF_PARTIAL = 0x10,
  wxTLF_NOCASE = 0x20,
};

// Plain (non-owning) array of item pointers in display order.
class wxArrayTreeListItems : public std::vector<wxTreeListItem*> {
 public:
  // Removes the first occurrence of `item`; nothing when absent.
  void Remove(wxTreeListItem* item);
  // Index of `item`, or -1.
  int Index(const wxTreeListItem* item) const;
  wxTreeListItem* Last() const { return empty() ? nullptr : back(); }
};

}  // namespace mctl
