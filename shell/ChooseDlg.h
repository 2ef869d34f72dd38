// The skin chooser: a modal dialog that lists the skins of the skin library by their
// names, shows the selected skin's preview picture and applies a skin as soon as it
// is selected, so the main window behind it shows the skin at once. OK keeps the
// skin last selected (and "Preferences"/"last_skin" names it, so the next start uses
// it); Cancel, the close box and Escape bring back the skin and the stored key of the
// moment the dialog opened. Run on the stack of a command handler. GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include <wx/dialog.h>

class CSkinInfo;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticBitmap;
class wxStaticBox;

class CChooseDlg : public wxDialog {
 public:
  enum : int { IDC_SKIN_LIST = 1063 };

  explicit CChooseDlg(wxWindow* parent);
  ~CChooseDlg() override;

  // Fills the list with every valid skin of the library (sorted by folder name),
  // selects the current skin's row (row 0 when none matches) and shows its preview.
  virtual void CreateChildren();
  void PlaceChildren();
  // For the selected row: writes its folder to "last_skin" and makes it the current
  // skin of g_skinMgr (every registered panel reloads), then repaints the parent with
  // its children. False only when a selected row has no folder.
  bool ApplySkin();

  // The rows' skin readers, in row order; owned here, never read back from the list.
  const std::vector<std::unique_ptr<CSkinInfo>>& GetSkins() const { return m_skins; }

  wxListCtrl* m_pSkinList = nullptr;
  wxString m_strOrgSkin;  // the current skin folder when the dialog opened
  int m_nMarginX = 10;
  int m_nMarginY = 10;
  wxButton* m_pCancelButton = nullptr;
  wxButton* m_pOKButton = nullptr;
  wxStaticBitmap* m_pPreview = nullptr;  // none until the list is filled
  wxStaticBox* m_pPreviewBox = nullptr;

 private:
  // Shows folder + "/preview.gif" in the preview picture, creating it on first use;
  // a folder without a readable picture leaves the frame empty.
  void ShowPreview(const wxString& folder);
  void OnSelected(wxListEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  std::vector<std::unique_ptr<CSkinInfo>> m_skins;
  wxString m_strOrgLastSkin;  // "last_skin" as it was when the dialog opened
  bool m_bWritten = false;    // ApplySkin wrote "last_skin"
  bool m_bFilling = false;    // CreateChildren is selecting the first row

  wxDECLARE_EVENT_TABLE();
};
