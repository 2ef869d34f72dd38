// The tree-list control in a real frame on the display, driven by synthetic mouse and
// key events: selection rules, deletion, type-ahead, keyboard edges, geometry, column
// resizing and the class registry.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/TreeListCtrl.h"
#include "support/TestSupport.h"

using namespace mctl;

namespace {

// Style of the media lists: multi-selection, hidden root (so the appended rows form the top
// level), full-row highlight and no connecting lines.
const long kMediaStyle = wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_MULTIPLE | wxTR_HIDE_ROOT |
                         wxTR_FULL_ROW_HIGHLIGHT;  // 0x2825
// Adds leaf-flush, label editing and row lines to the media style. It also hides the header, which
// HiddenHeaderPutsTheItemWindowAtOne shows gives the header a height of 0.
const long kOptionStyle = kMediaStyle | wxTR_LEAF_FLUSH | wxTR_EDIT_LABELS | wxTR_ROW_LINES |
                          wxTR_NO_HEADER;  // 0xAF25

// Item data that carries the row's name. The deletion handlers read it in wxEVT_TREE_DELETE_ITEM,
// while the data is still attached, to record which rows went away and in what order.
struct Name : wxTreeItemData {
  explicit Name(std::string n) : name(std::move(n)) {}
  std::string name;
};

// Owns raw pointers into one wx window tree (frame, panel, list, item window). The tree is
// destroyed as a whole from the frame in TearDown, so no member is deleted on its own.
class Fixture : public ::testing::Test {
 protected:
  // Order matters: columns must exist before AddRoot, which returns an invalid id without any
  // (checked in AddRootAppendItemSetItemTextBounds). The bindings are set before Show so that no
  // event is missed.
  void Build(long style, const std::vector<std::pair<std::string, int>>& columns) {
    frame = new wxFrame(nullptr, wxID_ANY, "tree list", wxPoint(20, 20), wxSize(640, 440));
    panel = new wxPanel(frame);
    list = new wxTreeListCtrl(panel, 1001, wxPoint(0, 0), wxSize(600, 400), style);
    for (const auto& c : columns) list->AddColumn(c.first, c.second);
    // The root gets no images and no data, and every row appended through Append hangs below it.
    root = list->AddRoot("", -1, -1, nullptr);
    main = list->GetMainWindow();
    // Counts presses that reach the list's parent. Skip keeps the default processing going, so
    // counting does not change what the panel does with the press.
    panel->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
      ++ownerLeftDowns;
      e.Skip();
    });
    // The handler only counts. Tests reset selChanged before the action they measure, because
    // earlier clicks also add to it.
    list->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { ++selChanged; });
    frame->Show();
  }
  // The five columns total 210+80+80+80+90 = 540 pixels. Column 0 spans x 0..210, column 1 spans
  // 210..290 and column 2 spans 290..370, which the x values used in the tests rely on.
  void BuildMediaList(int rows) {
    Build(kMediaStyle, {{"Name", 210}, {"Duration", 80}, {"Ext", 80}, {"Profile", 80},
                        {"State", 90}});
    // Mac style is what draws the stripes checked in the paint tests. It also stops image presses
    // from toggling check marks (see TreeListCheck).
    list->EnableMacStyle(true);
    // Rows are named row0, row1, ... in append order, which is the order the tests index through
    // `items`.
    for (int i = 0; i < rows; ++i) Append("row" + std::to_string(i));
    Settle();
  }
  // `items` records ids in call order, including children, not in tree order. In DeletionSends...
  // this gives items[0] = cat, items[1..2] = its children and items[3] = row0.
  wxTreeItemId Append(const std::string& name, wxTreeItemId parent = wxTreeItemId()) {
    wxTreeItemId id = list->AppendItem(parent.IsOk() ? parent : root, name);
    list->SetItemData(id, new Name(name));
    items.push_back(id);
    return id;
  }
  // Lets the idle-time layout and a paint happen.
  void Settle() {
    // Waits up to 3000 ms for the idle-time layout, forces a synchronous paint, then waits until a
    // paint has been counted. Geometry queries such as GetBoundingRect and RowPoint are only
    // meaningful after this.
    mctest::RunLoopUntil([this] { return !main->IsLayoutDirty(); }, 3000);
    main->Refresh();
    main->Update();
    mctest::RunLoopUntil([this] { return main->GetPaintCount() > 0; }, 3000);
  }
  // Destroy on a top-level frame defers the deletion to idle time. The short loop run lets it
  // happen before the next test creates windows. `frame` is null only when a test never made one.
  void TearDown() override {
    if (frame) frame->Destroy();
    mctest::RunLoopUntil([] { return false; }, 20);
  }

  // Returns the vertical middle of the row in the item window's client coordinates. The default x
  // of 100 lies inside column 0 of both layouts; the row must already be laid out.
  wxPoint RowPoint(const wxTreeItemId& id, int x = 100) {
    wxRect r;
    list->GetBoundingRect(id, r);
    return wxPoint(x, r.y + r.height / 2);
  }
  // Builds a mouse event and processes it synchronously on `target`, which is the item window
  // unless the header is given.
  void Mouse(wxEventType type, wxPoint p, bool shift = false, bool ctrl = false,
             wxWindow* target = nullptr) {
    if (!target) target = main;
    wxMouseEvent e(type);
    e.SetPosition(p);
    e.SetEventObject(target);
    e.SetShiftDown(shift);
    e.SetControlDown(ctrl);
    // The left button is reported down for presses and for motions, so a motion counts as a drag.
    // It is reported up for releases and double-clicks.
    e.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION);
    target->ProcessWindowEvent(e);
  }
  void Click(const wxTreeItemId& id, bool shift = false, bool ctrl = false) {
    // Reusing the same point for the release makes press and release land at the same place even
    // if the press changed the rows.
    const wxPoint p = RowPoint(id);  // the row may be gone after the press
    Mouse(wxEVT_LEFT_DOWN, p, shift, ctrl);
    Mouse(wxEVT_LEFT_UP, p, shift, ctrl);
  }
  // Sends a character event, not a key-down, straight to the item window. `uni` carries the typed
  // character for type-ahead and for '+'/'-'.
  void Key(int code, int uni = WXK_NONE, bool shift = false) {
    wxKeyEvent e(wxEVT_CHAR);
    e.m_keyCode = code;
    e.m_uniChar = uni;
    e.SetShiftDown(shift);
    e.SetEventObject(main);
    main->ProcessWindowEvent(e);
  }
  // Passes the letter as both the key code and the Unicode character, as a typed letter arrives.
  void Type(char c) { Key(c, static_cast<wxChar>(c)); }
  // Returns the ids in the order GetSelections fills them. The tests compare them with rows listed
  // top to bottom.
  std::vector<wxTreeItemId> Selected() {
    wxArrayTreeItemIds ids;
    list->GetSelections(ids);
    return std::vector<wxTreeItemId>(ids.begin(), ids.end());
  }
  // "none" for an invalid id keeps a failed search readable in the assertion message.
  std::string NameOf(const wxTreeItemId& id) {
    return id.IsOk() ? list->GetItemText(id).ToStdString() : "none";
  }

  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  wxTreeListCtrl* list = nullptr;
  wxTreeListMainWindow* main = nullptr;
  wxTreeItemId root;
  std::vector<wxTreeItemId> items;
  // Filled by the DELETE_ITEM handlers with each deleted row's Name, or "no data".
  std::vector<std::string> deleted;  // names seen by delete-event handlers
  // Counts left presses that reach the panel.
  int ownerLeftDowns = 0;
  // Counts SEL_CHANGED events.
  int selChanged = 0;
};

