/*
 * Owns the item tree of a tree-list control and keeps every outside pointer into it consistent
 * while items are created and deleted. AddRoot and InsertItem build items and point their item
 * data back at them. Delete, DeleteChildren and DeleteRoot all end in DeleteSubtree, which frees
 * children before their parent and runs Forget on each freed item, so the five reference fields
 * and every registered ItemWatch drop it. Navigation walks child arrays depth first, with per-item
 * index hints making sibling steps cheap. FindItem and ForRange are built on these steps.
 */
#include "foundation/TreeListTree.h"

#include <algorithm>

#include "foundation/TreeListItem.h"

namespace mctl {

TreeListTree::ItemWatch::ItemWatch(TreeListTree& tree, wxTreeListItem* item)
    : m_tree(tree), m_item(item) {
  // Registration lets Forget null m_item when the item is freed; the destructor reaches back into
  // the tree, so the tree must outlive every watch.
  m_tree.m_watches.push_back(this);
}

TreeListTree::ItemWatch::~ItemWatch() {
  auto& w = m_tree.m_watches;
  // The constructor added this watch exactly once, so find always lands on it.
  w.erase(std::find(w.begin(), w.end(), this));
}

// No notify here, so no handler runs while the tree is torn down.
TreeListTree::~TreeListTree() { DeleteRoot(nullptr); }

wxTreeListItem* TreeListTree::AddRoot(wxTreeListMainWindow* owner, int columnCount,
                                      int mainColumn, const wxString& text, int image,
                                      int selImage, wxTreeItemData* data) {
  // A second root or a root without columns is refused with null.
  if (m_root || columnCount <= 0) return nullptr;
  m_root = new wxTreeListItem(owner, nullptr, columnCount, mainColumn, text, image, selImage, data);
  if (data) data->SetId(wxTreeItemId(m_root));
  // A hidden root is expanded with a plus so its children show as the top level.
  if (m_rootHidden) {
    m_root->SetHasPlus(true);
    m_root->Expand();
    current = nullptr;  // the root's first child, which does not exist yet
  }
  return m_root;
}

wxTreeListItem* TreeListTree::InsertItem(wxTreeListItem* parent, size_t index, int columnCount,
                                         int mainColumn, const wxString& text, int image,
                                         int selImage, wxTreeItemData* data) {
  if (!parent) return nullptr;
  auto* item = new wxTreeListItem(parent->GetOwner(), parent, columnCount, mainColumn, text, image,
                                  selImage, data);
  if (data) data->SetId(wxTreeItemId(item));
  auto& children = parent->GetChildren();
  // An index past the end appends: index 10 with 3 children becomes 3.
  if (index > children.size()) index = children.size();
  children.insert(children.begin() + index, item);
  // Hints of the siblings after `index` are now stale; SiblingIndex renews them on first use.
  item->SetIndexHint(static_cast<int>(index));
  return item;
}

bool TreeListTree::IsAncestorOrSelf(const wxTreeListItem* ancestor, const wxTreeListItem* item) {
  for (; item; item = item->GetParent())
    if (item == ancestor) return true;
  return false;
}

void TreeListTree::Forget(wxTreeListItem* item) {
  // Each of the item window's references that points at the freed item is cleared.
  for (wxTreeListItem** ref : {&current, &anchor, &selected, &drag, &edit})
    if (*ref == item) *ref = nullptr;
  for (ItemWatch* w : m_watches)
    if (w->m_item == item) w->m_item = nullptr;
}

void TreeListTree::DeleteSubtree(wxTreeListItem* item, const DeleteNotify& notify) {
  DeleteChildren(item, notify);
  Forget(item);
  // The item itself is not passed to notify here; Delete and DeleteChildren do that before calling
  // in.
  delete item;
}

void TreeListTree::DeleteChildren(wxTreeListItem* item, const DeleteNotify& notify) {
  if (!item) return;
  // Detach first: a handler that walks the tree never meets half-deleted children.
  wxArrayTreeListItems children;
  // The swap leaves the item's child array empty before any child is reported or freed.
  children.swap(item->GetChildren());
  for (wxTreeListItem* child : children) {
    // Each child is reported before its own subtree, so parents come before their children.
    if (notify) notify(child);
    DeleteSubtree(child, notify);
  }
}

void TreeListTree::Delete(wxTreeListItem* item, const DeleteNotify& notify) {
  // The root is only deleted through DeleteRoot.
  if (!item || item == m_root) return;
  wxTreeListItem* parent = item->GetParent();
  // An item no longer among its parent's children is already being deleted (a delete
  // handler asked again): deleting it twice would free it twice.
  const int index = parent ? parent->GetChildren().Index(item) : -1;
  if (index < 0) return;
  // When the anchor lies in the doomed subtree it moves to the parent, since the parent survives.
  if (anchor && IsAncestorOrSelf(item, anchor))
    anchor = IsHiddenRoot(parent) ? nullptr : parent;
  // Unlinking before notify means a repeated Delete from the handler finds no index and stops.
  parent->GetChildren().erase(parent->GetChildren().begin() + index);
  if (notify) notify(item);
  DeleteSubtree(item, notify);
}

void TreeListTree::DeleteRoot(const DeleteNotify& notify) {
  if (!m_root) return;
  if (notify) notify(m_root);
  // Clearing m_root before the subtree goes also makes a nested DeleteRoot return at once.
  current = nullptr;
  selected = nullptr;
  wxTreeListItem* root = m_root;
  m_root = nullptr;
  DeleteSubtree(root, nullptr);
}

// Zero without a root.
size_t TreeListTree::GetCount() const { return m_root ? m_root->GetChildrenCount(true) : 0; }

wxTreeListItem* TreeListTree::GetFirstShown() const {
  if (!m_root) return nullptr;
  if (!m_rootHidden) return m_root;
  return m_root->GetChildren().empty() ? nullptr : m_root->GetChildren()[0];
}

namespace {
// Position of `item` among its siblings in constant time while nothing moved; one pass
// over the siblings renews every hint after an insertion or removal.
int SiblingIndex(const wxTreeListItem* item) {
  const auto& siblings = item->GetParent()->GetChildren();
  const int hint = item->GetIndexHint();
  // The hint is trusted only if it is in range and the sibling at that slot is this item.
  if (hint >= 0 && hint < static_cast<int>(siblings.size()) && siblings[hint] == item) return hint;
  // On a miss every sibling's hint is rewritten, so following lookups in this array hit.
  for (size_t i = 0; i < siblings.size(); ++i) siblings[i]->SetIndexHint(static_cast<int>(i));
  return siblings.Index(item);
}
}  // namespace

wxTreeListItem* TreeListTree::GetNextSibling(const wxTreeListItem* item) {
  if (!item || !item->GetParent()) return nullptr;
  const auto& siblings = item->GetParent()->GetChildren();
  const int i = SiblingIndex(item);
  return (i >= 0 && i + 1 < static_cast<int>(siblings.size())) ? siblings[i + 1] : nullptr;
}

wxTreeListItem* TreeListTree::GetPrevSibling(const wxTreeListItem* item) {
  if (!item || !item->GetParent()) return nullptr;
  const auto& siblings = item->GetParent()->GetChildren();
  const int i = SiblingIndex(item);
  return i > 0 ? siblings[i - 1] : nullptr;
}

namespace {
wxTreeListItem* NextUpward(const wxTreeListItem* item) {
  for (; item; item = item->GetParent()) {
    // With no next sibling, climb to the parent and try its next sibling, up to the root.
    if (wxTreeListItem* s = TreeListTree::GetNextSibling(item)) return s;
  }
  return nullptr;
}
}  // namespace

wxTreeListItem* TreeListTree::GetNext(const wxTreeListItem* item) {
  if (!item) return nullptr;
  if (!item->GetChildren().empty()) return item->GetChildren()[0];
  return NextUpward(item);
}

wxTreeListItem* TreeListTree::GetNextExpanded(const wxTreeListItem* item) const {
  if (!item) return nullptr;
  // A hidden root's children are walked even if it is not expanded.
  if ((item->IsExpanded() || IsHiddenRoot(item)) && !item->GetChildren().empty())
    return item->GetChildren()[0];
  return NextUpward(item);
}

wxTreeListItem* TreeListTree::GetPrev(const wxTreeListItem* item) const {
  if (!item) return nullptr;
  wxTreeListItem* prev = GetPrevSibling(item);
  // A first child's predecessor is its parent.
  if (!prev) return item->GetParent();
  while (!prev->GetChildren().empty()) prev = prev->GetChildren().Last();
  return prev;
}

wxTreeListItem* TreeListTree::GetPrevExpanded(const wxTreeListItem* item) const {
  if (!item) return nullptr;
  wxTreeListItem* prev = GetPrevSibling(item);
  if (!prev) return item->GetParent();
  while (prev->IsExpanded() && !prev->GetChildren().empty()) prev = prev->GetChildren().Last();
  return prev;
}

void TreeListTree::GetSelections(std::vector<wxTreeListItem*>& out) const {
  for (wxTreeListItem* item = m_root; item; item = GetNext(item))
    if (item->IsSelected() && !IsHiddenRoot(item)) out.push_back(item);
}

void TreeListTree::ForRange(wxTreeListItem* first, wxTreeListItem* last,
                            const std::function<void(wxTreeListItem*)>& fn) const {
  for (wxTreeListItem* item = first; item; item = GetNextExpanded(item)) {
    if (!IsHiddenRoot(item)) fn(item);
    // If `last` is never met the walk runs to the end of the expanded order.
    if (item == last) break;
  }
}

wxTreeListItem* TreeListTree::FindItem(
    wxTreeListItem* start, const wxString& text, int mode, int mainColumn,
    const std::function<wxTreeListItem*(wxTreeListItem*)>& visibleStep) const {
  auto step = [&](wxTreeListItem* item) -> wxTreeListItem* {
    // Mode bits are checked in this order: siblings, then visible, then expanded, else every item.
    if (mode & wxTLF_SIBLINGS) return GetNextSibling(item);
    if (mode & wxTLF_VISIBLE) return visibleStep ? visibleStep(item) : GetNextExpanded(item);
    if (mode & wxTLF_EXPANDED) return GetNextExpanded(item);
    return GetNext(item);
  };
  auto matches = [&](const wxTreeListItem* item) {
    wxString itemText = item->GetText(mainColumn);
    // Partial matching cuts the item text to the search length: "Folder" against "Fo" becomes
    // "Fo".
    if (mode & wxTLF_PARTIAL) itemText.Truncate(text.length());
    return (mode & wxTLF_NOCASE) ? itemText.CmpNoCase(text) == 0 : itemText == text;
  };
  // Without a start, or when nothing follows it, the search begins at the first shown item.
  wxTreeListItem* next = start ? step(start) : nullptr;
  bool wrapped = false;
  if (!next) {
    next = GetFirstShown();
    // Starting over from the top already counts as the one allowed wrap.
    wrapped = start != nullptr;
  }
  // Reaching `start` again ends the search; `start` itself is never tested.
  while (next && next != start) {
    if (!IsHiddenRoot(next) && matches(next)) return next;
    next = step(next);
    // After one wrap a second run off the end returns null, even if `start` was never met.
    if (!next && start && !wrapped) {
      wrapped = true;
      next = GetFirstShown();
    }
  }
  return nullptr;
}

}  // namespace mctl
