// The media list inside the real main window: it gets its start profile, adds files
// through the add command, and a selection fills the file-information dialog and
// clears the status line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <wx/textctrl.h>

#include "conversion/FileInfoText.h"
#include "conversion/LogWnd.h"
#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListWnd.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/SkinMgr.h"
#include "shell/InfoDlg.h"
#include "shell/MainFrame.h"
#include "shell/StatusBarWnd.h"
#include "support/TestSupport.h"
#include "ShellTestBundle.h"

namespace {

// Two real clips and one 4000-byte file of 'x' are added. The test expects all three rows,
// including the unreadable one.
TEST(MediaListInMainFrame, AddSelectAndFileInformation) {
  mctest::TempDir dir;
  const std::string resources = mctest::EnterShellBundle(dir.path());
  ASSERT_FALSE(resources.empty());
  ASSERT_TRUE(mctest::MakeClip(dir.file("holiday.avi"), 3, "-c:v mpeg4 -c:a mp2"));
  ASSERT_TRUE(mctest::MakeClip(dir.file("song.mp3"), 2, "-c:a libmp3lame", false, true));
  ASSERT_TRUE(mctest::WriteFile(dir.file("garbage.mpg"), std::string(4000, 'x')));

  CMainFrame* frame = new CMainFrame("Morrowclip");
  frame->Show();
  CMediaListWnd* list = frame->m_pMediaListWnd;
  ASSERT_NE(list->GetProfile(), nullptr);  // handed over by the side bar
  EXPECT_TRUE(list->GetProfile()->GetProfileName(true).StartsWith("iPod"));

  // The hook stands in for the file dialog: it fills in the three paths and reports OK, as if the
  // user had picked them. It is cleared at once, so nothing later uses it.
  CMediaListWnd::SetAddDialogHook([&](wxWindow*, const wxString&, wxArrayString& paths) {
    for (const char* name : {"holiday.avi", "song.mp3", "garbage.mpg"})
      paths.Add(wxString::FromUTF8(dir.file(name).c_str()));
    return wxID_OK;
  });
  wxCommandEvent add(wxEVT_BUTTON, ids::IDC_ADD);
  // ProcessEvent handles the add command synchronously, so the rows exist when it returns.
  list->GetEventHandler()->ProcessEvent(add);
  CMediaListWnd::SetAddDialogHook(nullptr);
  ASSERT_EQ(list->GetItemCount(), 3);

  frame->m_pStatusBarWnd->WriteText("old status");
  // Selecting the first row clears the status line and fills the info dialog before the call
  // returns, without serving the loop.
  list->GetListCtrl()->SelectItem(list->GetRows()[0]);
  EXPECT_EQ(frame->m_pStatusBarWnd->GetText(), "");
  // The log window itself serves as the frame's log buffer.
  EXPECT_EQ(frame->GetLogBuffer(), static_cast<CLogBuffer*>(frame->m_pLogWnd));
  EXPECT_NE(frame->GetStatusSink(), nullptr);

  wxString expected;
  // The expected text is built through the same piece-and-append path as the dialog, with the
  // current language strings. The checks below then make sure it names the file and its 3-second
  // length.
  for (const wxString& piece : GetFileInfoPieces(list->GetMediaItemData(list->GetRows()[0])->m_fileInfo,
                                                 [](int id) { return g_language.GetString(id); }))
    AppendInfoPiece(expected, piece);
  auto* text = dynamic_cast<wxTextCtrl*>(frame->m_pInfoDlg->FindWindow("text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetValue(), expected);
  EXPECT_NE(expected.Find("holiday.avi"), wxNOT_FOUND);
  EXPECT_NE(expected.Find("00:00:03"), wxNOT_FOUND);

  // By hand: MC_SCREENSHOT=/tmp/ml.png keeps a picture of the window and the dialog.
  if (const char* shot = std::getenv("MC_SCREENSHOT")) {
    // Shows the dialog near the frame's right edge, serves the loop for a second, and then grabs
    // the whole root window into the given file with the import command.
    frame->m_pInfoDlg->Show(true);
    frame->m_pInfoDlg->Move(frame->GetPosition() + wxPoint(frame->GetSize().x - 200, 120));
    mctest::RunLoopUntil([] { return false; }, 1000);
    mctest::Run(std::string("import -window root ") + mctest::ShellQuote(shot));
  }

  frame->Destroy();
  mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
  // Leaves the bundle folder that EnterShellBundle made the working directory.
  ASSERT_EQ(chdir("/"), 0);
}

}  // namespace
