// The strip of column titles along the top of a tree-list control (namespace mctl). It
// owns the column records, paints the titles with the platform's header buttons, and
// lets the user resize a column by dragging its right border (the column follows the
// mouse live) or fit it by double-clicking the border. GUI thread only.
#pragma once

#include <wx/cursor.h>
#include <wx/window.h>

#include "foundation/TreeListColumnInfo.h"
#include "foundation/TreeListDefs.h"

namespace mctl {

class wxTreeListHeaderWindow : public wxWindow {
 public:
  // `owner` is the item window whose scroll position, image list and layout the header
  // follows.
  wxTreeListHeaderWindow(wxWindow* parent, wxWindowID id, wxTreeListMainWindow* owner,
                         const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = 0,
                         const wxString& name = "wxtreelistctrlcolumntitles");
  ~wxTreeListHeaderWindow() override;

  // Column records. Setters ignore an index outside 0..count-1; getters answer the
  // invalid record's values for it (width -1, text "", alignment 0, shown, not editable).
  void AddColumn(const wxTreeListColumnInfo& column);
  void InsertColumn(int before, const wxTreeListColumnInfo& column);
  void RemoveColumn(int column);
  void RemoveAllColumns();
  void SetColumn(int column, const wxTreeListColumnInfo& info);
  void SetColumnWidth(int column, int width);
  void SetColumnText(int column, const wxString& text);
  const wxTreeListColumnInfo& GetColumn(int column) const;
  wxString GetColumnText(int column) const;
  int GetColumnWidth(int column) const;
  int GetColumnAlignment(int column) const;
  int GetColumnImage(int column) const;
  bool IsColumnShown(int column) const;
  bool IsColumnEditable(int column) const;
  int GetColumnCount() const { return static_cast<int>(m_columns.GetCount()); }
  // Sum of the widths of all columns, hidden ones included.
  int GetWidth() const { return m_totalWidth; }
  void SetHeaderFont(const wxFont& font) { SetFont(font); }

  // Moves the origin of a drawing context on the header so the titles scroll with rows.
  void AdjustDC(wxDC& dc) const;
  // Draws a grey-framed red rectangle (diagnostic helper).
  void DoDrawRect(wxDC* dc, int x, int y, int w, int h);
  // Sends a list event of `type` for the header's current column to the control,
  // synchronously; `pos` is made relative to the area below the header.
  void SendListEvent(wxEventType type, wxPoint pos);

  bool IsResizing() const { return m_isDragging; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnErase(wxEraseEvent& event) {}
  void OnMouse(wxMouseEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void EndResize();
  bool InRange(int column) const { return column >= 0 && column < GetColumnCount(); }

  wxTreeListMainWindow* m_owner;
  const wxCursor* m_currentCursor = nullptr;
  wxCursor* m_resizeCursor;
  bool m_isDragging = false;
  int m_column = 0;
  int m_currentX = 0;
  int m_minX = 0;
  wxArrayTreeListColumnInfo m_columns;
  int m_totalWidth = 0;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace mctl
