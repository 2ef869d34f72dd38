// A worker thread of the main window that does nothing: its body returns 0 at once.
// Nothing creates it. Joinable: whoever runs it waits for it.
#pragma once

#include <wx/thread.h>

class CMainFrame;

class CMainFrmThread : public wxThread {
 public:
  explicit CMainFrmThread(CMainFrame* frame) : wxThread(wxTHREAD_JOINABLE), m_pMainFrm(frame) {}

  CMainFrame* m_pMainFrm;  // not owned; never touched on this thread

 protected:
  ExitCode Entry() override { return static_cast<ExitCode>(0); }
};
