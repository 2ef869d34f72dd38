/*
 * Builds the main window in a fixed order: it loads the stored or default skin, creates the
 * children, reads the skin's "Main" values and adds the menu bar. It then sizes the window to the
 * skin and moves it to the stored corner, or centres it. ComputeLayout turns the client size and
 * those values into rectangles, which PlaceChildren applies on every size event and after a
 * language change. Show, DoSetSize and OnMove together undo a window manager's first relocation
 * within five seconds of the first showing, and a move the program makes itself cancels that
 * watch. The destructor saves the position and deletes the children it holds.
 */
#include "shell/MainFrame.h"

#include <algorithm>

#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/time.h>

#include "conversion/LogWnd.h"
#include "conversion/MediaListWnd.h"
#include "conversion/OutputPanel.h"
#include "conversion/PropfileSet.h"
#include "foundation/AButton.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/SkinMgr.h"
#include "foundation/StartSkin.h"
#include "media/PlayerWnd.h"
#include "shell/InfoDlg.h"
#include "shell/StatusBarWnd.h"
#include "shell/TitleBar.h"

namespace {

// Set by the constructor; the destructor clears it only when it still points at the window being
// destroyed.
CMainFrame* g_pMainFrm = nullptr;

// How long after the first showing a move is taken for the window manager's placement.
constexpr long kPlacementWindowMs = 5000;

// Text numbers of the close confirmation.
constexpr uint32_t kTextQuitQuestion = 173;
constexpr uint32_t kTextQuitCaption = 174;

// Moves, then sizes (separate calls). Negative sizes, which occur while the window is
// still smaller than the skin, become 0: the toolkit takes -1 as "default size".
void Place(wxWindow* window, const wxRect& rect) {
  if (!window) return;
  window->Move(rect.x, rect.y);
  window->SetSize(std::max(rect.width, 0), std::max(rect.height, 0));
}

}  // namespace

CMainFrame* GetMainFrm() { return g_pMainFrm; }

CMainFrame::CMainFrame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "frame") {
  // Set before any child is created, so GetMainFrm() already returns this window while the
  // children are being built.
  g_pMainFrm = this;
  // Makes the skin folder current before any panel reads it; nothing is registered yet.
  g_skinMgr.LoadSkin(SkinFolder());
  CreateChildren();
  // Loads the same folder again now that the panels exist, so the registered panels receive the
  // skin.
  InitSkin();
  m_skinInfo.SetLanguage(&g_language);
  m_skinInfo.Load(g_skinMgr.m_strSkinPath);
  ReadLayoutValues();
  m_pLogButton->LoadButtonSkin("log", false, wxSize(0, 0));
  // The menu bar must exist before ApplySkinSize, which adds its height to the skin's height.
  SetMenuBar(CreateMenuBar());
  PlaceChildren();
  ApplySkinSize();
  const wxSize skin = GetSkinSize();
  int x = settings::WinX();
  int y = settings::WinY();
  // A stored corner of exactly 0,0 counts as no position. The skin's size is then centred on the
  // screen: for example, a 1280x800 screen and an 800x600 skin give 240,100.
  if (x == 0 && y == 0) {
    x = (wxSystemSettings::GetMetric(wxSYS_SCREEN_X) - skin.x) / 2;
    y = (wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) - skin.y) / 2;
  }
  Move(x, y);
  // OnMove moves the window back here when the window manager puts it elsewhere just after the
  // first showing.
  m_placeWanted = wxPoint(x, y);
}

bool CMainFrame::Show(bool show) {
  // m_placeUntil is 0 only until the first showing. After that it holds the deadline, or -1 once
  // the watch has ended, so later showings do not arm it again.
  if (show && m_placeUntil == 0) m_placeUntil = wxGetLocalTimeMillis() + kPlacementWindowMs;
  return wxFrame::Show(show);
}

void CMainFrame::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
  const wxPoint now = GetPosition();
  // wxDefaultCoord without wxSIZE_ALLOW_MINUS_ONE keeps that coordinate, so it is not a move. A
  // plain SetSize, as in ApplySkinSize, leaves the watch armed.
  const bool keepsX = x == wxDefaultCoord && !(sizeFlags & wxSIZE_ALLOW_MINUS_ONE);
  const bool keepsY = y == wxDefaultCoord && !(sizeFlags & wxSIZE_ALLOW_MINUS_ONE);
  // The program really changing its own position ends the watch (-1), so OnMove will not pull such
  // a move back.
  if (m_placeUntil > 0 && ((!keepsX && x != now.x) || (!keepsY && y != now.y))) m_placeUntil = -1;
  wxFrame::DoSetSize(x, y, width, height, sizeFlags);
}

void CMainFrame::OnMove(wxMoveEvent& event) {
  event.Skip();
  // Returns when the watch is not armed (0 before the first showing, -1 after), and when the move
  // lands on the wanted corner, which leaves it armed.
  if (m_placeUntil <= 0 || event.GetPosition() == m_placeWanted) return;
  const bool managerPlacement = wxGetLocalTimeMillis() < m_placeUntil;
  m_placeUntil = -1;  // once: later moves are the user's
  // A move after the deadline stays where it went; either way only this first move is judged.
  if (managerPlacement) Move(m_placeWanted);
}

