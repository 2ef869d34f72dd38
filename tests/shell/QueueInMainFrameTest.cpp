// The job queue inside the real main window, over the real encoder: three files,
// the job limit 2, the encode button; rows encode two at a time with rising
// percentages, the gauge shows while they run, the selected row's status line
// follows its encoder, and every row ends finished with a playable file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <wx/gauge.h>

#include "conversion/EncodingState.h"
#include "conversion/LogWnd.h"
#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListWnd.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/SkinMgr.h"
#include "shell/MainFrame.h"
#include "shell/StatusBarWnd.h"
#include "support/TestSupport.h"
#include "ShellTestBundle.h"

namespace {

TEST(QueueInMainFrame, ThreeFilesUnderLimitTwoEncodeToPlayableFiles) {
  mctest::TempDir dir;
  const std::string resources = mctest::EnterShellBundle(dir.path());
  ASSERT_FALSE(resources.empty());
  const std::string runDir = dir.path() + "/Morrowclip.app/Contents/MacOS";
  ASSERT_EQ(mctest::Run("mkdir -p " + mctest::ShellQuote(runDir) + " && cp " MC_BUNDLE_DIR
                        "/Contents/MacOS/vexo " + mctest::ShellQuote(runDir)),
            0);
  const wxString out = wxString::FromUTF8(dir.file("out"));
  g_pref.PutString("OutputDir", out, "Preferences");
  g_pref.PutString("ProgressNum", "2", "Preferences");
  g_pref.PutString("RunArch", "i386", "ARCH");
  const char* names[] = {"one.avi", "two avi \"x\".avi", "three.avi"};
  for (const char* name : names) ASSERT_TRUE(mctest::MakeClip(dir.file(name), 12, "-c:v mpeg4 -c:a mp2"));

  CMainFrame* frame = new CMainFrame("Morrowclip");
  frame->Show();
  CMediaListWnd* list = frame->m_pMediaListWnd;
  CMediaListWnd::SetAddDialogHook([&](wxWindow*, const wxString&, wxArrayString& paths) {
    for (const char* name : names) paths.Add(wxString::FromUTF8(dir.file(name).c_str()));
    return wxID_OK;
  });
  wxCommandEvent add(wxEVT_BUTTON, ids::IDC_ADD);
  list->GetEventHandler()->ProcessEvent(add);
  CMediaListWnd::SetAddDialogHook(nullptr);
  ASSERT_EQ(list->GetItemCount(), 3);

  EXPECT_EQ(list->Queue().m_nMaxProcess, 2);
  wxCommandEvent encode(wxEVT_BUTTON, ids::IDC_ENCODE);
  list->GetEventHandler()->ProcessEvent(encode);
  const std::vector<wxTreeItemId> rows = list->GetRows();
  auto state = [&](size_t i) { return list->GetMediaItemData(rows[i])->m_nState; };
  int maxEncoding = 0, maxPercent = 0;
  bool gaugeSeen = false, selected = false, shot = false;
  wxString status;
  const bool done = mctest::RunLoopUntil(
      [&] {
        int encoding = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
          encoding += state(i) == ES_ENCODING;
          maxPercent = std::max(maxPercent, list->GetMediaItemData(rows[i])->m_nProgress);
        }
        maxEncoding = std::max(maxEncoding, encoding);
        gaugeSeen = gaugeSeen || frame->m_pGauge->IsShown();
        for (size_t i = 0; i < rows.size() && !selected; ++i)
          if (state(i) == ES_ENCODING) {
            list->GetListCtrl()->SelectItem(rows[i]);
            list->MediaListItemChangedHandler(rows[i]);  // its runner now feeds the status line
            selected = true;
          }
        if (selected && !frame->m_pStatusBarWnd->GetText().empty())
          status = frame->m_pStatusBarWnd->GetText();
        if (const char* path = std::getenv("MC_SCREENSHOT"))
          if (!shot && encoding > 0 && !status.empty()) {
            mctest::Run(std::string("import -window root ") + mctest::ShellQuote(path));
            shot = true;
          }
        for (size_t i = 0; i < rows.size(); ++i)
          if (state(i) != ES_FINISHED && state(i) != ES_FAILED) return false;
        return !list->IsEncoding(true) && !frame->m_pGauge->IsShown();
      },
      90000);
  ASSERT_TRUE(done);
  // Seen between ticks, so a busy machine may show fewer; never more than the limit.
  EXPECT_GE(maxEncoding, 1);
  EXPECT_LE(maxEncoding, 2);
  EXPECT_GT(maxPercent, 0);
  EXPECT_TRUE(gaugeSeen);
  EXPECT_FALSE(status.empty());
  for (size_t i = 0; i < rows.size(); ++i) {
    MediaItemData* record = list->GetMediaItemData(rows[i]);
    EXPECT_EQ(record->m_nState, ES_FINISHED) << record->m_strTarget;
    EXPECT_EQ(list->GetListCtrl()->GetItemText(rows[i], 4), g_language.GetString(122));
    const std::string probe = mctest::Capture(
        "ffprobe -v error -show_entries format=duration -of csv=p=0 " +
        mctest::ShellQuote(record->m_strTarget.utf8_string()));
    EXPECT_NEAR(std::atof(probe.c_str()), 12, 0.3) << record->m_strTarget;
  }
  EXPECT_EQ(frame->m_pStatusBarWnd->GetText(), "");

  // The log button shows the log window.
  wxCommandEvent log(wxEVT_BUTTON, ids::IDC_LOG_BUTTON);
  frame->GetEventHandler()->ProcessEvent(log);
  EXPECT_TRUE(frame->m_pLogWnd->IsShown());

  frame->Destroy();
  mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
  ASSERT_EQ(chdir("/"), 0);
}

}  // namespace
