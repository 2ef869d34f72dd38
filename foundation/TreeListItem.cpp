/*
 * Implements the row record and its pointer array. The array's Remove and Index are linear
 * searches in display order. An item keeps one text per column, a table of main-column images
 * indexed by wxTreeItemIcon, a separate array of images for other columns that grows on demand,
 * and an attribute object it may create and then own. Descendant counts are found by recursing
 * over its children.
 */
#include "foundation/TreeListItem.h"

#include <algorithm>

namespace mctl {

void wxArrayTreeListItems::Remove(wxTreeListItem* item) {
  // The search is linear and stops at the first match, so a pointer held twice loses only one
  // entry.
  auto it = std::find(begin(), end(), item);
  if (it != end()) erase(it);
}

int wxArrayTreeListItems::Index(const wxTreeListItem* item) const {
  auto it = std::find(begin(), end(), item);
  return it == end() ? -1 : static_cast<int>(it - begin());
}

wxTreeListItem::wxTreeListItem(wxTreeListMainWindow* owner, wxTreeListItem* parent,
                               int columnCount, int mainColumn, const wxString& text, int image,
                               int selImage, wxTreeItemData* data)
    : m_owner(owner),
      m_data(data),
      m_parent(parent),
      m_collapsed(1),
      m_selected(0),
      m_hasPlus(0),
      m_bold(0),
      m_ownsAttr(0),
      m_measured(0) {
  // Example: columnCount 3 with mainColumn 1 gives texts ["", text, ""]. With columnCount 0 no
  // texts are made, and GetText answers "" for every column.
  if (columnCount > 0) {
    m_texts.Alloc(columnCount);
    for (int i = 0; i < columnCount; ++i) m_texts.Add(i == mainColumn ? text : wxString());
  }
  m_images[wxTreeItemIcon_Normal] = static_cast<short>(image);
  m_images[wxTreeItemIcon_Selected] = static_cast<short>(selImage);
  // Expanded images start at -1, so GetCurrentImage falls back to the normal image until one is
  // set.
  m_images[wxTreeItemIcon_Expanded] = -1;
  m_images[wxTreeItemIcon_SelectedExpanded] = -1;
}

wxTreeListItem::~wxTreeListItem() {
  delete m_data;
  if (m_ownsAttr) delete m_attr;
}

const wxString& wxTreeListItem::GetText(int column) const {
  // A function-local static lets an out-of-range read return a reference that stays valid.
  static const wxString empty;
  if (column < 0 || column >= static_cast<int>(m_texts.GetCount())) return empty;
  return m_texts[column];
}

bool wxTreeListItem::SetText(int column, const wxString& text, int columnCount) {
  // The bound is the caller's column count, not the item's texts. Missing slots are padded with
  // empty strings: an item with 2 texts given column 3 of 5 ends with 4 texts.
  if (column < 0 || column >= columnCount) return false;
  while (static_cast<int>(m_texts.GetCount()) <= column) m_texts.Add(wxString());
  m_texts[column] = text;
  return true;
}

int wxTreeListItem::GetColumnImage(int column) const {
  if (column < 0 || column >= static_cast<int>(m_colImages.size())) return -1;
  return m_colImages[column];
}

void wxTreeListItem::SetColumnImage(int column, int image, int columnCount) {
  if (column < 0 || column >= columnCount) return;
  // The array grows to the full column count at once, with new entries at -1.
  if (static_cast<int>(m_colImages.size()) < columnCount) m_colImages.resize(columnCount, -1);
  m_colImages[column] = static_cast<short>(image);
}

int wxTreeListItem::GetCurrentImage() const {
  int image;
  if (m_collapsed)
    image = m_selected ? m_images[wxTreeItemIcon_Selected] : m_images[wxTreeItemIcon_Normal];
  else
    image = m_selected ? m_images[wxTreeItemIcon_SelectedExpanded]
                       : m_images[wxTreeItemIcon_Expanded];
  // Example: an expanded, unselected item whose Expanded image is -1 shows its Normal image.
  return image == -1 ? m_images[wxTreeItemIcon_Normal] : image;
}

size_t wxTreeListItem::GetChildrenCount(bool recursively) const {
  size_t count = m_children.size();
  if (recursively)
    for (const wxTreeListItem* child : m_children) count += child->GetChildrenCount(true);
  return count;
}

wxItemAttr& wxTreeListItem::Attr() {
  // The attributes are created on first use. m_ownsAttr marks them for deletion in the destructor.
  if (!m_attr) {
    m_attr = new wxItemAttr;
    m_ownsAttr = 1;
  }
  return *m_attr;
}

}  // namespace mctl
