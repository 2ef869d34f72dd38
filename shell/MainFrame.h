// The main window: creates and owns every panel of the main window (title bar, media
// list, profile side bar, preview player, destination panel, status line, overall
// gauge, log button) and the log window and file-information dialog, places them from
// the skin's "Main" values, restores and saves its position, and asks before closing
// while rows are converting. Panels reach their siblings through its members; windows
// that are not its children find it with GetMainFrm(). GUI thread only.
//
// Size: the skin's "Width" x "Height" is the window's outer size as on a desktop whose
// menu bar sits outside the window; here the menu bar is inside the frame, so its
// height is added to the window's height (and minimum height), and the panels get the
// client area the skin was drawn for.
#pragma once

#include <wx/frame.h>

#include <functional>
#include <memory>

#include "conversion/MediaListHost.h"
#include "conversion/OutputPanelHost.h"
#include "conversion/PropfileSetHost.h"
#include "conversion/StatusPoster.h"
#include "media/PlayerHost.h"
#include "foundation/SkinInfo.h"

class AButton;
class CInfoDlg;
class CLogWnd;
class CMediaListWnd;
class COutputPanel;
class CPlayerWnd;
class CPropfileSet;
class CStatusBarWnd;
class CTitleBar;
class HyrRedir;
class wxGauge;
class wxMenuBar;
class wxTimerEvent;
class wxUpdateUIEvent;

// The rectangles PlaceChildren gives the children, from the client size, the "Main"
// values, whether the gauge shows and the log button's width. Sizes are as computed
// (they may be negative while the window is still being built).
struct MainFrameLayout {
  wxRect titleBar, mediaList, outputPanel, gauge, statusBar, sideBar, player;
  wxPoint logButton;
};

