// wxTreeListMainWindow: hit testing, selection, expansion, mouse, keyboard and type-ahead.
#include <wx/dcclient.h>

#include <memory>
#include <vector>

#include "foundation/TreeListCtrl.h"
#include "foundation/TreeListHeaderWindow.h"
#include "foundation/TreeListItem.h"
#include "foundation/TreeListMainWindow.h"

namespace mctl {

// ------------------------------------------------------------------------ hit testing

wxTreeListItem* wxTreeListMainWindow::HitTestItem(wxTreeListItem* item, const wxPoint& point,
                                                  int& flags, int& column, int level) {
  // The hidden root has no row of its own, so only its children are tested, each as level 1, and
  // the first child subtree that answers wins.
  if (m_tree.IsHiddenRoot(item) && level == 0) {
    for (wxTreeListItem* child : item->GetChildren())
      if (wxTreeListItem* hit = HitTestItem(child, point, flags, column, 1)) return hit;
    return nullptr;
  }
  // Flags and column are reset for every row tested, so after a miss they still read 0 and -1
  // until HitTest turns them into NOWHERE.
  flags = 0;
  column = -1;
  // A point right of the header's total width lies past every column, so it hits nothing on any
  // row.
  if (point.x > m_header->GetWidth()) return nullptr;
  const int h = GetLineHeight(item);
  const int px = point.x, py = point.y;
  // The band includes both y and y + h. Example: y = 100 and h = 20 give y_mid = 110, so py = 105
  // is the upper part and py = 110 the lower part.
  if (py >= item->GetY() && py <= item->GetY() + h) {
    const int y_mid = item->GetY() + h / 2;
    flags |= py < y_mid ? wxTREE_HITTEST_ONITEMUPPERPART : wxTREE_HITTEST_ONITEMLOWERPART;
    const int x = item->GetX();
    // The button box is m_btnWidth by m_btnHeight, starting m_btnWidth2 left of the item's x and
    // m_btnHeight2 above y_mid. It is tested only for items with children while buttons are shown.
    if (item->HasChildren() && HasButtons() && px >= x - m_btnWidth2 &&
        px <= x - m_btnWidth2 + m_btnWidth && py >= y_mid - m_btnHeight2 &&
        py <= y_mid - m_btnHeight2 + m_btnHeight) {
      flags |= wxTREE_HITTEST_ONITEMBUTTON;
      column = m_mainColumn;
      return item;
    }
    const int textX = item->GetTextX();
    // Must run before GetWidth is read by the label test and the right-of-label test below.
    EnsureWidth(item);
    // The image area is the m_imgWidth pixels ending 2 pixels left of the text. Example: textX =
    // 60 and m_imgWidth = 16 give x from 42 to 58. It is skipped when no image width is known.
    if (m_imgWidth > 0 && px >= textX - m_imgWidth - 2 && px <= textX - 2 &&
        py >= y_mid - m_imgHeight2 && py <= y_mid - m_imgHeight2 + m_imgHeight) {
      flags |= wxTREE_HITTEST_ONITEMICON;
      column = m_mainColumn;
      return item;
    }
    // The label spans textX to textX plus the item's width, inclusive.
    if (px >= textX && px <= textX + item->GetWidth()) {
      flags |= wxTREE_HITTEST_ONITEMLABEL;
      column = m_mainColumn;
      return item;
    }
    // Left of the item's x, and not on its button, is the indentation.
    if (px < x) {
      flags |= wxTREE_HITTEST_ONITEMINDENT;
      column = -1;
      return item;
    }
    // end is the right edge of the main column: the widths of columns 0 through m_mainColumn
    // summed. Example: widths 100 and 150 with main column 1 give end = 250.
    int end = 0;
    for (int i = 0; i <= m_mainColumn; ++i) end += m_header->GetColumnWidth(i);
    if (px > textX + item->GetWidth() && px <= end) {
      flags |= wxTREE_HITTEST_ONITEMRIGHT;
      column = -1;
      return item;
    }
    // Only shown columns advance start, and the span [start, start + w) is half-open. A point in
    // the main column's own span matches none here.
    int start = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
      if (!m_header->IsColumnShown(i)) continue;
      const int w = m_header->GetColumnWidth(i);
      if (i != m_mainColumn && px >= start && px < start + w) {
        flags |= wxTREE_HITTEST_ONCOLUMNCELL;
        column = i;
        return item;
      }
      start += w;
    }
    // A point inside the band but in none of the parts above still hits the row, with only the
    // upper/lower flag set and column -1.
    return item;
  }
  // Children's rows are searched only below an expanded item, so collapsed subtrees are never
  // tested.
  if (!item->IsExpanded()) return nullptr;
  for (wxTreeListItem* child : item->GetChildren())
    if (wxTreeListItem* hit = HitTestItem(child, point, flags, column, level + 1)) return hit;
  return nullptr;
}