CMainFrame::~CMainFrame() {
  // The outer corner is saved, the same corner the constructor moves, so the window
  // opens where it was left.
  const wxPoint corner = GetPosition();
  settings::SetWinX(corner.x);
  settings::SetWinY(corner.y);
  // Each pointer is nulled after its delete, so later checks of these members during teardown find
  // no child.
  delete m_pMediaListWnd;
  m_pMediaListWnd = nullptr;
  delete m_pOutputPanel;
  m_pOutputPanel = nullptr;
  delete m_pPlayerWnd;
  m_pPlayerWnd = nullptr;
  delete m_pPropfileSet;
  m_pPropfileSet = nullptr;
  delete m_pLogWnd;
  m_pLogWnd = nullptr;
  delete m_pInfoDlg;
  m_pInfoDlg = nullptr;
  if (g_pMainFrm == this) g_pMainFrm = nullptr;
}

wxString CMainFrame::SkinFolder() {
  return UsableSkinFolder(settings::LastSkin(), DefaultSkinFolder());
}

wxString CMainFrame::DefaultSkinFolder() { return g_pref.GetAppBuddleDir() + "/skin/default"; }

bool CMainFrame::CreateChildren() {
  m_pTitleBar = new CTitleBar(this);
  m_pMediaListWnd = new CMediaListWnd(this);
  m_pPropfileSet = new CPropfileSet(this);
  m_pPlayerWnd = new CPlayerWnd(this, wxID_ANY);
  m_pOutputPanel = new COutputPanel(this);
  m_pStatusBarWnd = new CStatusBarWnd(this);
  m_pGauge = new wxGauge(this, wxID_ANY, 100, wxPoint(0, 0), wxSize(0, 0), wxGA_SMOOTH,
                         wxDefaultValidator, "gauge");
  m_pGauge->SetForegroundColour(wxColour(0, 0, 255));
  m_pGauge->SetRange(100);
  m_pGauge->Hide();
  m_pLogWnd = new CLogWnd(this);
  m_pInfoDlg = new CInfoDlg(this);
  m_pLogButton = new AButton(this, ids::IDC_LOG_BUTTON, wxPoint(0, 0), wxSize(37, 20), false);
  return true;
}

bool CMainFrame::InitSkin() { return g_skinMgr.LoadSkin(SkinFolder()); }

void CMainFrame::ReadLayoutValues() {
  // Each value is 0 when the skin's "Main" section lacks it.
  m_nMiddleSpaceX = m_skinInfo.GetInt("MiddleSpaceX", 0, "Main");
  m_nMiddleSpaceY = m_skinInfo.GetInt("MiddleSpaceY", 0, "Main");
  m_nBorderSpace = m_skinInfo.GetInt("BorderSpace", 0, "Main");
  m_nBottomSpace = m_skinInfo.GetInt("BottomSpace", 0, "Main");
  m_nTopSpace = m_skinInfo.GetInt("TopSpace", 0, "Main");
  m_nOutputPanelHeight = m_skinInfo.GetInt("OutputPanelHeight", 0, "Main");
  m_nProgressHeight = m_skinInfo.GetInt("ProgressHeight", 0, "Main");
  m_nStatusHeight = m_skinInfo.GetInt("StatusHeight", 0, "Main");
  m_nPlayerWndHeight = m_skinInfo.GetInt("PlayerWndHeight", 0, "Main");
  m_nPlayerWndWidth = m_skinInfo.GetInt("PlayerWndWidth", 0, "Main");
}

wxSize CMainFrame::GetSkinSize() const {
  return wxSize(m_skinInfo.GetInt("Width", 0, "Main"), m_skinInfo.GetInt("Height", 0, "Main"));
}

void CMainFrame::ApplySkinSize() {
  wxSize size = GetSkinSize();
  // Recorded so that OnIdle can tell when the menu bar's real height differs and size the window
  // again.
  m_nMenuBarHeight = GetMenuBar() ? GetMenuBar()->GetSize().y : 0;
  size.y += m_nMenuBarHeight;
  SetMinSize(size);
  SetSize(size);
}

