// The item tree without a window: creation bounds, deletion order and the clearing of
// every reference into a deleted subtree, navigation and the type-ahead search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TreeListItem.h"
#include "foundation/TreeListTree.h"

using mctl::TreeListTree;
using mctl::wxTreeListItem;

namespace {

// Client data that records its destruction, to check ownership.
struct Data : wxTreeItemData {
  Data(std::string n, std::vector<std::string>* log) : name(std::move(n)), freed(log) {}
  ~Data() override { freed->push_back(name); }
  std::string name;
  std::vector<std::string>* freed;
};

class TreeTest : public ::testing::Test {
 protected:
  // Hidden root with rows a, b (children b1, b2 (child b2x)), c.
  void SetUp() override {
    tree.SetRootHidden(true);
    root = tree.AddRoot(nullptr, 3, 0, "root", -1, -1, nullptr);
    a = Add(root, "a");
    b = Add(root, "b");
    b1 = Add(b, "b1");
    b2 = Add(b, "b2");
    b2x = Add(b2, "b2x");
    c = Add(root, "c");
  }
  wxTreeListItem* Add(wxTreeListItem* parent, const std::string& name) {
    return tree.InsertItem(parent, size_t(-1), 3, 0, name, -1, -1, new Data(name, &freed));
  }
  std::string Name(const wxTreeListItem* item) const {
    if (!item) return "none";
    return item->GetData() ? static_cast<Data*>(item->GetData())->name : "no data";
  }
  // Deletion notifier that records the order and reads the data of each item.
  TreeListTree::DeleteNotify Recorder() {
    return [this](wxTreeListItem* item) { deleted.push_back(Name(item)); };
  }