// The point is in client coordinates; it is turned into unscrolled coordinates before the rows are
// tested.
wxTreeItemId wxTreeListMainWindow::HitTest(const wxPoint& point, int& flags, int& column) {
  flags = 0;
  column = -1;
  int w = 0, h = 0;
  GetClientSize(&w, &h);
  // A point outside the client area gets one or two direction flags and no item. A point exactly
  // at x == w or y == h still counts as inside.
  if (point.x < 0) flags |= wxTREE_HITTEST_TOLEFT;
  if (point.x > w) flags |= wxTREE_HITTEST_TORIGHT;
  if (point.y < 0) flags |= wxTREE_HITTEST_ABOVE;
  if (point.y > h) flags |= wxTREE_HITTEST_BELOW;
  if (flags) return wxTreeItemId();
  wxTreeListItem* item = nullptr;
  if (m_tree.GetRoot() && m_header)
    item = HitTestItem(m_tree.GetRoot(), CalcUnscrolledPosition(point), flags, column, 0);
  // A miss replaces any part flags with NOWHERE alone.
  if (!item) {
    flags = wxTREE_HITTEST_NOWHERE;
    column = -1;
  }
  return wxTreeItemId(item);
}

// -------------------------------------------------------------------------- selection

bool wxTreeListMainWindow::SendVetoable(wxTreeEvent& event) {
  // Only a handler that processed the event and disallowed it vetoes it; an unhandled event counts
  // as allowed.
  event.SetEventObject(m_owner);
  return m_owner->GetEventHandler()->ProcessEvent(event) && !event.IsAllowed();
}

// Clears only the item recorded as selected; other highlighted items in multiple mode stay
// highlighted.
void wxTreeListMainWindow::Unselect() {
  wxTreeListItem* item = m_tree.selected;
  if (!item) return;
  item->SetHilight(false);
  RefreshLine(item);
  m_tree.selected = nullptr;
}

// Also drops the selected reference when it meets that item, so the reference never points at an
// unhighlighted item.
void wxTreeListMainWindow::UnselectAll() {
  for (wxTreeListItem* i = m_tree.GetRoot(); i; i = TreeListTree::GetNext(i)) {
    if (!i->IsSelected()) continue;
    i->SetHilight(false);
    RefreshLine(i);
    if (i == m_tree.selected) m_tree.selected = nullptr;
  }
}

