// The application object: brings up configuration, language, skins and the media
// library in a fixed order, then creates and shows the main window.
#pragma once

#include <wx/app.h>

// The application name: the bundle's name without ".app", and the name every bundle
// path is built from.
inline constexpr char kApplicationName[] = "Morrowclip";

class CMainApp : public wxApp {
 public:
  ~CMainApp() override = default;
  bool OnInit() override;

  // The main window takes its size from the skin: when neither the stored skin nor
  // the default one gives a size, shows one message and returns false.
  static bool CheckSkin();
};

wxDECLARE_APP(CMainApp);