// ------------------------------------------------------------------ class registry

TEST(TreeListRegistry, OwnNameAndNoDuplicateRegistration) {
  // The control registers under its own class name. The lookup must find it, and it must be the
  // same info the class macro yields.
  const wxClassInfo* ours = wxClassInfo::FindClass("mctlTreeListCtrl");
  ASSERT_NE(ours, nullptr);
  EXPECT_EQ(ours, wxCLASSINFO(wxTreeListCtrl));
  EXPECT_TRUE(ours->IsKindOf(wxCLASSINFO(wxControl)));
  // A duplicate name would have asserted at start-up; check the table directly too.
  std::multiset<wxString> names;
  // Walks the global linked list of class infos. Any name seen more than once shows up as a count
  // above 1 in the multiset.
  for (const wxClassInfo* info = wxClassInfo::GetFirst(); info; info = info->GetNext())
    names.insert(info->GetClassName());
  for (const wxString& n : names) EXPECT_EQ(names.count(n), 1u) << n;
  // Creates through the registry, which needs dynamic creation. The object has no parent window,
  // so unique_ptr deletes it at the end of the scope.
  std::unique_ptr<wxObject> made(ours->CreateObject());
  EXPECT_NE(dynamic_cast<wxTreeListCtrl*>(made.get()), nullptr);
}

// ------------------------------------------------------------ creation and bounds

TEST_F(Fixture, AddRootAppendItemSetItemTextBounds) {
  // Builds its own frame without Build, so there are no columns and no root yet. The `frame`
  // member is set so that TearDown still destroys it.
  frame = new wxFrame(nullptr, wxID_ANY, "bounds");
  list = new wxTreeListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200), kMediaStyle);
  EXPECT_FALSE(list->AddRoot("r").IsOk());  // no column yet
  for (int i = 0; i < 5; ++i) list->AddColumn("c" + std::to_string(i), 50);
  wxTreeItemId r = list->AddRoot("r");
  ASSERT_TRUE(r.IsOk());
  // A second AddRoot is refused and the existing root stays in place.
  EXPECT_FALSE(list->AddRoot("again").IsOk());
  EXPECT_EQ(list->GetRootItem(), r);
  // Appending to an invalid parent is refused.
  EXPECT_FALSE(list->AppendItem(wxTreeItemId(), "orphan").IsOk());
  wxTreeItemId item = list->AppendItem(r, "name");
  // A column added after the item exists reads as empty text for that item.
  list->AddColumn("c5", 50);
  EXPECT_EQ(list->GetItemText(item, 5), "");
  list->SetItemText(item, 5, "five");
  EXPECT_EQ(list->GetItemText(item, 5), "five");
  // Out-of-range columns 6 and -1 are ignored: column 6 reads empty and column 0 keeps "name".
  list->SetItemText(item, 6, "six");
  list->SetItemText(item, -1, "neg");
  EXPECT_EQ(list->GetItemText(item, 6), "");
  EXPECT_EQ(list->GetItemText(item), "name");
  // Invalid ids and columns give neutral values.
  EXPECT_EQ(list->GetItemText(wxTreeItemId()), "");
  EXPECT_EQ(list->GetItemImage(wxTreeItemId()), -1);
  EXPECT_EQ(list->GetItemHeight(wxTreeItemId()), -1);
  EXPECT_FALSE(list->GetItemBackgroundColour(item).IsOk());
  // Column 9 does not exist, so width reads -1, text reads empty, shown reads true and editable
  // reads false.
  EXPECT_EQ(list->GetColumnWidth(9), -1);
  EXPECT_EQ(list->GetColumnText(9), "");
  EXPECT_TRUE(list->IsColumnShown(9));
  EXPECT_FALSE(list->IsColumnEditable(9));
  // Setting a missing column's width leaves the header total at 6 × 50 = 300.
  list->SetColumnWidth(9, 500);
  EXPECT_EQ(list->GetHeaderWindow()->GetWidth(), 300);
  // Indent floor, marker values.
  list->SetIndent(10);
  // An indent below 16 is raised to 16.
  EXPECT_EQ(list->GetIndent(), 16u);
  list->SetImageFlag(item, 7);
  // Reads the marker of the root's first internal child, which is `item`. A flag of 7 stores 4 and
  // a flag of -1 stores -1.
  EXPECT_EQ(list->GetMainWindow()->GetTree().GetRoot()->GetChildren()[0]->GetMarker(), 4);
  list->SetImageFlag(item, -1);
  EXPECT_EQ(list->GetMainWindow()->GetTree().GetRoot()->GetChildren()[0]->GetMarker(), -1);
  // The count leaves out the root: one root plus one item counts as 1.
  EXPECT_EQ(list->GetCount(), 1u);
}

TEST_F(Fixture, HiddenHeaderPutsTheItemWindowAtOne) {
  Build(kOptionStyle, {{"name", 110}, {"value", 90}});
  // With the header hidden, the header window takes no height and the item window sits at y = 1.
  EXPECT_EQ(list->GetHeaderWindow()->GetSize().y, 0);
  EXPECT_EQ(main->GetPosition().y, 1);
}

// ---------------------------------------------------------------------- deletion

