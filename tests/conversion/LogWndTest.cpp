// The log window under a display: the buffer reaches the text control only while the
// window is shown, and status texts posted from another thread arrive on the GUI
// thread.
#include <thread>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "conversion/HyrRedir.h"
#include "conversion/LogWnd.h"
#include "conversion/StatusPoster.h"
#include "support/TestSupport.h"

namespace {

TEST(LogWndTest, CopiesTheBufferOnlyWhileShown) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
  CLogWnd* log = new CLogWnd(frame);
  EXPECT_FALSE(log->IsShown());
  EXPECT_EQ(log->GetSize(), wxSize(500, 500));
  log->AddLog("first\n");
  log->ShowLog();  // hidden: nothing copied, the change is kept
  EXPECT_TRUE(log->m_pTextCtrl->GetValue().empty());
  log->Show();
  log->ShowLog();
  EXPECT_EQ(log->m_pTextCtrl->GetValue(), "  first\n");
  // Messages through the console protocol each get a line of their own.
  HyrRedir redir;
  redir.m_pLogWnd = log;
  redir.OnChildStdErrWrite("|Error>>> second");
  redir.OnChildStdErrWrite("third");
  log->ShowLog();
  EXPECT_EQ(log->m_pTextCtrl->GetValue(), "  first\n  second\n  third\n");
  log->Clear();
  log->ShowLog();
  EXPECT_TRUE(log->m_pTextCtrl->GetValue().empty());
  // Its close box hides it; it stays for the owner's life.
  log->Close();
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return !log->IsShown(); }));
  frame->Destroy();
}

TEST(LogWndTest, StatusTextsFromAReaderThreadArriveOnTheGuiThread) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
  wxArrayString seen;
  bool onGui = true;
  CStatusPoster poster(frame, [&](const wxString& text) {
    onGui = onGui && wxIsMainThread();
    seen.Add(text);
  });
  std::thread reader([&] {
    for (int i = 0; i < 50; ++i) poster.PostStatusText(wxString::Format("line %d", i));
  });
  reader.join();
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return seen.GetCount() == 50; }));
  EXPECT_TRUE(onGui);
  EXPECT_EQ(seen.Last(), "line 49");
  frame->Destroy();
}

}  // namespace
