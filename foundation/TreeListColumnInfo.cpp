/*
 * A pointer array that owns a heap copy of every column info it holds. Copying the array
 * deep-copies the infos, and each removal deletes them.
 */
#include "foundation/TreeListColumnInfo.h"

namespace mctl {

const wxTreeListColumnInfo wxInvalidTreeListColumnInfo(wxEmptyString, 100, 0, -1, true, false);

wxArrayTreeListColumnInfo::wxArrayTreeListColumnInfo(const wxArrayTreeListColumnInfo& other) {
  for (const wxTreeListColumnInfo* info : other.m_items) Add(*info);
}

wxArrayTreeListColumnInfo& wxArrayTreeListColumnInfo::operator=(
    const wxArrayTreeListColumnInfo& other) {
  // Without this check, self-assignment would run Empty and delete the very items it then copies.
  if (this != &other) {
    Empty();
    for (const wxTreeListColumnInfo* info : other.m_items) Add(*info);
  }
  return *this;
}

void wxArrayTreeListColumnInfo::Add(const wxTreeListColumnInfo& info, size_t copies) {
  Insert(info, m_items.size(), copies);
}

void wxArrayTreeListColumnInfo::Insert(const wxTreeListColumnInfo& info, size_t before,
                                       size_t copies) {
  // A position past the end is ignored; a position equal to the size appends.
  if (before > m_items.size()) return;
  // The copies stay together in front of the old element. For example, [A, B] with Insert(X, 1, 2)
  // gives [A, X, X, B].
  for (size_t i = 0; i < copies; ++i)
    m_items.insert(m_items.begin() + before + i, new wxTreeListColumnInfo(info));
}

void wxArrayTreeListColumnInfo::RemoveAt(size_t index, size_t count) {
  if (index >= m_items.size()) return;
  // The count is clamped to the end. On 5 items, RemoveAt(3, 10) removes items 3 and 4.
  if (count > m_items.size() - index) count = m_items.size() - index;
  for (size_t i = index; i < index + count; ++i) delete m_items[i];
  m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}

// Matches by address, not by value. Only a reference to an element held by this array is found; an
// equal copy returns -1.
int wxArrayTreeListColumnInfo::Index(const wxTreeListColumnInfo& info, bool fromEnd) const {
  const int n = static_cast<int>(m_items.size());
  if (fromEnd) {
    for (int i = n - 1; i >= 0; --i)
      if (m_items[i] == &info) return i;
  } else {
    for (int i = 0; i < n; ++i)
      if (m_items[i] == &info) return i;
  }
  return -1;
}

void wxArrayTreeListColumnInfo::Empty() {
  for (wxTreeListColumnInfo* info : m_items) delete info;
  m_items.clear();
}

}  // namespace mctl