TEST_F(Fixture, DeletionSendsEventsWithDataAndClearsEveryReference) {
  // After these appends, items[0] = cat, items[1..2] = cat.a and cat.b, and items[3..5] =
  // row0..row2.
  BuildMediaList(0);
  wxTreeItemId cat = Append("cat");
  Append("cat.a", cat);
  Append("cat.b", cat);
  list->Expand(cat);
  for (int i = 0; i < 3; ++i) Append("row" + std::to_string(i));
  Settle();
  // Current and selected: plain click; anchor: Shift-click; drag target.
  Click(items[3]);
  Click(items[5], true);
  list->SetDragItem(items[4]);
  ASSERT_NE(main->GetTree().anchor, nullptr);

  list->Bind(wxEVT_TREE_DELETE_ITEM, [&](wxTreeEvent& e) {
    // Reads the data during the event, before the item is freed. "no data" would show an event
    // sent after the data was gone.
    auto* data = static_cast<Name*>(list->GetItemData(e.GetItem()));
    deleted.push_back(data ? data->name : "no data");
  });
  list->DeleteChildren(root);
  // One event per item, each parent before its children, in row order from top to bottom.
  EXPECT_EQ(deleted, (std::vector<std::string>{"cat", "cat.a", "cat.b", "row0", "row1", "row2"}));
  EXPECT_EQ(list->GetCount(), 0u);
  const TreeListTree& tree = main->GetTree();
  // Every internal reference into the deleted rows must be cleared, or the key and clicks below
  // would use freed items.
  EXPECT_EQ(tree.current, nullptr);
  EXPECT_EQ(tree.anchor, nullptr);
  EXPECT_EQ(tree.selected, nullptr);
  EXPECT_EQ(tree.drag, nullptr);
  EXPECT_EQ(tree.edit, nullptr);
  // Keys and clicks on the emptied list touch nothing freed.
  Key(WXK_DOWN);
  Mouse(wxEVT_LEFT_DOWN, wxPoint(50, 10));
  Mouse(wxEVT_LEFT_UP, wxPoint(50, 10));
  Settle();
  EXPECT_TRUE(Selected().empty());
}

TEST_F(Fixture, DeletingTheCurrentRowThenAKeyStartsAtTheFirstRow) {
  BuildMediaList(4);
  Click(items[2]);
  // Deleting the current row clears `current` and the selection. The next Down then behaves as
  // with no current row and starts at the first row.
  list->Delete(items[2]);
  EXPECT_EQ(main->GetTree().current, nullptr);
  EXPECT_FALSE(list->GetSelection().IsOk());
  Key(WXK_DOWN);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[0]}));
}

TEST_F(Fixture, DeleteRootAndDestructionFreeAllData) {
  BuildMediaList(0);
  int freed = 0;
  // Counts its own destructions, so the test can see that every data object is freed.
  struct Counted : wxTreeItemData {
    explicit Counted(int* c) : count(c) {}
    ~Counted() override { ++*count; }
    int* count;
  };
  for (int i = 0; i < 3; ++i) list->AppendItem(root, "x", -1, -1, new Counted(&freed));
  int events = 0;
  list->Bind(wxEVT_TREE_DELETE_ITEM, [&](wxTreeEvent&) { ++events; });
  // Delete refuses the root, so all three children remain.
  list->Delete(root);  // the root cannot be deleted this way
  EXPECT_EQ(list->GetCount(), 3u);
  list->DeleteRoot();
  // DeleteRoot sends one delete event, not one per child, yet all three data objects are freed and
  // the root id becomes invalid.
  EXPECT_EQ(events, 1);
  EXPECT_EQ(freed, 3);
  EXPECT_FALSE(list->GetRootItem().IsOk());
}

// A handler that deletes the item being selected must not make the control use it.
TEST_F(Fixture, HandlerDeletingTheItemBeingSelected) {
  BuildMediaList(4);
  wxTreeItemId victim = items[1];
  bool once = true;
  // Deletes the row only once, during the changing event. The click must then end with no
  // selection and no current row instead of using the deleted item.
  list->Bind(wxEVT_TREE_SEL_CHANGING, [&](wxTreeEvent& e) {
    if (once && e.GetItem() == victim) {
      once = false;
      list->Delete(victim);
    }
  });
  Click(victim);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(main->GetTree().current, nullptr);
  EXPECT_EQ(list->GetCount(), 3u);

  // The same from the changed handler: the row was selected, then deleted.
  wxTreeItemId second = items[2];
  // This handler adds to the first one. With `once` already false the first handler does nothing,
  // so only this one deletes row2 after it was selected.
  list->Bind(wxEVT_TREE_SEL_CHANGED, [&](wxTreeEvent& e) {
    if (e.GetItem() == second) list->Delete(second);
  });
  Click(second);
  EXPECT_TRUE(Selected().empty());
  EXPECT_FALSE(list->GetSelection().IsOk());
  EXPECT_EQ(main->GetTree().current, nullptr);
  // After both deletions a Down key still finds a row, so no freed item remains as current.
  Key(WXK_DOWN);
  EXPECT_EQ(Selected().size(), 1u);
}

// ------------------------------------------------------------------ the selection

TEST_F(Fixture, PlainClickSelectsOnlyThatRow) {
  BuildMediaList(6);
  Click(items[1]);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[1]}));
  EXPECT_EQ(list->GetSelection(), items[1]);
  // A single click sends exactly one change event.
  EXPECT_EQ(selChanged, 1);
  Click(items[3]);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[3]}));
  EXPECT_EQ(list->GetSelection(), items[3]);
}

TEST_F(Fixture, ShiftClickSelectsARangeInOneEvent) {
  BuildMediaList(8);
  Click(items[2]);
  // Reset so that only the Shift-click's events are counted.
  selChanged = 0;
  Click(items[5], true);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[2], items[3], items[4], items[5]}));
  EXPECT_EQ(selChanged, 1);
  // With more than one row selected, GetSelection reports no single item.
  EXPECT_FALSE(list->GetSelection().IsOk());
  // Upwards from the same anchor.
  Click(items[0], true);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[0], items[1], items[2]}));
}

TEST_F(Fixture, ControlClickTogglesOneRow) {
  BuildMediaList(6);
  Click(items[1]);
  // Control-click adds a row; a second Control-click on it removes it. Once one row is left,
  // GetSelection names it again.
  Click(items[3], false, true);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[1], items[3]}));
  Click(items[3], false, true);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[1]}));
  EXPECT_EQ(list->GetSelection(), items[1]);
}

TEST_F(Fixture, PressOnASelectedRowKeepsTheSelectionUntilRelease) {
  BuildMediaList(8);
  Click(items[2]);
  Click(items[5], true);
  // A press inside a multi-row selection keeps all four rows, so a drag could carry them. Only the
  // release narrows the selection to the pressed row.
  Mouse(wxEVT_LEFT_DOWN, RowPoint(items[3]));
  EXPECT_EQ(Selected().size(), 4u);
  Mouse(wxEVT_LEFT_UP, RowPoint(items[3]));
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[3]}));
  EXPECT_EQ(list->GetSelection(), items[3]);
}

TEST_F(Fixture, PressOnAnUnselectedRowSelectsBeforeTheRelease) {
  BuildMediaList(4);
  int changing = 0;
  list->Bind(wxEVT_TREE_SEL_CHANGING, [&](wxTreeEvent&) { ++changing; });
  // A press on an unselected row selects it at once, with one changing and one changed event. The
  // release adds no further change.
  Mouse(wxEVT_LEFT_DOWN, RowPoint(items[2]));
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[2]}));
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(selChanged, 1);
  Mouse(wxEVT_LEFT_UP, RowPoint(items[2]));
  EXPECT_EQ(selChanged, 1);
}