void wxTreeListMainWindow::SelectItem(const wxTreeItemId& itemId, const wxTreeItemId& lastId,
                                      bool unselectOthers) {
  wxTreeListItem* raw = Item(itemId);
  // An invalid id or the hidden root selects nothing and sends no event.
  if (!raw || m_tree.IsHiddenRoot(raw)) return;
  const bool multiple = (m_treeStyle & wxTR_MULTIPLE) != 0;
  // Single-selection style always clears the others first.
  if (!multiple) unselectOthers = true;
  wxTreeListItem* lastRaw = Item(lastId);
  // A hidden root given as the range end is dropped, which turns the call into a single-item
  // selection.
  if (m_tree.IsHiddenRoot(lastRaw)) lastRaw = nullptr;
  // A handler of either event may delete items; never touch one that is gone.
  TreeListTree::ItemWatch item(m_tree, raw);
  TreeListTree::ItemWatch last(m_tree, lastRaw);

  wxTreeEvent event(wxEVT_TREE_SEL_CHANGING, m_owner->GetId());
  event.SetItem(itemId);
  event.SetOldItem(wxTreeItemId(m_tree.current));
  // After a veto, or when a handler deleted the item, the function stops without sending
  // SEL_CHANGED.
  if (SendVetoable(event)) return;
  if (!item) return;

  bool unselected = false;
  if (unselectOthers) {
    if (multiple)
      UnselectAll();
    else
      Unselect();
    unselected = true;
  }
  // Range selection highlights every item from item to last. A range always replaces the previous
  // selection, even when the caller asked to keep the others.
  if (last && last.get() != item.get()) {
    if (!unselected) UnselectAll();
    // The range's order is decided by GetY, so stale positions are recomputed first.
    if (m_dirty) CalculatePositions();
    wxTreeListItem* first = item.get();
    wxTreeListItem* end = last.get();
    // Example: item at y = 80 and last at y = 20 give a range from last down to item.
    if (end->GetY() < first->GetY()) std::swap(first, end);
    m_tree.ForRange(first, end, [this](wxTreeListItem* i) {
      i->SetHilight(true);
      RefreshLine(i);
    });
  } else {
    // The item's highlight is toggled. After the others were cleared this selects it; with the
    // others kept, as with Ctrl or Space, an already selected item is unselected.
    item.get()->SetHilight(!item.get()->IsSelected());
    RefreshLine(item.get());
    // The selected reference is kept only when the others were cleared, and becomes null when the
    // toggle removed the highlight.
    if (unselectOthers) m_tree.selected = item.get()->IsSelected() ? item.get() : nullptr;
  }
  // The same event object is reused, so SEL_CHANGED carries the same item and old item as
  // SEL_CHANGING.
  event.SetEventType(wxEVT_TREE_SEL_CHANGED);
  m_owner->GetEventHandler()->ProcessEvent(event);
}

void wxTreeListMainWindow::SelectAll() {
  wxTreeListItem* root = m_tree.GetRoot();
  // Works only in multiple-selection style with a root.
  if (!(m_treeStyle & wxTR_MULTIPLE) || !root) return;
  wxTreeEvent event(wxEVT_TREE_SEL_CHANGING, m_owner->GetId());
  event.SetItem(wxTreeItemId(root));
  event.SetOldItem(wxTreeItemId(m_tree.current));
  if (SendVetoable(event)) return;
  // The root is read again because a handler of the changing event may have deleted or replaced
  // it.
  root = m_tree.GetRoot();
  if (root && !root->GetChildren().empty()) {
    // The range runs from the root's first child to its last; the root itself is not highlighted,
    // and no earlier selection is cleared first.
    m_tree.ForRange(root->GetChildren()[0], root->GetChildren().Last(),
                    [this](wxTreeListItem* i) {
                      i->SetHilight(true);
                      RefreshLine(i);
                    });
  }
  event.SetEventType(wxEVT_TREE_SEL_CHANGED);
  m_owner->GetEventHandler()->ProcessEvent(event);
}

// -------------------------------------------------------------------------- expansion

void wxTreeListMainWindow::Expand(const wxTreeItemId& id) {
  wxTreeListItem* raw = Item(id);
  // An invalid id, an item without children or an item already expanded is a no-op, and no events
  // are sent.
  if (!raw || !raw->HasChildren() || raw->IsExpanded()) return;
  TreeListTree::ItemWatch item(m_tree, raw);
  wxTreeEvent event(wxEVT_TREE_ITEM_EXPANDING, m_owner->GetId());
  event.SetItem(id);
  if (SendVetoable(event)) return;
  if (!item) return;
  item.get()->Expand();
  // Expanding marks the layout dirty; positions are recalculated at idle time.
  m_dirty = true;
  event.SetEventType(wxEVT_TREE_ITEM_EXPANDED);
  m_owner->GetEventHandler()->ProcessEvent(event);
}

void wxTreeListMainWindow::ExpandAll(const wxTreeItemId& id) {
  if (!id.IsOk()) return;
  TreeListTree::ItemWatch item(m_tree, Item(id));
  // Expand is a no-op on an expanded item, so an already expanded subtree is still walked. A
  // vetoed or deleted item leaves its whole subtree untouched.
  Expand(id);
  if (!item || !item.get()->IsExpanded()) return;
  // Copy: a handler may change the children while they are expanded.
  const wxArrayTreeListItems children = item.get()->GetChildren();
  // One watch is taken per child before any child is expanded, so a deletion made during any
  // recursive expansion is seen.
  std::vector<std::unique_ptr<TreeListTree::ItemWatch>> watches;
  for (wxTreeListItem* child : children)
    watches.push_back(std::make_unique<TreeListTree::ItemWatch>(m_tree, child));
  // A child deleted by a handler of an earlier expansion is skipped.
  for (const auto& child : watches)
    if (*child) ExpandAll(wxTreeItemId(child->get()));
}