MainFrameLayout CMainFrame::ComputeLayout(const wxSize& client) const {
  const int W = client.x, H = client.y;
  const int T = m_nTopSpace, MX = m_nMiddleSpaceX, MY = m_nMiddleSpaceY, B = m_nBorderSpace;
  const int BS = m_nBottomSpace, SH = m_nStatusHeight, OH = m_nOutputPanelHeight;
  const int PH = m_nProgressHeight, PWH = m_nPlayerWndHeight, PWW = m_nPlayerWndWidth;
  // For example, with W 800, PWW 300, MX 10 and B 5, LW is 800-300-10-10 = 480.
  const int LW = W - PWW - MX - 2 * B;  // the left column
  const int LB = m_pLogButton ? m_pLogButton->GetSize().x : 0;
  const bool gauge = m_pGauge && m_pGauge->IsShown();

  MainFrameLayout out;
  out.titleBar = wxRect(0, 0, W, T);
  int Y;
  if (gauge) {
    // With H 600, T 30, OH 80, BS 5, SH 20 and PH 20, the media list is 445 high and the output
    // panel starts at 475. Without the gauge these become 465 and 495.
    out.mediaList = wxRect(B, T, LW, H - OH - BS - SH - PH - T);
    Y = H - OH - BS - SH - PH;
  } else {
    out.mediaList = wxRect(B, T, LW, H - OH - BS - SH - T);
    Y = H - OH - BS - SH;
  }
  out.outputPanel = wxRect(B, Y, LW, OH);
  // Computed even while the gauge is hidden. With MY 4 it starts at 600-5-20-20+4 = 559 and is 16
  // high.
  out.gauge = wxRect(B, H - BS - SH - PH + MY, LW, PH - MY);
  const int S = H - BS - SH + MY;
  // With LB 37 the width is 800-5-300-37-10-23 = 425, so the status line ends at x 430. The log
  // button at x 800-300-5-10-37 = 448 follows it.
  out.statusBar = wxRect(B, S, W - B - PWW - LB - MX - 23, SH);
  out.logButton = wxPoint(W - PWW - B - MX - LB, S);
  // The side bar fills the right column above the player. With PWH 200 it is 600-200-4-5-30 = 361
  // high, and the player starts at y 395.
  out.sideBar = wxRect(W - PWW - B, T, PWW, H - PWH - MY - BS - T);
  out.player = wxRect(W - PWW - B, H - PWH - BS, PWW, PWH);
  return out;
}

void CMainFrame::PlaceChildren() {
  if (!m_pStatusBarWnd || !m_pLogButton) return;  // size events while the children are built
  const MainFrameLayout layout = ComputeLayout(GetClientSize());
  Place(m_pTitleBar, layout.titleBar);
  // Given its rectangle but kept hidden on every layout.
  m_pTitleBar->Hide();
  Place(m_pMediaListWnd, layout.mediaList);
  Place(m_pOutputPanel, layout.outputPanel);
  Place(m_pGauge, layout.gauge);
  Place(m_pStatusBarWnd, layout.statusBar);
  m_pLogButton->Move(layout.logButton);
  Place(m_pPropfileSet, layout.sideBar);
  // Lays out its own children again after it has been resized.
  if (m_pPropfileSet) m_pPropfileSet->PlaceChildren();
  Place(m_pPlayerWnd, layout.player);
}

void CMainFrame::RefreshLanguage() {
  if (m_pMediaListWnd) m_pMediaListWnd->RefreshLanguage();
  if (m_pPlayerWnd) m_pPlayerWnd->RefreshLanguage();
  if (m_pOutputPanel) m_pOutputPanel->RefreshLanguage();
  if (m_pPropfileSet) m_pPropfileSet->RefreshLanguage();
  if (m_pStatusBarWnd) m_pStatusBarWnd->RefreshLanguage();
  m_pLogButton->Show();
  m_skinInfo.SetLanguage(&g_language);
  ReadLayoutValues();
  // The window is sized both before and after placing. The panels' own layouts run last, after the
  // window's size has been set again.
  ApplySkinSize();
  PlaceChildren();
  ApplySkinSize();
  if (m_pMediaListWnd) m_pMediaListWnd->PlaceChildren();
  if (m_pPlayerWnd) m_pPlayerWnd->PlaceChildren();
  if (m_pOutputPanel) m_pOutputPanel->PlaceChildren();
  if (m_pPropfileSet) m_pPropfileSet->PlaceChildren();
  if (m_pStatusBarWnd) m_pStatusBarWnd->PlaceChildren();
}

bool CMainFrame::IsBusy() { return m_pMediaListWnd && m_pMediaListWnd->IsEncoding(true); }

void CMainFrame::OnSize(wxSizeEvent& event) {
  PlaceChildren();
  if (m_pMediaListWnd) m_pMediaListWnd->AdjustWidth();
  // Repaints the invalidated areas at once instead of waiting for the event loop.
  Update();
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
  event.Skip();
  // The menu bar has its real height only once the window is on screen: size the
  // window again when it differs from the height the size was made for.
  if (GetMenuBar() && GetMenuBar()->GetSize().y != m_nMenuBarHeight) ApplySkinSize();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  // Asks only while rows are busy, with No as the default button.
  if (IsBusy()) {
    const int answer =
        ShowMessageBox(g_language.GetString(kTextQuitQuestion), g_language.GetString(kTextQuitCaption),
                       wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION, this);
    // Any answer but Yes vetoes only a close that can be vetoed; a forced close goes on to destroy
    // the window.
    if (answer != wxYES && event.CanVeto()) {
      event.Veto();
      return;
    }
  }
  // Destroy defers the deletion until pending events are handled; the destructor then saves the
  // position.
  Destroy();
}