TEST_F(Fixture, ClickBelowTheLastRowReachesTheOwnerTwiceAndChangesNothing) {
  BuildMediaList(3);
  Click(items[1]);
  ownerLeftDowns = 0;
  selChanged = 0;
  // y = 300 lies below the three rows. Both events reach the panel, and the selection and its
  // events stay untouched.
  Mouse(wxEVT_LEFT_DOWN, wxPoint(100, 300));
  Mouse(wxEVT_LEFT_UP, wxPoint(100, 300));
  EXPECT_EQ(ownerLeftDowns, 2);
  EXPECT_EQ(selChanged, 0);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[1]}));
}

TEST_F(Fixture, DeletingTheAnchorThenShiftClickNeverSelectsTheRoot) {
  BuildMediaList(8);
  Click(items[2]);
  Click(items[4], true);  // anchor: row 2
  // GetID of an id is the internal item pointer the tree stores as anchor.
  ASSERT_EQ(main->GetTree().anchor, static_cast<wxTreeListItem*>(items[2].GetID()));
  list->Delete(items[2]);
  EXPECT_EQ(main->GetTree().anchor, nullptr);
  Settle();
  // items[2] is gone, so the anchor is null. The range then runs from the current row, row4
  // (items[4]), down to row6.
  Click(items[6], true);
  const std::vector<wxTreeItemId> sel = Selected();
  for (const wxTreeItemId& id : sel) EXPECT_NE(id, root);
  // The range starts at the current row (row 4), not at the root or the first row.
  EXPECT_EQ(sel, (std::vector<wxTreeItemId>{items[4], items[5], items[6]}));
  EXPECT_FALSE(list->IsSelected(root));
  // Selecting the hidden root directly is refused too.
  list->SelectItem(root);
  EXPECT_FALSE(list->IsSelected(root));
}

TEST_F(Fixture, ButtonPressTogglesWithoutSelectingAndDoubleClickToggles) {
  // The rows are Video with bitrate and size, then Audio with rate. Both categories start
  // collapsed.
  Build(kOptionStyle, {{"name", 110}, {"value", 90}});
  wxTreeItemId cat = Append("Video");
  Append("bitrate", cat);
  Append("size", cat);
  wxTreeItemId cat2 = Append("Audio");
  Append("rate", cat2);
  Settle();
  wxRect r;
  list->GetBoundingRect(cat, r);
  EXPECT_EQ(r.x, 7);  // level 1, with children
  // The plus button is drawn at x = 5..13.
  Mouse(wxEVT_LEFT_DOWN, wxPoint(7, r.y + r.height / 2));
  Mouse(wxEVT_LEFT_UP, wxPoint(7, r.y + r.height / 2));
  EXPECT_TRUE(list->IsExpanded(cat));
  EXPECT_TRUE(Selected().empty());
  Settle();
  // A double-click on the label that nobody handles toggles the category.
  list->GetBoundingRect(cat2, r);
  const wxPoint p(40, r.y + r.height / 2);
  // The press and release select Audio; the unhandled double-click then expands it.
  Mouse(wxEVT_LEFT_DOWN, p);
  Mouse(wxEVT_LEFT_UP, p);
  Mouse(wxEVT_LEFT_DCLICK, p);
  EXPECT_TRUE(list->IsExpanded(cat2));
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{cat2}));
}

// ------------------------------------------------------------------------ keyboard

TEST_F(Fixture, KeyboardEdges) {
  BuildMediaList(4);
  // No current item: the first key starts at the first row and selects it.
  Key(WXK_DOWN);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[0]}));
  Key(WXK_UP);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[0]}));
  Key(WXK_DOWN);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[1]}));
  Key(WXK_END);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[3]}));
  Key(WXK_DOWN);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[3]}));
  // Row3 was reached by a plain key, so it is the anchor, and Shift+Up gives row2..row3.
  Key(WXK_UP, WXK_NONE, true);  // Shift extends from the anchor
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[2], items[3]}));
  Key(WXK_HOME);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[0]}));
  int activated = 0;
  list->Bind(wxEVT_TREE_ITEM_ACTIVATED, [&](wxTreeEvent& e) {
    EXPECT_EQ(e.GetItem(), items[0]);
    ++activated;
  });
  // Return sends one activation for the current row, row0.
  Key(WXK_RETURN);
  EXPECT_EQ(activated, 1);
  // A handled key-down event stops the key.
  list->Bind(wxEVT_TREE_KEY_DOWN, [](wxTreeEvent&) {});
  Key(WXK_DOWN);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[0]}));
}

TEST_F(Fixture, KeysExpandAndCollapse) {
  Build(kOptionStyle, {{"name", 110}, {"value", 90}});
  wxTreeItemId cat = Append("Video");
  wxTreeItemId child = Append("bitrate", cat);
  Settle();
  // Down with no current row selects the first shown row, the category.
  Key(WXK_DOWN);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{cat}));
  // Right expands a collapsed category, and a second Right moves to its first child. Left on the
  // child returns to the parent, and Left on an expanded parent collapses it.
  Key(WXK_RIGHT);
  EXPECT_TRUE(list->IsExpanded(cat));
  Key(WXK_RIGHT);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{child}));
  Key(WXK_LEFT);
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{cat}));
  Key(WXK_LEFT);
  EXPECT_FALSE(list->IsExpanded(cat));
  Key('+', '+');
  EXPECT_TRUE(list->IsExpanded(cat));
  Key('-', '-');
  EXPECT_FALSE(list->IsExpanded(cat));
}

TEST_F(Fixture, TypeAhead) {
  BuildMediaList(0);
  // The rows are alpha, "Mpeg one", beta, "mp3 two", Movie and zeta; alpha is current after the
  // click.
  for (const char* n : {"alpha", "Mpeg one", "beta", "mp3 two", "Movie", "zeta"}) Append(n);
  Settle();
  Click(items[0]);
  // 'm' finds the first case-insensitive match after the current row, which is "Mpeg one".
  Type('m');
  EXPECT_EQ(NameOf(list->GetSelection()), "Mpeg one");
  Type('p');  // "mp", case-insensitive, after the current row
  EXPECT_EQ(NameOf(list->GetSelection()), "mp3 two");
  // From "mp3 two" the "mp" search passes Movie and zeta, wraps past alpha, and lands on "Mpeg
  // one".
  Type('x');  // "mpx" matches nothing: falls back to "mp", wrapping to the first match
  EXPECT_EQ(NameOf(list->GetSelection()), "Mpeg one");
  // After 500 ms without typing the next letter starts a new search.
  wxStopWatch sw;
  // The stopwatch runs from here, so over 650 ms is past the 500 ms pause and 'b' starts a fresh
  // search.
  mctest::RunLoopUntil([&] { return sw.Time() > 650; }, 2000);
  Type('b');
  EXPECT_EQ(NameOf(list->GetSelection()), "beta");
  // Wrapping from the last row to the first.
  Click(items[5]);
  // 1400 ms leaves more than 500 ms since 'b'. 'A' from zeta, the last row, wraps to alpha.
  mctest::RunLoopUntil([&] { return sw.Time() > 1400; }, 2000);
  Type('A');
  EXPECT_EQ(NameOf(list->GetSelection()), "alpha");
}

