// The snapshot page of the preferences dialog: the folder the preview player saves
// snapshots in ("Preferences"/"SnapPath") with Browse and Open. A plain panel without
// handlers of its own: the dialog handles its buttons. GUI thread only.
#pragma once

#include <functional>

#include <wx/panel.h>

class wxButton;
class wxStaticText;
class wxTextCtrl;

class CSnapPanel : public wxPanel {
 public:
  explicit CSnapPanel(wxWindow* parent);

  // The read-only folder field holding GetSnapPath(), Browse, Open and the label.
  void CreateChildren();
  void PlaceChildren();

  // The snapshot folder: "SnapPath", or the pictures folder + "/" + the application
  // name; created with every missing parent (mode 0777) unless something of that name
  // exists. Needs no page.
  static wxString GetSnapPath();

  // True when the user may write into `folder` (an existing folder the process has
  // write access to). Tests replace the check (an empty one restores it): a process
  // running as root may write everywhere.
  static bool IsWritableFolder(const wxString& folder);
  using WritableCheck = std::function<bool(const wxString& folder)>;
  static void SetWritableCheck(WritableCheck check);

  wxTextCtrl* m_pPathText = nullptr;
  wxButton* m_pBtnBrowse = nullptr;
  wxButton* m_pBtnOpen = nullptr;
  wxStaticText* m_pPathLabel = nullptr;
};