  std::vector<std::string> freed, deleted;  // outlive the tree, whose data logs here
  TreeListTree tree;
  wxTreeListItem *root, *a, *b, *b1, *b2, *b2x, *c;
};

TEST(TreeCreation, RootNeedsAColumnAndComesOnce) {
  TreeListTree tree;
  EXPECT_EQ(tree.AddRoot(nullptr, 0, 0, "r", -1, -1, nullptr), nullptr);
  wxTreeListItem* root = tree.AddRoot(nullptr, 1, 0, "r", -1, -1, nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(tree.AddRoot(nullptr, 1, 0, "again", -1, -1, nullptr), nullptr);
  EXPECT_EQ(tree.GetRoot(), root);
  EXPECT_EQ(tree.InsertItem(nullptr, 0, 1, 0, "x", -1, -1, nullptr), nullptr);
}

TEST(TreeCreation, TextsFollowTheColumnCountAtCreation) {
  TreeListTree tree;
  wxTreeListItem* root = tree.AddRoot(nullptr, 5, 0, "r", -1, -1, nullptr);
  wxTreeListItem* item = tree.InsertItem(root, 0, 5, 0, "name", 3, 4, nullptr);
  EXPECT_EQ(item->GetTexts().GetCount(), 5u);
  EXPECT_EQ(item->GetText(0), "name");
  EXPECT_EQ(item->GetText(5), "");
  // A sixth column was added to the control: column 5 can be set, column 6 cannot.
  EXPECT_TRUE(item->SetText(5, "five", 6));
  EXPECT_EQ(item->GetTexts().GetCount(), 6u);
  EXPECT_EQ(item->GetText(5), "five");
  EXPECT_FALSE(item->SetText(6, "six", 6));
  EXPECT_FALSE(item->SetText(-1, "neg", 6));
  EXPECT_EQ(item->GetTexts().GetCount(), 6u);
  // New items start collapsed, unselected, with the creator's two images.
  EXPECT_FALSE(item->IsExpanded());
  EXPECT_FALSE(item->IsSelected());
  EXPECT_EQ(item->GetImage(wxTreeItemIcon_Normal), 3);
  EXPECT_EQ(item->GetImage(wxTreeItemIcon_Selected), 4);
  EXPECT_EQ(item->GetImage(wxTreeItemIcon_Expanded), -1);
  EXPECT_EQ(item->GetMarker(), -1);
}

TEST(TreeCreation, DataGetsTheItemId) {
  TreeListTree tree;
  std::vector<std::string> freed;
  wxTreeListItem* root = tree.AddRoot(nullptr, 1, 0, "r", -1, -1, nullptr);
  auto* data = new Data("d", &freed);
  wxTreeListItem* item = tree.InsertItem(root, 0, 1, 0, "x", -1, -1, data);
  EXPECT_EQ(data->GetId().GetID(), item);
}

TEST_F(TreeTest, HiddenRootIsExpandedWithPlus) {
  EXPECT_TRUE(root->IsExpanded());
  EXPECT_TRUE(root->HasPlus());
  EXPECT_EQ(tree.GetCount(), 6u);
  EXPECT_EQ(tree.GetFirstShown(), a);
}

TEST_F(TreeTest, DeleteChildrenOfRootSendsOneEventPerItemParentsFirst) {
  tree.DeleteChildren(root, Recorder());
  EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b", "b1", "b2", "b2x", "c"}));
  // Every item's data was freed once, after its event.
  EXPECT_EQ(freed.size(), 6u);
  EXPECT_EQ(tree.GetCount(), 0u);
  EXPECT_EQ(tree.GetRoot(), root);
}

TEST_F(TreeTest, DeleteClearsEveryReferenceIntoTheSubtree) {
  tree.current = b2x;
  tree.selected = b1;
  tree.drag = b2;
  tree.edit = b2x;
  tree.anchor = b2x;
  TreeListTree::ItemWatch watch(tree, b1);
  TreeListTree::ItemWatch other(tree, c);
  tree.Delete(b, Recorder());
  EXPECT_EQ(deleted, (std::vector<std::string>{"b", "b1", "b2", "b2x"}));
  EXPECT_EQ(tree.current, nullptr);
  EXPECT_EQ(tree.selected, nullptr);
  EXPECT_EQ(tree.drag, nullptr);
  EXPECT_EQ(tree.edit, nullptr);
  // The anchor's parent would be the hidden root: the anchor is cleared instead.
  EXPECT_EQ(tree.anchor, nullptr);
  EXPECT_FALSE(watch);
  EXPECT_EQ(other.get(), c);
  EXPECT_EQ(tree.GetCount(), 2u);
}

TEST_F(TreeTest, AnchorBelowADeletedItemMovesToAShownParent) {
  tree.anchor = b2x;
  tree.Delete(b2, Recorder());
  EXPECT_EQ(tree.anchor, b);
  tree.anchor = b1;
  tree.Delete(b1, nullptr);
  EXPECT_EQ(tree.anchor, b);
}

TEST_F(TreeTest, RootIsNotDeletedByDelete) {
  tree.Delete(root, Recorder());
  EXPECT_TRUE(deleted.empty());
  EXPECT_EQ(tree.GetCount(), 6u);
}

TEST_F(TreeTest, DeleteRootSendsOneEventAndFreesAll) {
  tree.current = a;
  tree.selected = c;
  tree.DeleteRoot(Recorder());
  EXPECT_EQ(deleted.size(), 1u);
  EXPECT_EQ(freed.size(), 6u);
  EXPECT_EQ(tree.GetRoot(), nullptr);
  EXPECT_EQ(tree.current, nullptr);
  EXPECT_EQ(tree.selected, nullptr);
}

TEST_F(TreeTest, Navigation) {
  // Depth first over everything, expanded or not.
  std::vector<std::string> all;
  for (wxTreeListItem* i = TreeListTree::GetNext(root); i; i = TreeListTree::GetNext(i))
    all.push_back(Name(i));
  EXPECT_EQ(all, (std::vector<std::string>{"a", "b", "b1", "b2", "b2x", "c"}));
  // Only through expanded items: b is collapsed.
  EXPECT_EQ(tree.GetNextExpanded(b), c);
  b->Expand();
  EXPECT_EQ(tree.GetNextExpanded(b), b1);
  EXPECT_EQ(tree.GetNextExpanded(b2), c);
  EXPECT_EQ(tree.GetPrevExpanded(c), b2);
  EXPECT_EQ(tree.GetPrev(c), b2x);
  EXPECT_EQ(tree.GetPrevSibling(a), nullptr);
  EXPECT_EQ(tree.GetNextSibling(c), nullptr);
}

TEST_F(TreeTest, SelectionsNeverIncludeTheHiddenRoot) {
  root->SetHilight(true);
  b1->SetHilight(true);
  c->SetHilight(true);
  std::vector<wxTreeListItem*> sel;
  tree.GetSelections(sel);
  EXPECT_EQ(sel, (std::vector<wxTreeListItem*>{b1, c}));
}

TEST_F(TreeTest, RangeWalksExpandedItemsOnly) {
  std::vector<std::string> seen;
  auto rec = [&](wxTreeListItem* i) { seen.push_back(Name(i)); };
  tree.ForRange(a, c, rec);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
  seen.clear();
  b->Expand();
  tree.ForRange(b1, c, rec);
  EXPECT_EQ(seen, (std::vector<std::string>{"b1", "b2", "c"}));
}

TEST_F(TreeTest, FindItemTable) {
  const int typeAhead = mctl::wxTLF_EXPANDED | mctl::wxTLF_PARTIAL | mctl::wxTLF_NOCASE;
  b->Expand();
  struct Case {
    wxTreeListItem* start;
    const char* text;
    int mode;
    wxTreeListItem* expected;
  } cases[] = {
      {a, "B", typeAhead, b},                   // partial, any case, after the start
      {b, "B", typeAhead, b1},                  // the next match after the start
      {c, "A", typeAhead, a},                   // wraps from the last row to the first
      {c, "b2", typeAhead | 0, b2},             // through expanded items
      {a, "b2x", typeAhead, nullptr},           // b2 is collapsed: b2x is not reached
      {a, "b", mctl::wxTLF_EXPANDED, b},        // exact text
      {a, "B", mctl::wxTLF_EXPANDED, nullptr},  // exact text, case matters
      {a, "a", typeAhead, nullptr},             // the start itself is not a match
      {nullptr, "a", typeAhead, a},             // no start: from the first row
      {a, "b2x", mctl::wxTLF_PARTIAL, b2x},     // whole tree, collapsed or not
      {a, "c", mctl::wxTLF_SIBLINGS, c},
  };
  for (const Case& k : cases)
    EXPECT_EQ(tree.FindItem(k.start, k.text, k.mode, 0), k.expected)
        << "start " << Name(k.start) << " text " << k.text;
}

TEST_F(TreeTest, FindItemFromInsideACollapsedSubtreeTerminates) {
  // The start lies below a collapsed item: walking through expanded items never meets
  // it again, so the search must stop after one wrap and report no match.
  b->Expand();
  b2->Expand();
  b->Collapse();
  const int typeAhead = mctl::wxTLF_EXPANDED | mctl::wxTLF_PARTIAL | mctl::wxTLF_NOCASE;
  EXPECT_EQ(tree.FindItem(b2x, "zzz", typeAhead, 0), nullptr);
  EXPECT_EQ(tree.FindItem(b2x, "C", typeAhead, 0), c);
  EXPECT_EQ(tree.FindItem(b1, "A", typeAhead, 0), a);
}

TEST(TreeCreation, SiblingNavigationStaysRightAfterInsertsAndRemovals) {
  TreeListTree tree;
  tree.SetRootHidden(true);
  wxTreeListItem* root = tree.AddRoot(nullptr, 1, 0, "r", -1, -1, nullptr);
  std::vector<wxTreeListItem*> items;
  for (int i = 0; i < 5; ++i)
    items.push_back(tree.InsertItem(root, size_t(-1), 1, 0, std::to_string(i), -1, -1, nullptr));
  EXPECT_EQ(tree.GetNextSibling(items[1]), items[2]);
  wxTreeListItem* front = tree.InsertItem(root, 0, 1, 0, "front", -1, -1, nullptr);
  EXPECT_EQ(tree.GetNextSibling(front), items[0]);
  EXPECT_EQ(tree.GetNextSibling(items[1]), items[2]);
  EXPECT_EQ(tree.GetPrevSibling(items[0]), front);
  tree.Delete(items[2], nullptr);
  EXPECT_EQ(tree.GetNextSibling(items[1]), items[3]);
  EXPECT_EQ(tree.GetPrevSibling(items[3]), items[1]);
}

}  // namespace
