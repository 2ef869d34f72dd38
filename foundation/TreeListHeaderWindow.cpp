/*
 * Implements the column-title strip. Column records live in m_columns alongside a running total
 * width, and every change that can move columns tells the owning item window to resize its
 * scrollbars and lay out again. Painting shifts the drawing context by the owner's horizontal
 * scroll, then draws, for each shown column, a native header button, its image and a clipped
 * label. Mouse handling first hit-tests the pointer against the right borders of the shown
 * columns. A left press on a border starts a captured drag that resizes the column live and sends
 * list column events to the control; other presses become column click events.
 */
#include "foundation/TreeListHeaderWindow.h"

#include <wx/dcclient.h>
#include <wx/listbase.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>

#include "foundation/TreeListCtrl.h"
#include "foundation/TreeListMainWindow.h"

namespace mctl {

// Erase events are swallowed by the empty OnErase because OnPaint fills the whole client area
// itself.
wxBEGIN_EVENT_TABLE(wxTreeListHeaderWindow, wxWindow)
  EVT_PAINT(wxTreeListHeaderWindow::OnPaint)
  EVT_ERASE_BACKGROUND(wxTreeListHeaderWindow::OnErase)
  EVT_MOUSE_EVENTS(wxTreeListHeaderWindow::OnMouse)
  EVT_SET_FOCUS(wxTreeListHeaderWindow::OnSetFocus)
  EVT_MOUSE_CAPTURE_LOST(wxTreeListHeaderWindow::OnCaptureLost)
wxEND_EVENT_TABLE()

wxTreeListHeaderWindow::wxTreeListHeaderWindow(wxWindow* parent, wxWindowID id,
                                               wxTreeListMainWindow* owner, const wxPoint& pos,
                                               const wxSize& size, long style,
                                               const wxString& name)
    : wxWindow(parent, id, pos, size, style, name),
      m_owner(owner),
      m_resizeCursor(new wxCursor(wxCURSOR_SIZEWE)) {
  // wxBG_STYLE_PAINT pairs with the empty erase handler, so the background is drawn only once, in
  // OnPaint.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

wxTreeListHeaderWindow::~wxTreeListHeaderWindow() { delete m_resizeCursor; }

// ---------------------------------------------------------------------- column records

void wxTreeListHeaderWindow::AddColumn(const wxTreeListColumnInfo& column) {
  m_columns.Add(column);
  // m_totalWidth is the running sum of all column widths, hidden ones included. Every call that
  // adds, removes or resizes a column adjusts it by the exact change, so it never has to be summed
  // again.
  m_totalWidth += column.GetWidth();
  // The owner sizes its horizontal scroll range from GetWidth, so this must follow the width
  // update.
  m_owner->AdjustMyScrollbars();
  m_owner->MarkDirty();
}

void wxTreeListHeaderWindow::InsertColumn(int before, const wxTreeListColumnInfo& column) {
  // InRange needs before < count, so an insert at the end (before == count) is ignored; appending
  // goes through AddColumn.
  if (!InRange(before)) return;
  m_columns.Insert(column, static_cast<size_t>(before));
  m_totalWidth += column.GetWidth();
  m_owner->AdjustMyScrollbars();
  m_owner->MarkDirty();
}

void wxTreeListHeaderWindow::RemoveColumn(int column) {
  if (!InRange(column)) return;
  // The width is read before RemoveAt, while the record still exists.
  m_totalWidth -= m_columns[column].GetWidth();
  m_columns.RemoveAt(static_cast<size_t>(column));
  m_owner->AdjustMyScrollbars();
  m_owner->MarkDirty();
}

void wxTreeListHeaderWindow::RemoveAllColumns() {
  // Removing from the last index down keeps the indices still to be removed valid. Each removal
  // adjusts the owner's scrollbars once.
  for (int i = GetColumnCount() - 1; i >= 0; --i) RemoveColumn(i);
}

void wxTreeListHeaderWindow::SetColumn(int column, const wxTreeListColumnInfo& info) {
  if (!InRange(column)) return;
  const int oldWidth = m_columns[column].GetWidth();
  m_columns[column] = info;
  // Only a width change touches the total. Example: old 80, new 120 adds 40 to m_totalWidth and
  // rescrolls the owner.
  if (oldWidth != info.GetWidth()) {
    m_totalWidth += info.GetWidth() - oldWidth;
    m_owner->AdjustMyScrollbars();
  }
  m_owner->MarkDirty();
}

void wxTreeListHeaderWindow::SetColumnWidth(int column, int width) {
  if (!InRange(column)) return;
  // Subtracting the old width and adding the new one keeps m_totalWidth equal to the sum, for any
  // sign of the change.
  m_totalWidth -= m_columns[column].GetWidth();
  m_columns[column].SetWidth(width);
  m_totalWidth += width;
  m_owner->AdjustMyScrollbars();
  m_owner->MarkDirty();
}

void wxTreeListHeaderWindow::SetColumnText(int column, const wxString& text) {
  if (InRange(column)) m_columns[column].SetText(text);
}

const wxTreeListColumnInfo& wxTreeListHeaderWindow::GetColumn(int column) const {
  // An out-of-range index yields a reference to the shared invalid record rather than to a copy.
  return InRange(column) ? m_columns[column] : wxInvalidTreeListColumnInfo;
}

wxString wxTreeListHeaderWindow::GetColumnText(int column) const {
  return InRange(column) ? m_columns[column].GetText() : wxString();
}

int wxTreeListHeaderWindow::GetColumnWidth(int column) const {
  return InRange(column) ? m_columns[column].GetWidth() : -1;
}

int wxTreeListHeaderWindow::GetColumnAlignment(int column) const {
  return InRange(column) ? m_columns[column].GetAlignment() : 0;
}

int wxTreeListHeaderWindow::GetColumnImage(int column) const {
  return InRange(column) ? m_columns[column].GetImage() : -1;
}

bool wxTreeListHeaderWindow::IsColumnShown(int column) const {
  return InRange(column) ? m_columns[column].IsShown() : true;
}

bool wxTreeListHeaderWindow::IsColumnEditable(int column) const {
  return InRange(column) ? m_columns[column].IsEditable() : false;
}

// ---------------------------------------------------------------------------- drawing

void wxTreeListHeaderWindow::AdjustDC(wxDC& dc) const {
  int xpix = 0, ypix = 0;
  // The view start is in scroll units; multiplying by pixels per unit gives the pixel offset.
  // Example: view start x 5 at 10 pixels per unit sets the origin to -50, so the titles move 50
  // pixels left in step with the rows.
  m_owner->GetScrollPixelsPerUnit(&xpix, &ypix);
  int x = 0, y = 0;
  m_owner->GetViewStart(&x, &y);
  // Only x moves: the header stays put while the rows scroll vertically.
  dc.SetDeviceOrigin(-x * xpix, 0);
}

void wxTreeListHeaderWindow::DoDrawRect(wxDC* dc, int x, int y, int w, int h) {
  wxPen pen(wxColour(136, 136, 136), 1, wxPENSTYLE_SOLID);
  dc->SetPen(pen);
  dc->SetBrush(*wxRED_BRUSH);
  dc->SetBackground(*wxRED_BRUSH);
  dc->DrawRectangle(x, y, w, h);
}

void wxTreeListHeaderWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  {
    // The background is filled in device coordinates before AdjustDC shifts the origin, so it
    // always covers the visible client area.
    int cw = 0, ch = 0;
    GetClientSize(&cw, &ch);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, cw, ch);
  }
  AdjustDC(dc);
  dc.SetFont(GetFont());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));

  int w = 0, h = 0;
  GetClientSize(&w, &h);
  int unscrolledW = 0, dummy = 0;
  // The client width is converted to unscrolled coordinates so the loop below can stop at the last
  // visible pixel. Example: client width 300 with a 50-pixel scroll gives w = 350.
  m_owner->CalcUnscrolledPosition(w, 0, &unscrolledW, &dummy);
  w = unscrolledW;

  wxImageList* images = m_owner->GetImageList();
  const int count = GetColumnCount();
  int x = 1;
  // Columns that start beyond the visible right edge are not drawn.
  for (int i = 0; i < count && x < w; ++i) {
    const wxTreeListColumnInfo& column = m_columns[i];
    // A hidden column is skipped without advancing x, so the next shown column takes its place.
    if (!column.IsShown()) continue;
    const int width = column.GetWidth();
    dc.SetPen(*wxGREY_PEN);
    // The last column's button is twice its width so the native header look runs on past the final
    // column. The others are one pixel wider than the column so neighbouring buttons share a
    // border.
    const wxRect button = (i == count - 1) ? wxRect(x, 1, 2 * width, h) : wxRect(x, 1, width + 1, h);
    wxRendererNative::Get().DrawHeaderButton(this, dc, button, 0);

    // imgW starts at -2 when there is no image. The left-aligned clip width width - imgW - 2 then
    // equals the full column width.
    int imgW = -2, imgH = 0;
    const int image = column.GetImage();
    if (image != -1 && images) images->GetSize(image, imgW, imgH);

    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(column.GetText(), &tw, &th);
    int textX, imageOffset, clipWidth;
    switch (column.GetAlignment()) {
      case wxALIGN_LEFT:
        // Mac style (the media list): the main column's label stands over its rows' text.
        textX = (m_owner && m_owner->IsMacStyle() && i == m_owner->GetMainColumn())
                    ? x + std::max(4, m_owner->LeafTextIndent())
                    : x + 4;
        imageOffset = width - imgW - 1;
        clipWidth = width - imgW - 2;
        break;
      case wxALIGN_RIGHT:
        // A right-aligned label ends 6 pixels before the column's right edge.
        textX = x + width - tw - 6;
        imageOffset = 0;
        clipWidth = width;
        break;
      case wxALIGN_CENTER:
        // Centering also shifts the label right by the image width, leaving room for an image
        // drawn left of it.
        textX = x + imgW + (width - tw) / 2 + 2;
        imageOffset = (width - tw - imgW - 2) / 2 - 2;
        clipWidth = width;
        break;
      default:
        textX = x;
        imageOffset = width - imgW - 1;
        clipWidth = width;
        break;
    }
    if (image != -1 && images)
      images->Draw(image, dc, x + imageOffset, (h - imgH - 4) / 2 + 1,
                   wxIMAGELIST_DRAW_TRANSPARENT);
    {
      // The clipper limits the label to its column, scoped to this block so it ends before the
      // next column.
      wxDCClipper clip(dc, x, 1, clipWidth, h);
      dc.DrawText(column.GetText(), textX, 2);
    }
    x += width;
  }
}

