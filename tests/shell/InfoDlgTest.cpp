/*
 * Tests the file-information dialog on its own, under a plain host frame. Text given to AppendText
 * is held until ShowText puts it into the read-only control named "text", and ClearText empties
 * it. Closing the dialog only hides it, and the same text comes back when it is shown again. The
 * dialog is always 400 by 300 and starts centred on its display.
 */
#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/frame.h>

#include "shell/InfoDlg.h"
#include "support/TestSupport.h"

namespace {

// Looks the control up by its window name "text", so a renamed or retyped control gives null and
// the ASSERT_NE below fails.
wxTextCtrl* TextOf(CInfoDlg& dlg) {
  return dynamic_cast<wxTextCtrl*>(dlg.FindWindow("text"));
}

TEST(InfoDlg, BuffersPiecesAndShowsThemOnRequest) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "host");
  CInfoDlg* dlg = new CInfoDlg(frame);
  EXPECT_FALSE(dlg->IsShown());
  EXPECT_EQ(dlg->GetTitle(), "File Info");
  wxTextCtrl* text = TextOf(*dlg);
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->IsEditable());

  dlg->AppendText("General\n");
  dlg->AppendText(wxString(499, 'a'));
  dlg->AppendText(wxString(500, 'b'));  // dropped
  dlg->AppendText("x");
  EXPECT_EQ(text->GetValue(), "");  // nothing shown before ShowText
  dlg->ShowText();
  // Each kept piece gets four leading spaces and no separator, so "x" follows the 499 a's
  // directly; the 499-character piece is kept and the 500-character one is missing.
  EXPECT_EQ(text->GetValue(), "    General\n    " + wxString(499, 'a') + "    x");

  dlg->ClearText();
  EXPECT_EQ(text->GetValue(), "");
  dlg->ShowText();
  EXPECT_EQ(text->GetValue(), "");

  // Closing only hides; showing again brings up the same dialog and text.
  dlg->AppendText("kept\n");
  dlg->ShowText();
  dlg->Show(true);
  dlg->Close();
  // Close goes through the event loop, so the test waits up to 2000 ms for the hide.
  mctest::RunLoopUntil([&] { return !dlg->IsShown(); }, 2000);
  EXPECT_FALSE(dlg->IsShown());
  dlg->Show(true);
  EXPECT_EQ(TextOf(*dlg)->GetValue(), "    kept\n");
  dlg->Show(false);
  frame->Destroy();
}

TEST(InfoDlg, SizeAndPlace) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "host");
  CInfoDlg* dlg = new CInfoDlg(frame);
  EXPECT_EQ(dlg->GetSize(), wxSize(400, 300));
  const wxSize client = dlg->GetClientSize();
  // The text control fills the client area less 16 pixels each way, from its top-left corner.
  EXPECT_EQ(TextOf(*dlg)->GetSize(), wxSize(client.x - 16, client.y - 16));
  EXPECT_EQ(TextOf(*dlg)->GetPosition(), wxPoint(0, 0));
  // Worked example: a 1920 by 1080 display at the origin places the dialog at (760, 390).
  const wxRect screen = wxDisplay(dlg).GetGeometry();
  EXPECT_EQ(dlg->GetPosition(), wxPoint(screen.x + (screen.width - 400) / 2,
                                        screen.y + (screen.height - 300) / 2));
  frame->Destroy();
}

}  // namespace
