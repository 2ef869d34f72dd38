// The main window's operations that nothing in the program reaches: the tiled
// background with its doubling blits, the PNG check of a folder, and the spare
// thread and system-menu classes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "foundation/MessageBox.h"
#include "foundation/SkinMgr.h"
#include "shell/MainFrame.h"
#include "shell/MainFrmThread.h"
#include "shell/SysMenu.h"
#include "support/TestSupport.h"
#include "ShellTestBundle.h"

namespace {

// The 3 by 2 tile replaces the default skin's background.bmp before the frame is built, so the
// frame loads it. OnErase is then called directly, with no window painting involved.
TEST(MainFrameSpare, EraseTilesTheBackgroundInsideTheInset) {
  mctest::TempDir dir;
  const std::string resources = mctest::EnterShellBundle(dir.path());
  ASSERT_FALSE(resources.empty());
  // A 3 x 2 tile of six colours.
  wxImage tile(3, 2);
  const auto colour = [](int x, int y) { return wxColour(40 * x + 10, 100 * y + 50, 200); };
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) tile.SetRGB(x, y, colour(x, y).Red(), colour(x, y).Green(), colour(x, y).Blue());
  ASSERT_TRUE(tile.SaveFile(wxString::FromUTF8((resources + "/skin/default/background.bmp").c_str()),
                            wxBITMAP_TYPE_BMP));

  CMainFrame* frame = new CMainFrame("Morrowclip");
  const wxSize client = frame->GetClientSize();
  wxBitmap canvas(client);
  {
    wxMemoryDC dc(canvas);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The erase event carries the memory DC, so OnErase draws onto the white canvas rather than
    // onto the window.
    wxEraseEvent erase(0, &dc);
    frame->OnErase(erase);
  }
  const wxImage result = canvas.ConvertToImage();
  const auto at = [&](int x, int y) {
    return wxColour(result.GetRed(x, y), result.GetGreen(x, y), result.GetBlue(x, y));
  };
  const int right = client.x - 21, bottom = client.y - 21;  // last tiled pixels
  for (const wxPoint& p : {wxPoint(20, 20), wxPoint(21, 20), wxPoint(22, 21), wxPoint(23, 22),
                           wxPoint(57, 33), wxPoint(right, bottom), wxPoint(right - 1, 20)}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    // Tiling starts at (20, 20). Worked example: (57, 33) maps to tile pixel (37 % 3, 13 % 2) =
    // (1, 1), whose colour is (50, 150, 200).
    EXPECT_EQ(at(p.x, p.y), colour((p.x - 20) % 3, (p.y - 20) % 2));
  }
  // One pixel outside the inset on each side keeps the white the canvas was cleared with.
  for (const wxPoint& p : {wxPoint(19, 40), wxPoint(40, 19), wxPoint(right + 1, 40), wxPoint(40, bottom + 1)}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(at(p.x, p.y), *wxWHITE);
  }
  frame->Destroy();
  // Destroy is deferred, so the test waits until the frame has gone from GetMainFrm before leaving
  // the bundle folder.
  mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
  ASSERT_EQ(chdir("/"), 0);
}

// Only .png files are loaded: other.bmp is never reported. Each .png that fails to load gives one
// box, with caption "Message" and its full path as the text.
TEST(MainFrameSpare, ExamingBmpNamesEveryPictureThatDoesNotLoad) {
  mctest::TempDir dir;
  wxImage good(4, 4);
  ASSERT_TRUE(good.SaveFile(wxString::FromUTF8(dir.file("good.png").c_str()), wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(mctest::WriteFile(dir.file("broken.png"), "not a picture"));
  ASSERT_TRUE(mctest::WriteFile(dir.file("also broken.png"), ""));
  ASSERT_TRUE(mctest::WriteFile(dir.file("other.bmp"), "not looked at"));
  std::vector<std::string> boxes;
  SetMessageBoxHook([&](const wxString& message, const wxString& caption, long, wxWindow*) {
    boxes.push_back(caption.utf8_string() + ": " + message.utf8_string());
    return wxOK;
  });
  ExamingBmp(wxString::FromUTF8(dir.path().c_str()));
  // A folder that does not exist adds no box at all.
  ExamingBmp(wxString::FromUTF8(dir.file("missing").c_str()));
  SetMessageBoxHook(nullptr);
  EXPECT_EQ(boxes, (std::vector<std::string>{"Message: " + dir.file("also broken.png"),
                                             "Message: " + dir.file("broken.png")}));
}

TEST(MainFrameSpare, SpareThreadAndSystemMenu) {
  // With a null argument, the thread still runs and ends with exit code 0.
  CMainFrmThread thread(nullptr);
  ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
  EXPECT_EQ(thread.Wait(), static_cast<wxThread::ExitCode>(0));

  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "spare");
  auto* menu = new CSysMenu(frame, wxID_ANY);
  // A skin folder that does not exist still returns true, and it leaves no bitmap and no image
  // name behind.
  EXPECT_TRUE(menu->LoadSkin("/nowhere"));
  EXPECT_EQ(menu->m_pBitmap, nullptr);
  EXPECT_TRUE(menu->m_strImageName.empty());
  frame->Destroy();
  // Serving the loop for 30 ms lets the deferred destroy of the frame run.
  mctest::RunLoopUntil([] { return false; }, 30);
}

}  // namespace
