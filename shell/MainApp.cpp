#include "shell/MainApp.h"

#include "shell/MainFrame.h"

wxIMPLEMENT_APP_NO_MAIN(CMainApp);

bool CMainApp::OnInit() {
  SetAppName("Morrowclip");  // on Linux the toolkit would take the executable's file name
  CMainFrame* frame = new CMainFrame("Morrowclip");
  frame->Show(true);
  return true;
}