void wxTreeListMainWindow::Collapse(const wxTreeItemId& id) {
  wxTreeListItem* raw = Item(id);
  if (!raw || !raw->HasChildren() || !raw->IsExpanded()) return;
  TreeListTree::ItemWatch item(m_tree, raw);
  wxTreeEvent event(wxEVT_TREE_ITEM_COLLAPSING, m_owner->GetId());
  event.SetItem(id);
  if (SendVetoable(event)) return;
  if (!item) return;
  // Collapsing marks the layout dirty, and COLLAPSED is then sent through this window's own event
  // handler.
  item.get()->Collapse();
  m_dirty = true;
  event.SetEventType(wxEVT_TREE_ITEM_COLLAPSED);
  GetEventHandler()->ProcessEvent(event);
}

void wxTreeListMainWindow::CollapseAndReset(const wxTreeItemId& id) {
  if (!id.IsOk()) return;
  TreeListTree::ItemWatch item(m_tree, Item(id));
  // The children are deleted even when the collapse was vetoed or there was nothing to collapse,
  // as long as the item survives the events.
  Collapse(id);
  if (!item) return;
  m_dirty = true;
  DeleteChildren(id);
}

void wxTreeListMainWindow::Toggle(const wxTreeItemId& id) {
  // IsOk only checks that the id is not null; the item must still exist.
  if (!id.IsOk()) return;
  if (Item(id)->IsExpanded())
    Collapse(id);
  else
    Expand(id);
}

// ----------------------------------------------------------------------------- search

wxTreeItemId wxTreeListMainWindow::FindItem(const wxTreeItemId& start, const wxString& text,
                                            int mode) {
  // The search steps with NextVisible without full rows, starting from start and matching in the
  // main column.
  return wxTreeItemId(m_tree.FindItem(Item(start), text, mode, m_mainColumn,
                                      [this](wxTreeListItem* i) { return NextVisible(i, false); }));
}

// ------------------------------------------------------------------------------ mouse

void wxTreeListMainWindow::DoSelect(wxTreeListItem* raw, bool extend, bool) {
  // Shift, Ctrl or Meta keeps the others only in multiple style. The anchor becomes the range end,
  // so a null anchor gives a single toggle.
  const bool unselectOthers = !(extend && (m_treeStyle & wxTR_MULTIPLE));
  TreeListTree::ItemWatch item(m_tree, raw);
  SelectItem(wxTreeItemId(raw), wxTreeItemId(m_tree.anchor), unselectOthers);
  if (!item) return;
  EnsureVisible(wxTreeItemId(item.get()));
  // The item is checked again after EnsureVisible before it becomes current.
  if (item) m_tree.current = item.get();
}

// The drag ends at the item under the pointer, which may be null, and the point in client
// coordinates goes into END_DRAG.
void wxTreeListMainWindow::EndDrag(wxMouseEvent& event, wxTreeListItem* item) {
  m_dragCount = 0;
  m_isDragging = false;
  if (HasCapture()) ReleaseMouse();
  RefreshSelected();
  wxTreeEvent ev(wxEVT_TREE_END_DRAG, m_owner->GetId());
  ev.SetItem(wxTreeItemId(item));
  ev.SetPoint(event.GetPosition());
  SendTreeEvent(ev);
}

// Losing the capture ends a drag without sending END_DRAG.
void wxTreeListMainWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
  m_dragCount = 0;
  if (m_isDragging) {
    m_isDragging = false;
    RefreshSelected();
  }
}

