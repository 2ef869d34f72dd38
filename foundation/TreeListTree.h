// The item tree of a tree-list control and the references into it (namespace mctl):
// root, current item, shift anchor, selected item, drag item and edit item, plus
// watches that callers hold across event handlers. Needs no window, so the creation,
// deletion and navigation rules are tested headless. GUI thread only.
#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

#include <functional>
#include <vector>

#include "foundation/TreeListDefs.h"

namespace mctl {

class TreeListTree {
 public:
  // Called once per item being deleted, before it is freed; its data is still readable.
  using DeleteNotify = std::function<void(wxTreeListItem*)>;

  // Keeps a pointer to an item that is cleared when the item is deleted, e.g. across
  // an event handler that may delete items.
  class ItemWatch {
   public:
    ItemWatch(TreeListTree& tree, wxTreeListItem* item);
    ~ItemWatch();
    ItemWatch(const ItemWatch&) = delete;
    ItemWatch& operator=(const ItemWatch&) = delete;
    wxTreeListItem* get() const { return m_item; }
    explicit operator bool() const { return m_item != nullptr; }

   private:
    friend class TreeListTree;
    TreeListTree& m_tree;
    wxTreeListItem* m_item;
  };

  TreeListTree() = default;
  ~TreeListTree();
  TreeListTree(const TreeListTree&) = delete;
  TreeListTree& operator=(const TreeListTree&) = delete;

  // Whether the root is hidden (wxTR_HIDE_ROOT); the owner keeps this in step with its style.
  void SetRootHidden(bool hidden) { m_rootHidden = hidden; }
  bool IsRootHidden() const { return m_rootHidden; }
  bool IsHiddenRoot(const wxTreeListItem* item) const {
    return m_rootHidden && item && item == m_root;
  }

  // Creates the root; null when a root exists or `columnCount` is 0. A hidden root gets
  // the has-plus bit and is expanded.
  wxTreeListItem* AddRoot(wxTreeListMainWindow* owner, int columnCount, int mainColumn,
                          const wxString& text, int image, int selImage, wxTreeItemData* data);
  // New child of `parent` at `index` (clamped to 0..children); null without a parent.
  // Sets `data`'s id to the new item.
  wxTreeListItem* InsertItem(wxTreeListItem* parent, size_t index, int columnCount,
                             int mainColumn, const wxString& text, int image, int selImage,
                             wxTreeItemData* data);

  // Deletes `item` with its subtree; the root is never deleted this way. The shift anchor
  // inside the subtree moves to the parent (cleared when that is a hidden root); every
  // other reference and watch into the subtree is cleared.
  void Delete(wxTreeListItem* item, const DeleteNotify& notify);
  // Deletes the children of `item` depth first, parents before their children.
  void DeleteChildren(wxTreeListItem* item, const DeleteNotify& notify);
  // Deletes the whole tree; `notify` is called for the root only.
  void DeleteRoot(const DeleteNotify& notify);

  wxTreeListItem* GetRoot() const { return m_root; }
  // Number of items below the root.
  size_t GetCount() const;
  // The first shown item: the root, or its first child when the root is hidden.
  wxTreeListItem* GetFirstShown() const;

  // Navigation. Next/Prev walk the whole tree depth first; the Expanded variants descend
  // only into expanded items (a hidden root always counts as expanded). None returns null.
  static wxTreeListItem* GetNextSibling(const wxTreeListItem* item);
  static wxTreeListItem* GetPrevSibling(const wxTreeListItem* item);
  static wxTreeListItem* GetNext(const wxTreeListItem* item);
  wxTreeListItem* GetNextExpanded(const wxTreeListItem* item) const;
  wxTreeListItem* GetPrev(const wxTreeListItem* item) const;
  wxTreeListItem* GetPrevExpanded(const wxTreeListItem* item) const;

  // Appends every selected item, depth first from the root; never the hidden root.
  void GetSelections(std::vector<wxTreeListItem*>& out) const;
  // Calls `fn` for every item from `first` to `last` in depth-first order through expanded
  // items (the children of a hidden root count as expanded); stops after `last`.
  void ForRange(wxTreeListItem* first, wxTreeListItem* last,
                const std::function<void(wxTreeListItem*)>& fn) const;

  // Type-ahead search (see wxTreeListCtrl::FindItem). `step` gives the item after another
  // one for the visible mode (the tree cannot know what is on screen); null uses
  // GetNextExpanded. Stops after one full wrap, so a start item in a collapsed subtree
  // cannot make it loop; returns null when nothing matches.
  wxTreeListItem* FindItem(wxTreeListItem* start, const wxString& text, int mode,
                           int mainColumn,
                           const std::function<wxTreeListItem*(wxTreeListItem*)>& visibleStep =
                               nullptr) const;

  // References held by the item window; all cleared when their item is deleted.
  wxTreeListItem* current = nullptr;
  wxTreeListItem* anchor = nullptr;
  wxTreeListItem* selected = nullptr;
  wxTreeListItem* drag = nullptr;
  wxTreeListItem* edit = nullptr;

 private:
  void DeleteSubtree(wxTreeListItem* item, const DeleteNotify& notify);
  void Forget(wxTreeListItem* item);
  static bool IsAncestorOrSelf(const wxTreeListItem* ancestor, const wxTreeListItem* item);

  wxTreeListItem* m_root = nullptr;
  bool m_rootHidden = false;
  std::vector<ItemWatch*> m_watches;
};

}  // namespace mctl