TEST_F(Fixture, TypeAheadFromInsideACollapsedSubtreeEnds) {
  Build(kOptionStyle, {{"name", 110}, {"value", 90}});
  wxTreeItemId cat = Append("Video");
  wxTreeItemId child = Append("bitrate", cat);
  Append("Audio");
  list->Expand(cat);
  Settle();
  Click(child);
  // After the collapse, the current row is a hidden child.
  list->Collapse(cat);  // the current row stays inside the collapsed category
  Settle();
  Type('q');  // matches nothing
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{child}));
  // 600 ms is past the 500 ms pause, so 'a' starts a new search. It must terminate, step out of
  // the collapsed subtree and reach Audio.
  mctest::RunLoopUntil([] { return false; }, 600);
  Type('a');
  EXPECT_EQ(NameOf(list->GetSelection()), "Audio");
}

// ------------------------------------------------------------------------ geometry

TEST_F(Fixture, ItemRectsForEditorsAndLabelPositions) {
  Build(kOptionStyle, {{"name", 110}, {"value", 90}});
  wxTreeItemId cat = Append("Video");
  wxTreeItemId opt = Append("bitrate", cat);
  list->Expand(cat);
  Settle();
  const int h = list->GetItemHeight(opt);
  EXPECT_GT(h, 0);
  // Column 1 starts where column 0 (110 wide) ends and is 90 wide, with the row's height.
  wxRect r = list->GetItemRect(opt, 1);
  EXPECT_EQ(r.x, 110);
  EXPECT_EQ(r.width, 90);
  EXPECT_EQ(r.height, h);
  // Column 2 does not exist and the id is invalid, so both give an empty rectangle.
  EXPECT_EQ(list->GetItemRect(opt, 2), wxRect(0, 0, 0, 0));
  EXPECT_EQ(list->GetItemRect(wxTreeItemId(), 0), wxRect(0, 0, 0, 0));
  // Label x: category 19, option 4 (the rectangle starts 2 pixels before the label).
  EXPECT_EQ(list->GetItemRect(cat, 0).x, 17);
  EXPECT_EQ(list->GetItemRect(opt, 0).x, 2);
}

TEST_F(Fixture, MediaRowLabelAtTwelve) {
  BuildMediaList(2);
  // In the media layout the rectangle is at 10, two pixels before the label at 12. Column 1 starts
  // at 210 and is 80 wide.
  EXPECT_EQ(list->GetItemRect(items[0], 0).x, 10);
  wxRect r = list->GetItemRect(items[1], 1);
  EXPECT_EQ(r.x, 210);
  EXPECT_EQ(r.width, 80);
}

TEST_F(Fixture, EnsureVisibleScrollsAndExpands) {
  BuildMediaList(0);
  wxTreeItemId cat = Append("cat");
  // items[0] = cat, items[1..60] = row0..row59 and items[61] = inner, the collapsed child of cat.
  for (int i = 0; i < 60; ++i) Append("row" + std::to_string(i));
  wxTreeItemId hidden = Append("inner", cat);
  Settle();
  wxTreeItemId last = items[60];
  // Sixty-one rows do not fit into the 400-pixel window, so row59 starts out of view.
  EXPECT_FALSE(list->IsVisible(last));
  list->EnsureVisible(last);
  Settle();
  EXPECT_TRUE(list->IsVisible(last));
  // EnsureVisible on a child of a collapsed category also expands the category.
  list->EnsureVisible(hidden);
  EXPECT_TRUE(list->IsExpanded(cat));
}

TEST_F(Fixture, HitTestFlags) {
  BuildMediaList(3);
  // column = -2 shows whether HitTest writes the column at all.
  int flags = 0, column = -2;
  // Point in the control's coordinates: below the header.
  const wxPoint off = main->GetPosition();
  // The list's HitTest takes control coordinates, so the item window's position (below the header)
  // is added. x = 250 lies in column 1 (210..290).
  wxTreeItemId hit = list->HitTest(RowPoint(items[1], 250) + off, flags, column);
  EXPECT_EQ(hit, items[1]);
  EXPECT_TRUE(flags & wxTREE_HITTEST_ONCOLUMNCELL);
  EXPECT_EQ(column, 1);
  // y = 350 is below the three rows, and x = -5 is left of the window.
  hit = list->HitTest(wxPoint(100, 350) + off, flags, column);
  EXPECT_FALSE(hit.IsOk());
  EXPECT_EQ(flags, wxTREE_HITTEST_NOWHERE);
  hit = list->HitTest(wxPoint(-5, 10) + off, flags, column);
  EXPECT_TRUE(flags & wxTREE_HITTEST_TOLEFT);
}

// ------------------------------------------------------------------------- columns