void wxTreeListMainWindow::OnMouse(wxMouseEvent& event) {
  // The control hands every mouse event of the list on to its parent panel first.
  m_owner->GetEventHandler()->ProcessEvent(event);
  event.Skip(false);
  wxTreeListItem* root = m_tree.GetRoot();
  if (!root || !m_header) return;

  // The wheel counts only when it actually turned.
  const bool wheel = event.GetEventType() == wxEVT_MOUSEWHEEL && event.GetWheelRotation() != 0;
  // Moves, middle buttons and similar events go to the owner and stop here.
  if (!(event.LeftDown() || event.LeftUp() || event.RightDown() || event.RightUp() ||
        event.LeftDClick() || event.Dragging() || wheel)) {
    m_owner->GetEventHandler()->ProcessEvent(event);
    event.Skip(false);
    return;
  }

  int flags = 0;
  int column = -1;
  // The test takes the unscrolled point directly, so no outside-of-window flags are produced.
  wxTreeListItem* raw = HitTestItem(root, CalcUnscrolledPosition(event.GetPosition()), flags,
                                    column, 0);
  // The hit column is kept for the right-click and activation events and for the rename check.
  m_curColumn = column;
  TreeListTree::ItemWatch item(m_tree, raw);
  const bool extend = event.ShiftDown() || event.ControlDown() || event.MetaDown();

  bool toggledCheck = false;
  // A left press on the image area toggles the check mark, except in Mac style. Example:
  // GetCheck() == 0 gives check 1 and image 1; any other value gives 0 and image 0. If the owner's
  // handler deletes the item, the event stops there.
  if (event.LeftDown() && raw && (flags & wxTREE_HITTEST_ONITEMICON) && !m_macStyle) {
    const bool checked = raw->GetCheck() == 0;
    raw->SetCheck(checked ? 1 : 0);
    raw->SetImage(checked ? 1 : 0, wxTreeItemIcon_Normal);
    m_owner->OnCheckStateChange(checked);
    toggledCheck = true;
    if (!item) return;
  }

  if (!toggledCheck) {
    // Drag detection: the first drag event starts a 250 ms one-shot timer, and a drag begins only
    // on the third or a later event once the timer has run out. Example: events at 0, 100 and 300
    // ms give counts 1, 2 and 3, and the third starts the drag.
    if (event.Dragging()) {
      if (m_isDragging || !raw) return;
      if (m_dragCount == 0) m_dragTimer.StartOnce(250);
      ++m_dragCount;
      if (m_dragCount <= 2 || m_dragTimer.IsRunning()) return;
      m_dragCount = 0;
      m_isDragging = true;
      if (!HasCapture()) CaptureMouse();
      RefreshSelected();
      wxTreeEvent ev(event.LeftIsDown() ? wxEVT_TREE_BEGIN_DRAG : wxEVT_TREE_BEGIN_RDRAG,
                     m_owner->GetId());
      ev.SetItem(wxTreeItemId(raw));
      ev.SetPoint(event.GetPosition());
      // The event is sent already vetoed; the window's dragging state is set whatever the handler
      // answers.
      ev.Veto();
      SendTreeEvent(ev);
      if (!item) return;
    } else {
      // Any other handled event ends a drag in progress, or resets a count that never became a
      // drag.
      if (m_isDragging)
        EndDrag(event, raw);
      else if (m_dragCount > 0)
        m_dragCount = 0;
      // A click on empty space goes to the owner and selects nothing.
      if (!item) {
        m_owner->GetEventHandler()->ProcessEvent(event);
        event.Skip(false);
        return;
      }
    }
  }

  // The shift anchor: the current item when Shift goes down, cleared without Shift.
  if (event.ShiftDown()) {
    if (!m_tree.anchor && !m_tree.IsHiddenRoot(m_tree.current)) m_tree.anchor = m_tree.current;
  } else {
    m_tree.anchor = nullptr;
  }

  // The button counts only if the item still has children and buttons are shown.
  const bool onButton =
      (flags & wxTREE_HITTEST_ONITEMBUTTON) && item.get()->HasChildren() && HasButtons();
  // A right release focuses the window and reports the click with its column in the int; it
  // changes no selection.
  if (event.RightUp()) {
    SetFocus();
    wxTreeEvent ev(wxEVT_TREE_ITEM_RIGHT_CLICK, m_owner->GetId());
    ev.SetItem(wxTreeItemId(item.get()));
    ev.SetInt(m_curColumn);
    ev.SetPoint(event.GetPosition());
    SendTreeEvent(ev);
    return;
  }
  if (event.LeftUp()) {
    if (onButton) return;
    // A press that already selected the item makes the release do nothing; otherwise a Ctrl toggle
    // would undo itself.
    if (m_left_down_selection) {
      m_left_down_selection = false;
      return;
    }
    DoSelect(item.get(), extend, false);
    return;
  }
  if (event.LeftDown() || event.RightDown() || event.LeftDClick()) {
    if (event.LeftDown() || event.RightDown()) {
      SetFocus();
      // A left press on the current item's label or cell in an editable column starts the 30 ms
      // rename timer; a double click stops it.
      if (event.LeftDown() && item.get() == m_tree.current && m_curColumn != -1 &&
          m_header->IsColumnEditable(m_curColumn) &&
          (flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONCOLUMNCELL)))
        m_renameTimer.StartOnce(30);
      m_lastOnSame = item.get() == m_tree.current;
    }
    if (onButton) {
      // A left press on the button only toggles expansion; it does not select.
      if (event.LeftDown()) Toggle(wxTreeItemId(item.get()));
      return;
    }
    // A press on an unselected item selects it at once. A press on a selected item leaves the
    // selection for the release to decide.
    if (!item.get()->IsSelected()) {
      DoSelect(item.get(), extend, false);
      m_left_down_selection = true;
      if (!item) return;
    }
    if (event.LeftDClick()) {
      m_renameTimer.Stop();
      m_lastOnSame = false;
      wxTreeEvent ev(wxEVT_TREE_ITEM_ACTIVATED, m_owner->GetId());
      ev.SetItem(wxTreeItemId(item.get()));
      ev.SetInt(m_curColumn);
      ev.SetPoint(event.GetPosition());
      ev.SetEventObject(m_owner);
      const bool processed = m_owner->GetEventHandler()->ProcessEvent(ev);
      // The item's expansion is toggled only if no handler processed the activation and the item
      // survived it with children.
      if (!processed && item && item.get()->HasChildren()) Toggle(wxTreeItemId(item.get()));
    }
    return;
  }
  event.Skip();  // e.g. the wheel: the scrolled window scrolls
}

