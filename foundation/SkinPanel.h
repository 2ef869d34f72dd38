// Base of every skinned panel: a toolkit panel that is also a skin item. It reads its
// margins, spacings and background image from its own section of the current skin,
// paints its background in its paint handler (DrawBackGround), and leaves the skin
// manager's registry when it is destroyed. Concrete panels register themselves with
// g_skinMgr.AddItem(this) in their constructors, so that a skin change reaches them.
// GUI thread only.
#pragma once

#include <wx/panel.h>

#include "foundation/SkinInfo.h"
#include "foundation/SkinItem.h"
#include "foundation/SkinTiling.h"

class wxDC;

class CSkinPanel : public wxPanel, public CSkinItem {
 public:
  // Creates the panel (tab traversal, no border, full repaint on resize), binds the
  // skin reader to the current skin folder of g_skinMgr. Does not register the panel.
  CSkinPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);
  // Builds the members only (spacing 2, language g_language); no window is created.
  CSkinPanel();
  // Leaves the skin manager's registry (nothing happens for an unregistered panel).
  ~CSkinPanel() override;

  // Lays the children out; nothing in the base.
  virtual void PlaceChildren() {}
  // Applies a skin: binds the reader to the current skin folder, reads the spacing and
  // the "Background" image name of GetIniSection() and loads that image (a missing one
  // gives the blank substitute). Subclasses call this first, then load their own
  // images. Returns true.
  bool LoadSkin(const wxString& folder) override;
  // Re-reads the panel's texts from g_language; nothing in the base.
  virtual void RefreshLanguage() {}
  // Paints the background; called by the paint handler. Nothing in the base.
  // Convention: read "BgMode" of the panel's section and paint nothing unless it is 0.
  virtual void DrawBackGround(wxDC& dc) {}
  // The panel's section of the skin INI file; "" (which reads as "Main") in the base.
  virtual wxString GetIniSection() { return wxEmptyString; }
  virtual bool GetEnableSizing() { return true; }

  // Handlers for the subclasses' event tables: OnSize lets the panel handle the size
  // event, then calls PlaceChildren; OnErase consumes the erase event (the background
  // is painted by OnPaint, which the base's own table routes).
  void OnSize(wxSizeEvent& event);
  void OnErase(wxEraseEvent& event);
  void OnPaint(wxPaintEvent& event);

  // True when the panel holds a background bitmap and "BgMode" of its section is 0:
  // the common test at the start of DrawBackGround.
  bool ShouldDrawBackground();

  // Operations kept with the class that nothing calls; they do nothing or return a
  // fixed value.
  bool IsTitleBarVisible() { return false; }
  void SetTitleBarVisible(bool) {}
  void SetMenuBar(wxWindow*) {}
  void SetMenu(wxWindow*) {}
  void SetMenuBackground(const wxString&) {}
  void SetBackground(const wxString&) {}
  void DoUpdateControls() {}
  void CloseMenu() {}
  wxRect GetMenuBarRect() { return wxRect(); }
  wxRect GetTitleBarRect() { return wxRect(); }
  wxRect GetChildrenRect() { return wxRect(); }
  void AddChildDialog(wxWindow*) {}
  wxSize GetDlgItemMaxSize() { return wxSize(0, 0); }
  bool LoadButtonSkin() { return true; }
  bool LineupControls() { return true; }
  wxPoint GetBottomRight() { return wxPoint(0, 0); }
  wxPoint GetTopLeft() { return wxPoint(0, 0); }
  void ResizeControls() {}
  wxRect GetSkinClientRect() { return wxRect(); }
  bool IsInSizeBorder(const wxPoint&) { return false; }
  void DrawSizingFrame(wxDC&) {}
  wxRect GetDlgItemRect(int) { return wxRect(); }
  void InitVars() { m_pBitmap = nullptr; }
  // Loads a second background bitmap that nothing paints.
  void SetBackGround(const wxString& fileName);

  CSkinInfo m_skinInfo;        // the panel's skin reader, language g_language
  _SpacingInfo m_spacingInfo;  // 2 in every field until the first LoadSkin

 protected:
  wxBitmap* m_pSecondBackground = nullptr;  // owned; see SetBackGround

 private:
  void InitMembers();
  wxDECLARE_EVENT_TABLE();
};

// A skinned panel kind that no window of the program builds; kept with the base.
class CChildPanel : public CSkinPanel {
 public:
  CChildPanel() : CSkinPanel() {}
  bool GetEnableSizing() override { return false; }
  virtual void Init() {}
  // A skin operation of this kind's own, apart from the inherited one (which the skin
  // manager reaches through the base): takes the folder by value, loads nothing and
  // returns false.
  virtual bool LoadSkin(wxString folder) { return false; }

  int m_nValue1 = 0;
  int m_nValue2 = 0;
};