TEST_F(Fixture, ColumnResizeByDragAndDoubleClick) {
  BuildMediaList(3);
  wxTreeListHeaderWindow* header = list->GetHeaderWindow();
  std::vector<wxEventType> events;
  // Each header event must name column 0, the one being resized or clicked.
  auto record = [&events](wxListEvent& e) {
    events.push_back(e.GetEventType());
    EXPECT_EQ(e.GetColumn(), 0);
  };
  list->Bind(wxEVT_LIST_COL_BEGIN_DRAG, record);
  list->Bind(wxEVT_LIST_COL_DRAGGING, record);
  list->Bind(wxEVT_LIST_COL_END_DRAG, record);
  list->Bind(wxEVT_LIST_COL_CLICK, record);
  // Widen column 0 from 210 to 250: total 580, layout dirty, the column follows live.
  Mouse(wxEVT_LEFT_DOWN, wxPoint(210, 5), false, false, header);
  Mouse(wxEVT_MOTION, wxPoint(230, 5), false, false, header);
  EXPECT_EQ(list->GetColumnWidth(0), 230);
  Mouse(wxEVT_MOTION, wxPoint(250, 5), false, false, header);
  Mouse(wxEVT_LEFT_UP, wxPoint(250, 5), false, false, header);
  EXPECT_EQ(list->GetColumnWidth(0), 250);
  EXPECT_EQ(header->GetWidth(), 580);
  // The item window's layout stays dirty until the next idle-time layout.
  EXPECT_TRUE(main->IsLayoutDirty());
  EXPECT_FALSE(header->IsResizing());
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), wxEVT_LIST_COL_BEGIN_DRAG);
  EXPECT_EQ(events.back(), wxEVT_LIST_COL_END_DRAG);
  // Dragged left of the column's left edge, released outside the header: width 7.
  events.clear();
  // Dragged to x = -40, past the column's left edge at 0, and released outside the header, the
  // width ends at 7. The drag still ends with END_DRAG.
  Mouse(wxEVT_LEFT_DOWN, wxPoint(250, 5), false, false, header);
  Mouse(wxEVT_MOTION, wxPoint(-40, 5), false, false, header);
  Mouse(wxEVT_LEFT_UP, wxPoint(-40, 300), false, false, header);
  EXPECT_EQ(list->GetColumnWidth(0), 7);
  EXPECT_EQ(events.back(), wxEVT_LIST_COL_END_DRAG);
  // A click inside a column is a column click, not a resize.
  events.clear();
  // x = 3 lies inside the 7-pixel column, away from its border at 7, so the press is a column
  // click only.
  Mouse(wxEVT_LEFT_DOWN, wxPoint(3, 5), false, false, header);
  EXPECT_EQ(events, (std::vector<wxEventType>{wxEVT_LIST_COL_CLICK}));
  Mouse(wxEVT_LEFT_UP, wxPoint(3, 5), false, false, header);
  // Double-click on the border fits the column to its widest row.
  Settle();
  // A double-click on the border at 7 fits the column to its widest row. That is wider than 7 but
  // narrower than the 210 the rows had.
  Mouse(wxEVT_LEFT_DCLICK, wxPoint(7, 5), false, false, header);
  const int fitted = list->GetColumnWidth(0);
  EXPECT_GT(fitted, 7);
  EXPECT_LT(fitted, 210);
  // Contents wider than the item window: the client width.
  list->SetItemText(items[0], 0, wxString('W', 300));
  Settle();
  const int clientWidth = main->GetClientSize().x;
  Mouse(wxEVT_LEFT_DCLICK, wxPoint(fitted, 5), false, false, header);
  EXPECT_EQ(list->GetColumnWidth(0), clientWidth);
}

TEST_F(Fixture, ColumnShortcutsAndRemoval) {
  BuildMediaList(1);
  // Hiding column 0 is ignored, since the main column stays shown.
  list->SetColumnShown(0, false);  // the main column stays shown
  EXPECT_TRUE(list->IsColumnShown(0));
  list->SetColumnShown(2, false);
  EXPECT_FALSE(list->IsColumnShown(2));
  list->SetColumnAlignment(1, wxALIGN_RIGHT);
  EXPECT_EQ(list->GetColumnAlignment(1), wxALIGN_RIGHT);
  list->SetColumnEditable(1);
  EXPECT_TRUE(list->IsColumnEditable(1));
  // Inserting at index 5, equal to the count, is refused.
  list->InsertColumn(5, wxTreeListColumnInfo("append?", 10));  // cannot append this way
  EXPECT_EQ(list->GetColumnCount(), 5);
  // Inserting a 10-pixel column in front makes 6 columns and a total of 540 + 10 = 550. Removing
  // it brings the total back to 540.
  list->InsertColumn(0, wxTreeListColumnInfo("first", 10));
  EXPECT_EQ(list->GetColumnCount(), 6);
  EXPECT_EQ(list->GetHeaderWindow()->GetWidth(), 550);
  list->RemoveColumn(0);
  EXPECT_EQ(list->GetHeaderWindow()->GetWidth(), 540);
  list->RemoveAllColumns();
  EXPECT_EQ(list->GetColumnCount(), 0);
  EXPECT_EQ(list->GetHeaderWindow()->GetWidth(), 0);
  // Painting with no columns left must still work.
  Settle();  // painting without columns
}

TEST_F(Fixture, ChildWalksAndSorting) {
  BuildMediaList(0);
  for (const char* n : {"delta", "Bravo", "alpha", "charlie"}) Append(n);
  auto names = [this] {
    std::vector<std::string> out;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = list->GetFirstChild(root, cookie); c.IsOk();
         c = list->GetNextChild(root, cookie))
      out.push_back(NameOf(c));
    return out;
  };
  // Children keep their insertion order until sorted.
  EXPECT_EQ(names(), (std::vector<std::string>{"delta", "Bravo", "alpha", "charlie"}));
  // The comparison is by byte, so "Bravo" ('B' = 66) comes before "alpha" ('a' = 97).
  list->SortChildren(root);  // byte order: capitals first
  EXPECT_EQ(names(), (std::vector<std::string>{"Bravo", "alpha", "charlie", "delta"}));
  wxTreeItemIdValue cookie;
  EXPECT_EQ(NameOf(list->GetLastChild(root, cookie)), "delta");
  EXPECT_EQ(NameOf(list->GetPrevChild(root, cookie)), "delta");
  EXPECT_EQ(NameOf(list->GetPrevChild(root, cookie)), "charlie");
  EXPECT_EQ(list->GetChildrenCount(root), 4u);
  // GetNext from Bravo, which has no children, gives the next sibling, alpha.
  EXPECT_EQ(NameOf(list->GetNext(list->GetFirstChild(root, cookie))), "alpha");
}