class CMainFrame : public wxFrame,
                   public CMediaListHost,
                   public CPropfileSetHost,
                   public COutputPanelHost,
                   public CPlayerHost {
 public:
  explicit CMainFrame(const wxString& title);
  ~CMainFrame() override;

  // Creates the children in their fixed order, each with this window as parent.
  bool CreateChildren();
  // Loads the current skin folder ("Preferences"/"last_skin", or the bundle's default
  // skin) through g_skinMgr, so that every registered panel receives LoadSkin.
  bool InitSkin();
  virtual void PlaceChildren();
  // After a language change: the panels' texts, the skin's "Main" values (a skin may
  // carry one file per language), the window size and every layout.
  virtual void RefreshLanguage();
  // The main window is not a skin item: does nothing and returns false.
  virtual bool LoadSkin(const wxString& folder) { return false; }

  CStatusBarWnd* GetStatusWnd() { return m_pStatusBarWnd; }
  // Shows the window; the first showing also arms the placement below.
  bool Show(bool show = true) override;

  // The skin to build the window in: "Preferences"/"last_skin" when it is a usable
  // skin (one that gives the window's size), else the bundle's default skin when that
  // is, else "" (no window can be built; start-up then ends the program).
  static wxString SkinFolder();
  static wxString DefaultSkinFolder();

  // What the media list reaches through its parent (MainFrameHost.cpp).
  CFileInfoView* GetInfoView() override;
  CLogBuffer* GetLogBuffer() override;
  void ShowLog() override;
  CStatusSink* GetStatusSink() override;
  void WriteStatusText(const wxString& text) override;
  void RefreshProfileList(ProfileList& list) override;
  // What the side bar reaches through its parent: the media list's profiles.
  void SetProfile(CProfile* profile) override;
  void GetProfileList(ProfileList& list) override;
  void PostTrimStateChanged() override;
  // What the destination panel and the preview player reach through their parent:
  // the media list's state.
  bool IsEncoding(bool withWaiting) override;
  void ShowGauge(int percent) override;
  void HideGauge() override;
  void PostEncodingStateChanged(bool busy) override;
  // The preview player's side (MainFramePreview.cpp): the media list stops it through
  // these, and it reaches the media list's selection through CPlayerHost.
  void StopPreview() override;
  wxTreeItemId GetPreviewRow() override;
  bool HasMediaList() override;
  wxTreeItemId GetCurSel() override;
  MediaItemData* GetMediaItemData(const wxTreeItemId& row) override;
  // The trim dialog for the media list's row (MainFrameTrim.cpp): modal; on OK the
  // chosen start and length in whole seconds.
  bool RunTrimDialog(wxWindow* parent, MediaItemData* data, long& start, long& length) override;
  MainFrameLayout ComputeLayout(const wxSize& client) const;

  // The Preferences command (MainFramePreferences.cpp): runs the preferences dialog on
  // its general page, then hands its overwrite choice and job limit to the media list
  // and reloads the side bar's profiles when the filter changed, confirmed or
  // cancelled alike.
  void OnSettingsPreferences(wxCommandEvent& event);
  // What the preferences dialog reports after its run.
  struct PreferencesResults {
    bool overwrite = false;
    int maxProgressNum = 0;
    bool profileChanged = false;
    int result = 0;  // the modal result: wxID_OK or wxID_CANCEL
  };
  // Test seam of the Preferences command: runs instead of the dialog and gives its
  // results. An empty hook restores the dialog.
  using PreferencesDialogHook = std::function<PreferencesResults(wxWindow* parent)>;
  static void SetPreferencesDialogHook(PreferencesDialogHook hook);
  // The skin's "Width" x "Height".
  wxSize GetSkinSize() const;

  // --- Menu bar and commands (MainFrameMenu.cpp, MainFrameCommands.cpp)
  // The five menus in the current language, the current language checked.
  wxMenuBar* CreateMenuBar();
  // The help page's address: "file://" + `resources` + "/readme.htm", with "%", blanks,
  // "#" and "?" of the folder percent-encoded.
  static wxString HelpAddress(const wxString& resources);

  // --- Operations no event or caller reaches (MainFrameSpare.cpp)
  // Shows the gauge while a row is encoding, hides it otherwise, and lays out again.
  void OnTimer(wxTimerEvent& event);
  // Tiles the skin folder's "background.bmp" over the client area 20 pixels inside
  // its edges, on the event's device context (nothing without one).
  void OnErase(wxEraseEvent& event);
  // Fills `area` of `dc` with copies of `tile` from the area's top-left corner: the
  // tile is doubled across and down until it covers the area, then drawn once, cut.
  void DoDraw(wxDC& dc, const wxBitmap& tile, const wxRect& area);
  // Ends the job of the row whose runner is `redir` through the media list's queue.
  int TerminateProcessHandler(HyrRedir* redir);
  // Makes `profile` the media list's current profile and shows it in the side bar.
  void ChangeProfile(CProfile* profile);
  void SetEncodingState(bool encoding) {}
  void OnEditCheckAll(wxCommandEvent& event) {}
  void OnEditCheckAllSelect(wxCommandEvent& event) {}
  void OnEditUncheckAll(wxCommandEvent& event) {}
  void OnEditUncheckAllSelect(wxCommandEvent& event) {}

  CTitleBar* m_pTitleBar = nullptr;
  CMediaListWnd* m_pMediaListWnd = nullptr;
  CPlayerWnd* m_pPlayerWnd = nullptr;
  CPropfileSet* m_pPropfileSet = nullptr;
  COutputPanel* m_pOutputPanel = nullptr;
  CStatusBarWnd* m_pStatusBarWnd = nullptr;
  wxGauge* m_pGauge = nullptr;
  CLogWnd* m_pLogWnd = nullptr;
  CInfoDlg* m_pInfoDlg = nullptr;
  AButton* m_pLogButton = nullptr;
  CSkinInfo m_skinInfo;
  int m_nTopSpace = 0;
  int m_nMiddleSpaceY = 0;
  int m_nMiddleSpaceX = 0;
  int m_nBorderSpace = 0;
  int m_nBottomSpace = 0;
  int m_nStatusHeight = 0;
  int m_nOutputPanelHeight = 0;
  int m_nProgressHeight = 0;
  int m_nPlayerWndHeight = 0;
  int m_nPlayerWndWidth = 0;
  int m_nMenuBarHeight = 0;  // the menu bar height the window size was made for
  std::unique_ptr<CStatusPoster> m_pStatusPoster;  // runners' status lines to the status line
  wxPoint m_placeWanted;        // the outer corner the constructor placed the window at
  wxLongLong m_placeUntil = 0;  // until then (ms) a move by the window manager is undone

 protected:
  // True while a row is encoding, waiting or resuming: closing then asks first.
  virtual bool IsBusy();
  // A move by the program itself ends the placement below.
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

 private:
  void ReadLayoutValues();
  // Window size and minimum size: the skin's size plus the menu bar's height.
  void ApplySkinSize();
  void OnSize(wxSizeEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnIdle(wxIdleEvent& event);
  // A window manager places a new window by its own rules and ignores the place asked
  // for before the window was mapped: the first move it makes shortly after the first
  // showing is answered by moving the window back to the place asked for.
  void OnMove(wxMoveEvent& event);
  // The log button: titles, shows and raises the log window with the latest messages.
  void OnLogButton(wxCommandEvent& event);

  // Command and update-UI handlers of the menu bar (MainFrameCommands.cpp); the file
  // commands go to the media list unchanged.
  void OnUpdateFileAdd(wxUpdateUIEvent& event);
  void OnFileAdd(wxCommandEvent& event);
  void OnUpdateFileRemove(wxUpdateUIEvent& event);
  void OnFileRemove(wxCommandEvent& event);
  void OnUpdateFileClear(wxUpdateUIEvent& event);
  void OnFileClear(wxCommandEvent& event);
  // The media list's answer, then the item reads "pause" while rows are at work.
  void OnUpdateFileEncode(wxUpdateUIEvent& event);
  // Labels item `id` of the third menu "pause" while rows are at work, "start"
  // otherwise. Also called when the busy state changes: the toolkit updates a menu
  // as it opens and keeps the width it had, so a longer label set then is cut off.
  void RelabelEncodeItem(int id);
  void OnFileEncode(wxCommandEvent& event);
  void OnUpdateFileTrim(wxUpdateUIEvent& event);
  void OnFileTrim(wxCommandEvent& event);
  void OnUpdateFileStop(wxUpdateUIEvent& event);
  void OnFileStop(wxCommandEvent& event);
  void OnUpdateFileEncodeSelected(wxUpdateUIEvent& event);
  void OnFileEncodeSelected(wxCommandEvent& event);
  void OnUpdateFilePauseSelected(wxUpdateUIEvent& event);
  void OnFilePauseSelected(wxCommandEvent& event);
  void OnUpdateFileStopSelected(wxUpdateUIEvent& event);
  void OnFileStopSelected(wxCommandEvent& event);
  void OnUpdateFileExit(wxUpdateUIEvent& event);
  void OnFileExit(wxCommandEvent& event);
  void OnUpdateChangeSkin(wxUpdateUIEvent& event) {}
  void OnChangeSkin(wxCommandEvent& event);
  // Loads the chosen language, relabels the menus, lays the window out again and
  // stores the language (MainFrameMenu.cpp).
  void OnLanguageSelection(wxCommandEvent& event);
  void OnUpdateHelpContents(wxUpdateUIEvent& event) {}
  void OnHelpContents(wxCommandEvent& event);
  void OnUpdateHelpAbout(wxUpdateUIEvent& event) {}
  void OnHelpAbout(wxCommandEvent& event);
  void OnUpdateFileProperties(wxUpdateUIEvent& event);
  void OnFileProperties(wxCommandEvent& event) {}
  void OnUpdateSettingsPreferences(wxUpdateUIEvent& event) {}
  void OnShowInfomation(wxCommandEvent& event);
  void OnFeedBack(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// The main window while it exists; null before its constructor ran and after its
// destructor.
CMainFrame* GetMainFrm();

// Loads every folder + "/*.png" file and shows a message box titled "Message" with
// the path of each one that does not load, in name order. Nothing calls it.
void ExamingBmp(const wxString& folder);