// ------------------------------------------------------------------------------ mouse

void wxTreeListHeaderWindow::SendListEvent(wxEventType type, wxPoint pos) {
  wxTreeListCtrl* ctrl = m_owner->GetOwnerCtrl();
  wxListEvent event(type, ctrl->GetId());
  event.SetEventObject(ctrl);
  // The point is made relative to the item window below the header by subtracting the header's
  // height.
  event.SetPoint(wxPoint(pos.x, pos.y - GetSize().y));
  // m_column is the column found by OnMouse's last hit test, or the one being dragged.
  event.SetColumn(m_column);
  ctrl->GetEventHandler()->ProcessEvent(event);
}

void wxTreeListHeaderWindow::EndResize() {
  m_isDragging = false;
  // The mouse is released only when still held, since a lost capture may already have ended it.
  if (HasCapture()) ReleaseMouse();
  // The final width is the pointer's unscrolled x minus the dragged column's left edge m_minX.
  SetColumnWidth(m_column, m_currentX - m_minX);
  Refresh();
}

void wxTreeListHeaderWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // Capture can be lost mid-drag, for example to another window. The width is then fixed at the
  // last pointer position, and END_DRAG is still sent so listeners see the drag close.
  if (!m_isDragging) return;
  m_isDragging = false;
  SetColumnWidth(m_column, m_currentX - m_minX);
  Refresh();
  SendListEvent(wxEVT_LIST_COL_END_DRAG, wxPoint(m_currentX, 0));
}