// Reads one pixel of a window from the screen (the X server keeps what was painted).
wxColour ScreenPixel(wxWindow* window, wxPoint p) {
  const wxPoint s = window->ClientToScreen(p);
  wxBitmap bmp(1, 1);
  wxMemoryDC mem(bmp);
  wxScreenDC screen;
  mem.Blit(0, 0, 1, 1, &screen, s.x, s.y);
  mem.SelectObject(wxNullBitmap);
  const wxImage image = bmp.ConvertToImage();
  return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

TEST_F(Fixture, MacStyleStripesOnAnEmptyList) {
  BuildMediaList(0);
  // Raise and Settle put the frame on top, so the screen shows its own paint. The loop then waits
  // until the stripe appears.
  frame->Raise();
  Settle();
  const wxColour stripe(237, 243, 254);
  mctest::RunLoopUntil([&] { return ScreenPixel(main, wxPoint(50, 5)) == stripe; });
  // Bands of the row pitch the rows will have.
  const int pitch = main->GetLineHeight();
  ASSERT_GT(pitch, 10);
  EXPECT_EQ(ScreenPixel(main, wxPoint(50, 5)), stripe);
  EXPECT_EQ(ScreenPixel(main, wxPoint(50, pitch + 5)), main->GetBackgroundColour());
  EXPECT_EQ(ScreenPixel(main, wxPoint(50, 2 * pitch + 5)), stripe);
}

// Rows far down a long list, after the scroll: each painted at its place among the
// shown rows (collapsed children take none, expanded ones one each, one indent
// deeper), hit where it shows, with the stripe of its band and the selected fill.
TEST_F(Fixture, RowsInTheMiddleOfALongListPaintWhereTheyShow) {
  BuildMediaList(0);
  // items[0..2999] are row0..row2999. The three hidden children are items[3000..3002], and child0
  // and child1 are items[3003] and items[3004].
  for (int i = 0; i < 3000; ++i) Append("row" + std::to_string(i));
  const wxTreeItemId collapsed = items[1500], expanded = items[1502];
  for (int i = 0; i < 3; ++i) Append("hidden" + std::to_string(i), collapsed);
  const wxTreeItemId child0 = Append("child0", expanded), child1 = Append("child1", expanded);
  list->Expand(expanded);
  Settle();
  // Shown order: row0..row1502 take shown rows 0..1502, then child0 is 1503, child1 is 1504,
  // row1503 is 1505 and row1504 is 1506.
  const wxTreeItemId target = items[1504];  // shown row 1506: two children above it
  list->SelectItem(target);
  list->EnsureVisible(items[1510]);  // the target in the middle of the view
  list->EnsureVisible(target);
  Settle();
  const int h = main->GetLineHeight();
  // Unscrolled coordinates give the row's position in the whole list, so y equals the shown index
  // times the line height.
  auto top = [&](const wxTreeItemId& id) {
    wxRect r;
    list->GetBoundingRect(id, r);
    int x = 0, y = 0;
    main->CalcUnscrolledPosition(r.x, r.y, &x, &y);
    return wxPoint(x, y);
  };
  EXPECT_EQ(top(target).y, 1506 * h);
  EXPECT_EQ(top(items[1503]).y, 1505 * h);
  EXPECT_EQ(top(child1).y, 1504 * h);
  EXPECT_EQ(top(child0).y, 1503 * h);
  // An expanded child sits exactly one indent to the right of its parent.
  EXPECT_EQ(top(child0).x, top(expanded).x + static_cast<int>(list->GetIndent()));
  int flags = 0, column = 0;
  EXPECT_EQ(list->HitTest(RowPoint(target) + main->GetPosition(), flags, column), target);
  EXPECT_EQ(list->HitTest(RowPoint(child1) + main->GetPosition(), flags, column), child1);

  // Stripes on the even bands (shown rows 1504 and 1508), none on the odd ones
  // beside the selected row 1506, which is filled. Drawn into a bitmap as the paint
  // handler draws the view (test programs share the display).
  const wxSize client = main->GetClientSize();
  // Paints the visible area into a 24-bit bitmap: PrepareDC applies the scroll origin, and the
  // rectangle is the view in unscrolled coordinates.
  wxBitmap view(client.x, client.y, 24);
  {
    wxMemoryDC dc(view);
    main->PrepareDC(dc);
    int x = 0, y = 0;
    main->CalcUnscrolledPosition(0, 0, &x, &y);
    main->PaintArea(dc, wxRect(x, y, client.x, client.y));
  }
  const wxImage image = view.ConvertToImage();
  auto pixel = [&](const wxTreeItemId& id) {
    // x = 330 lies in column 2 (290..370), where these rows have no text, so the pixel shows only
    // the band or the selection fill.
    const wxPoint p = RowPoint(id, 330);
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
  };
  const wxColour stripe(237, 243, 254), plain = main->GetBackgroundColour();
  // child1 is shown row 1504 and items[1506] is shown row 1508, both even bands. items[1503]
  // (1505) and items[1505] (1507) are odd bands.
  EXPECT_EQ(pixel(child1), stripe);
  EXPECT_EQ(pixel(items[1503]), plain);
  EXPECT_EQ(pixel(items[1505]), plain);
  EXPECT_EQ(pixel(items[1506]), stripe);
  // The selected target is filled with a colour that is neither the stripe nor the background.
  EXPECT_NE(pixel(target), stripe);
  EXPECT_NE(pixel(target), plain);
}

// With variable row heights each row starts below the heights of all rows above it.
TEST_F(Fixture, VariableRowHeightsStackUpInTheMiddleOfTheList) {
  Build(kMediaStyle | wxTR_HAS_VARIABLE_ROW_HEIGHT, {{"Name", 210}, {"State", 90}});
  wxFont big = main->GetFont();
  big.SetPointSize(big.GetPointSize() * 2);
  for (int i = 0; i < 300; ++i) {
    wxTreeItemId id = Append("row" + std::to_string(i));
    // Every seventh row gets a font twice as large, so row0 is taller than row1 and the heights
    // above the target vary.
    if (i % 7 == 0) list->SetItemFont(id, big);
  }
  Settle();
  const wxTreeItemId target = items[200];
  list->EnsureVisible(target);
  Settle();
  int expected = 0;
  // The expected top of row200 is the sum of the heights of rows 0..199.
  for (int i = 0; i < 200; ++i) expected += list->GetItemHeight(items[i]);
  ASSERT_GT(list->GetItemHeight(items[0]), list->GetItemHeight(items[1]));
  wxRect r;
  list->GetBoundingRect(target, r);
  int x = 0, y = 0;
  main->CalcUnscrolledPosition(r.x, r.y, &x, &y);
  EXPECT_EQ(y, expected);
  int flags = 0, column = 0;
  // r is in scrolled client coordinates. The middle of the target's own height must hit the
  // target.
  const wxPoint mid(100, r.y + list->GetItemHeight(target) / 2);
  EXPECT_EQ(list->HitTest(mid + main->GetPosition(), flags, column), target);
}

// The measures the item window recomputes by its own rules: the indent before every
// paint, the scroll position with a scroll unit of 0, the best width's limit.
TEST_F(Fixture, IndentScrollUnitAndBestWidthRules) {
  BuildMediaList(60);
  // The set value reads back until the next paint, which recomputes the indent.
  list->SetIndent(20);
  EXPECT_EQ(list->GetIndent(), 20u);
  main->Refresh();
  main->Update();
  EXPECT_EQ(list->GetIndent(), 16u);  // 9 x 9 buttons without a list: 16

  list->EnsureVisible(items[59]);
  int vx = 0, vy = 0;
  main->GetViewStart(&vx, &vy);
  ASSERT_GT(vy, 0);
  // With a scroll unit of 0, EnsureVisible is expected to leave the view start at 0.
  main->SetScrollRate(0, 0);
  main->Scroll(0, vy);
  list->EnsureVisible(items[59]);
  main->GetViewStart(&vx, &vy);
  EXPECT_EQ(vy, 0);
}

TEST_F(Fixture, BestWidthOfAShownRootWithoutChildrenStopsAtTheLimit) {
  // The root is shown and has no children. Its 300 'W' characters make the best width stop at the
  // client width; short text stays below it.
  Build(wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_FULL_ROW_HIGHLIGHT, {{"Name", 210}});
  list->SetItemText(root, 0, wxString('W', 300));
  Settle();
  int limit = 0, ch = 0;
  main->GetClientSize(&limit, &ch);
  EXPECT_EQ(main->GetBestColumnWidth(0), limit);
  list->SetItemText(root, 0, "short");
  EXPECT_LT(main->GetBestColumnWidth(0), limit);
}

// ------------------------------------------------------------- drag, right click

TEST_F(Fixture, DragStartsAfterThreeMotionsAndTheDelayAndArrivesVetoed) {
  BuildMediaList(4);
  int begins = 0, ends = 0;
  bool allowed = true;
  // The event arrives not allowed unless a handler allows it, and this handler only records the
  // state.
  list->Bind(wxEVT_TREE_BEGIN_DRAG, [&](wxTreeEvent& e) {
    ++begins;
    allowed = e.IsAllowed();
  });
  list->Bind(wxEVT_TREE_END_DRAG, [&](wxTreeEvent& e) {
    ++ends;
    EXPECT_EQ(e.GetItem(), items[2]);
  });
  const wxPoint p = RowPoint(items[1]);
  Mouse(wxEVT_LEFT_DOWN, p);
  // Three motions come within the 250 ms delay, so no drag starts yet.
  Mouse(wxEVT_MOTION, p + wxPoint(0, 1));
  Mouse(wxEVT_MOTION, p + wxPoint(0, 2));
  Mouse(wxEVT_MOTION, p + wxPoint(0, 3));
  EXPECT_EQ(begins, 0);  // three motions, but within the 250 ms delay
  // 320 ms passes the delay, so the fourth motion starts the drag.
  mctest::RunLoopUntil([] { return false; }, 320);
  Mouse(wxEVT_MOTION, p + wxPoint(0, 4));
  EXPECT_EQ(begins, 1);
  EXPECT_FALSE(allowed);
  // Releasing over row2 ends the drag with row2 as target and releases the mouse capture.
  Mouse(wxEVT_LEFT_UP, RowPoint(items[2]));
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(main->HasCapture());
}

TEST_F(Fixture, RightClickCarriesItemAndColumn) {
  BuildMediaList(3);
  int clicks = 0;
  // The event carries the row and, in its int, the column that was clicked.
  list->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, [&](wxTreeEvent& e) {
    ++clicks;
    EXPECT_EQ(e.GetItem(), items[2]);
    EXPECT_EQ(e.GetInt(), 2);
  });
  const wxPoint p = RowPoint(items[2], 300);  // column 2 spans 290..370
  Mouse(wxEVT_RIGHT_DOWN, p);
  Mouse(wxEVT_RIGHT_UP, p);
  EXPECT_EQ(clicks, 1);
  // A right click also selects the row.
  EXPECT_EQ(Selected(), (std::vector<wxTreeItemId>{items[2]}));
}