// --------------------------------------------------------------------------- keyboard

void wxTreeListMainWindow::MoveTo(wxTreeListItem* newItem, const wxKeyEvent& event) {
  // Ctrl moves the current item without touching the selection. Shift or Meta in multiple style
  // extends from the anchor; otherwise only the new item is selected.
  TreeListTree::ItemWatch target(m_tree, newItem);
  if (!event.ControlDown()) {
    const bool unselectOthers =
        !((event.ShiftDown() || event.MetaDown()) && (m_treeStyle & wxTR_MULTIPLE));
    SelectItem(wxTreeItemId(newItem), wxTreeItemId(m_tree.anchor), unselectOthers);
  }
  if (!target) return;
  EnsureVisible(wxTreeItemId(target.get()));
  if (!target) return;
  // The row that stops being current is repainted.
  TreeListTree::ItemWatch old(m_tree, m_tree.current);
  m_tree.current = target.get();
  if (old) RefreshLine(old.get());
}

void wxTreeListMainWindow::OnChar(wxKeyEvent& event) {
  wxTreeEvent keyEvent(wxEVT_TREE_KEY_DOWN, m_owner->GetId());
  keyEvent.SetKeyEvent(event);
  keyEvent.SetEventObject(m_owner);
  // A handler that processes KEY_DOWN replaces all the built-in key handling.
  if (m_owner->GetEventHandler()->ProcessEvent(keyEvent)) return;

  bool firstKey = false;
  // With no current item, the first shown row becomes current, and Down then selects that row
  // instead of moving past it.
  if (!m_tree.current) {
    m_tree.current = m_tree.GetFirstShown();
    if (!m_tree.current) return;
    firstKey = true;
  }
  const bool multiple = (m_treeStyle & wxTR_MULTIPLE) != 0;
  // The anchor lives only while Shift is held in multiple style; the first Shift key sets it to
  // the current item.
  if (!(multiple && event.ShiftDown()))
    m_tree.anchor = nullptr;
  else if (!m_tree.anchor)
    m_tree.anchor = m_tree.current;

  wxTreeListItem* cur = m_tree.current;
  wxTreeListItem* parent = cur->GetParent();
  wxTreeListItem* root = m_tree.GetRoot();
  wxTreeListItem* newItem = nullptr;
  const int code = event.GetKeyCode();
  switch (code) {
    case WXK_BACK:
      // Backspace goes to the parent, or to the previous sibling for top-level rows under a hidden
      // root.
      newItem = m_tree.IsHiddenRoot(parent) ? TreeListTree::GetPrevSibling(cur) : parent;
      break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: {
      wxTreeEvent ev(wxEVT_TREE_ITEM_ACTIVATED, m_owner->GetId());
      ev.SetItem(wxTreeItemId(cur));
      SendTreeEvent(ev);
      break;
    }
    case WXK_SPACE:
      // Space toggles the current item without clearing the others; in single style SelectItem
      // clears them anyway.
      SelectItem(wxTreeItemId(cur), wxTreeItemId(), false);
      break;
    case '*':
    // Star collapses an expanded item, and otherwise expands its whole subtree.
    case WXK_MULTIPLY:
    case WXK_NUMPAD_MULTIPLY:
      if (cur->HasChildren()) {
        if (cur->IsExpanded())
          Collapse(wxTreeItemId(cur));
        else
          ExpandAll(wxTreeItemId(cur));
      }
      break;
    case '+':
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
      if (cur->HasChildren() && !cur->IsExpanded()) Expand(wxTreeItemId(cur));
      break;
    case '-':
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
      if (cur->HasChildren() && cur->IsExpanded()) Collapse(wxTreeItemId(cur));
      break;
    case WXK_END:
    case WXK_NUMPAD_END:
      // End goes to the root's last child, not to that child's deepest shown row.
      newItem = root ? root->GetChildren().Last() : nullptr;
      break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
      newItem = m_tree.GetFirstShown();
      break;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
      // Left collapses an expanded item; otherwise it moves up like Backspace.
      if (cur->IsExpanded() && cur->HasChildren())
        Collapse(wxTreeItemId(cur));
      else
        newItem = m_tree.IsHiddenRoot(parent) ? TreeListTree::GetPrevSibling(cur) : parent;
      break;
    case WXK_UP:
    case WXK_NUMPAD_UP: {
      // Up goes to the previous sibling's deepest last shown row. Example: sibling A is expanded
      // with last child B, and B is expanded with last child C, so Up lands on C. Without a
      // previous sibling it goes to the parent, unless that is the hidden root.
      wxTreeListItem* prev = TreeListTree::GetPrevSibling(cur);
      if (prev) {
        while (prev->IsExpanded() && !prev->GetChildren().empty())
          prev = prev->GetChildren().Last();
        newItem = prev;
      } else {
        newItem = m_tree.IsHiddenRoot(parent) ? nullptr : parent;
      }
      break;
    }
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
      // Right expands a collapsed item, and on an expanded one moves to its first child.
      if (cur->HasChildren() && !cur->IsExpanded())
        Expand(wxTreeItemId(cur));
      else if (cur->IsExpanded() && !cur->GetChildren().empty())
        newItem = cur->GetChildren()[0];
      break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      if (firstKey) {
        newItem = cur;
      } else if (cur->IsExpanded() && !cur->GetChildren().empty()) {
        newItem = cur->GetChildren()[0];
      } else {
        // The next sibling of the nearest ancestor that has one is chosen. On the last row nothing
        // is found and the current item stays put.
        for (wxTreeListItem* i = cur; i && !newItem; i = i->GetParent())
          newItem = TreeListTree::GetNextSibling(i);
      }
      break;
    default: {
      // Type-ahead: printable characters build up a search string while the 500 ms timer runs, and
      // a pause starts a new string. The search is case-insensitive, partial and over expanded
      // items in the main column.
      const wxChar ch = event.GetUnicodeKey();
      if (ch != WXK_NONE && ch >= 32) {
        if (!m_findTimer.IsRunning()) m_findStr.Clear();
        m_findStr.Append(ch);
        m_findTimer.StartOnce(500);
        const int mode = wxTLF_EXPANDED | wxTLF_PARTIAL | wxTLF_NOCASE;
        for (;;) {
          newItem = m_tree.FindItem(m_tree.current, m_findStr, mode, m_mainColumn);
          // A string that no longer matches loses its last character and is searched again, down
          // to one character. Example: "ab" matches, then "abx" does not, so "ab" is searched
          // again.
          if (newItem || m_findStr.length() < 2) break;
          m_findStr.RemoveLast();
        }
      }
      // The key is skipped even after type-ahead, so other handlers still see it.
      event.Skip();
      break;
    }
  }
  // Keys that set no new item, such as Return, Space, plus and minus, move nothing, and the hidden
  // root is never moved to.
  if (newItem && !m_tree.IsHiddenRoot(newItem)) MoveTo(newItem, event);
}

}  // namespace mctl