void wxTreeListHeaderWindow::OnMouse(wxMouseEvent& event) {
  int x = 0, y = event.GetY();
  int dummy = 0;
  // Column borders are in unscrolled coordinates, so the pointer x is converted before any
  // comparison.
  m_owner->CalcUnscrolledPosition(event.GetX(), 0, &x, &dummy);

  if (m_isDragging) {
    // DRAGGING goes out for every mouse event during a drag, including the final button-up.
    SendListEvent(wxEVT_LIST_COL_DRAGGING, event.GetPosition());
    if (!event.ButtonUp()) {
      // The column follows the mouse at once; it never gets narrower than 7 pixels.
      m_currentX = std::max(m_minX + 7, x);
      SetColumnWidth(m_column, m_currentX - m_minX);
      Refresh();
      return;
    }
    EndResize();
    SendListEvent(wxEVT_LIST_COL_END_DRAG, event.GetPosition());
    return;
  }

  // Hit test: xpos accumulates the right edges of shown columns, and m_minX ends as the left edge
  // of m_column. Example: widths 100 and 80 with x = 181 stop at i = 1 with xpos 180 and |1| < 3,
  // so onBorder is set, m_column is 1 and m_minX is 100.
  m_minX = 0;
  int xpos = 0;
  bool onBorder = false;
  const int count = GetColumnCount();
  for (int i = 0; i < count; ++i) {
    if (!IsColumnShown(i)) continue;
    xpos += GetColumnWidth(i);
    m_column = i;
    // A border counts within 2 pixels either side, and only in the top 22 pixels of the header.
    if (std::abs(x - xpos) < 3 && y < 22) {
      onBorder = true;
      break;
    }
    // Left of a border: the pointer is inside column i. A pointer past every column leaves
    // m_column as the last shown column.
    if (x < xpos) break;
    m_minX = xpos;
  }

  // Only a left press or right release goes on to start a drag or send a click. Double-clicks and
  // plain moves are handled here.
  if (!event.LeftDown() && !event.RightUp()) {
    if (event.LeftDClick() && onBorder) {
      // A double-click on a border fits the column to its widest row label, capped at the client
      // width by GetBestColumnWidth.
      SetColumnWidth(m_column, m_owner->GetBestColumnWidth(m_column));
      Refresh();
    } else if (event.Moving()) {
      // Hovering over a border shows the sizing cursor; elsewhere the standard cursor is shown.
      if (onBorder) {
        if (m_currentCursor == wxSTANDARD_CURSOR) SetCursor(*m_resizeCursor);
        m_currentCursor = m_resizeCursor;
      } else {
        if (m_currentCursor != wxSTANDARD_CURSOR) SetCursor(*wxSTANDARD_CURSOR);
        m_currentCursor = wxSTANDARD_CURSOR;
      }
    }
    return;
  }

  if (event.LeftDown() && onBorder) {
    m_isDragging = true;
    // Capture keeps the drag going when the pointer leaves the header. EndResize or OnCaptureLost
    // ends it.
    if (!HasCapture()) CaptureMouse();
    // The drag starts at the pointer, so the first motion makes the column follow it at once.
    m_currentX = x;
    SendListEvent(wxEVT_LIST_COL_BEGIN_DRAG, event.GetPosition());
    return;
  }
  // A left press off a border is a column click. The only other case reaching this point is a
  // right release, which is a right click.
  if (event.LeftDown())
    SendListEvent(wxEVT_LIST_COL_CLICK, event.GetPosition());
  else
    SendListEvent(wxEVT_LIST_COL_RIGHT_CLICK, event.GetPosition());
}

// The header never keeps focus; it passes focus to the item window.
void wxTreeListHeaderWindow::OnSetFocus(wxFocusEvent&) { m_owner->SetFocus(); }

}  // namespace mctl