TEST_F(Fixture, LineHeightFromFontAndImages) {
  BuildMediaList(1);
  wxClientDC dc(main);
  dc.SetFont(main->GetFont());
  // Without images the line height is the font's character height plus 4 plus 2.
  EXPECT_EQ(main->GetLineHeight(), dc.GetCharHeight() + 4 + 2);
  // A 26-pixel picture makes a 30-pixel line, which grows by a tenth: 33.
  auto* images = new wxImageList(16, 26);
  images->Add(wxBitmap(16, 26));
  list->AssignImageList(images);
  EXPECT_EQ(main->GetLineHeight(), 33);
  list->SetLineSpacing(0);
  // With line spacing 0 the line is the 26-pixel image plus 2, which is 28, without the extra
  // tenth.
  EXPECT_EQ(main->GetLineHeight(), 26 + 2);
}

TEST_F(Fixture, DeleteHandlerDeletingTheSameItemAgain) {
  BuildMediaList(3);
  int events = 0;
  // Deleting the same item again from inside its own delete event is ignored, so each item sends
  // exactly one event.
  list->Bind(wxEVT_TREE_DELETE_ITEM, [&](wxTreeEvent& e) {
    ++events;
    list->Delete(e.GetItem());
  });
  list->Delete(items[1]);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(list->GetCount(), 2u);
  // The two remaining rows add two events, making 3.
  list->DeleteChildren(root);
  EXPECT_EQ(events, 3);
  EXPECT_EQ(list->GetCount(), 0u);
  list->DeleteRoot();  // while `events` lives: the handler sees the root's event too
  EXPECT_EQ(events, 4);
}

// ------------------------------------------------------------------ check marks

class CheckList : public wxTreeListCtrl {
 public:
  using wxTreeListCtrl::wxTreeListCtrl;
  // Records each check-state change the control reports, in order.
  void OnCheckStateChange(bool checked) override { changes.push_back(checked); }
  std::vector<bool> changes;
};

// Builds its own frame outside the fixture and destroys it at the end, running the loop so the
// deferred deletion happens.
TEST(TreeListCheck, ClickOnTheImageTogglesOnlyOutsideMacStyle) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "check", wxDefaultPosition, wxSize(400, 300));
  auto* list = new CheckList(frame, wxID_ANY, wxPoint(0, 0), wxSize(380, 280),
                             wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_NO_LINES);
  auto* images = new wxImageList(16, 16);
  // Six images are added so that the item can show image 0 and switch to image 1 when checked.
  for (int i = 0; i < 6; ++i) images->Add(wxBitmap(16, 16));
  list->AssignImageList(images);
  list->AddColumn("c", 200);
  wxTreeItemId root = list->AddRoot("");
  wxTreeItemId item = list->AppendItem(root, "item", 0);
  frame->Show();
  wxTreeListMainWindow* main = list->GetMainWindow();
  mctest::RunLoopUntil([&] { return !main->IsLayoutDirty(); });
  main->Refresh();
  main->Update();
  mctest::RunLoopUntil([&] { return main->GetPaintCount() > 0; });
  const wxRect label = list->GetItemRect(item, 0);  // starts 2 pixels before the label
  // Eight pixels left of the label rectangle falls on the item's image, which the hit-test
  // confirms.
  const wxPoint onImage(label.x - 8, label.y + label.height / 2);
  int flags = 0, column = 0;
  EXPECT_EQ(main->HitTest(onImage, flags, column), item);
  EXPECT_TRUE(flags & wxTREE_HITTEST_ONITEMICON);
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.SetPosition(onImage);
  // Outside mac style, a press on the image checks the item, switches it to image 1 and reports
  // one change.
  main->ProcessWindowEvent(down);
  EXPECT_TRUE(list->IsChecked(item));
  EXPECT_EQ(list->GetItemImage(item), 1);
  EXPECT_EQ(list->changes, std::vector<bool>{true});
  list->EnableMacStyle(true);
  // In mac style the same press neither toggles the check nor reports a change.
  main->ProcessWindowEvent(down);
  EXPECT_TRUE(list->IsChecked(item));
  EXPECT_EQ(list->changes.size(), 1u);
  // UnCheckAll clears the check mark.
  list->UnCheckAll();
  EXPECT_FALSE(list->IsChecked(item));
  frame->Destroy();
  mctest::RunLoopUntil([] { return false; }, 20);
}

}  // namespace
