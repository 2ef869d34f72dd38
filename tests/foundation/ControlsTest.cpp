// The text-input dialog run modally, and the hyperlink label's target and click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/InputDialog.h"
#include "foundation/StaticLink.h"
#include "platform/LaunchBrowser.h"
#include "support/TestSupport.h"

namespace {

// Runs the dialog modally; once it is shown, `act` types and presses its buttons.
int RunDialog(wxInputDialog& dialog, std::function<void(wxInputDialog&)> act) {
  // The queued call runs only once ShowModal has started its loop, so the presses end that loop
  // and ShowModal returns the chosen id; pressing before ShowModal would leave it waiting with
  // nothing to close it.
  dialog.CallAfter([&dialog, act] { act(dialog); });
  return dialog.ShowModal();
}

// Builds a button event that carries the button as its object and sends it through the button's
// own handler, so it travels up to the dialog as a real click would.
void Press(wxInputDialog& dialog, int id) {
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(dialog.FindWindow(id));
  dialog.FindWindow(id)->GetEventHandler()->ProcessEvent(click);
}

// OK with an empty text returns wxID_CANCEL and leaves the stored value empty.
TEST(InputDialog, EmptyOkCountsAsCancel) {
  wxInputDialog dialog(nullptr, "Bit rate", "", "The rate");
  EXPECT_EQ(RunDialog(dialog, [](wxInputDialog& d) { Press(d, wxID_OK); }), wxID_CANCEL);
  EXPECT_EQ(dialog.m_strValue, "");
}

TEST(InputDialog, OkReturnsTheTypedValue) {
  wxInputDialog dialog(nullptr, "Bit rate", "128", "The rate");
  EXPECT_EQ(dialog.m_pText->GetValue(), "128");
  const int result = RunDialog(dialog, [](wxInputDialog& d) {
    // ChangeValue sets the text without a change event; the value must still reach m_strValue when
    // OK is pressed.
    d.m_pText->ChangeValue("1500");
    Press(d, wxID_OK);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(dialog.m_strValue, "1500");
}

TEST(InputDialog, EnterDecidesLikeOk) {
  // Enter in the value field decides like OK: "abc" returns wxID_OK and stores the text, while ""
  // returns wxID_CANCEL.
  for (const char* typed : {"abc", ""}) {
    wxInputDialog dialog(nullptr, "Value", "x", "");
    const int result = RunDialog(dialog, [typed](wxInputDialog& d) {
      d.m_pText->ChangeValue(typed);
      wxCommandEvent enter(wxEVT_TEXT_ENTER, wxInputDialog::ID_VALUE);
      enter.SetString(typed);
      enter.SetEventObject(d.m_pText);
      d.m_pText->GetEventHandler()->ProcessEvent(enter);
    });
    EXPECT_EQ(result, *typed ? wxID_OK : wxID_CANCEL) << typed;
    if (*typed) {
      EXPECT_EQ(dialog.m_strValue, typed);
    }
  }
}

TEST(InputDialog, CancelKeepsTheInitialValueAndPlusSignsAreRemoved) {
  // Every '+' is dropped from the description, so "a+b++c d+" shows as "abc d"; Cancel keeps the
  // initial value even though other text was typed.
  wxInputDialog dialog(nullptr, "Value", "start", "a+b++c d+");
  EXPECT_EQ(dialog.m_pDescription->GetLabel(), "abc d");
  const int result = RunDialog(dialog, [](wxInputDialog& d) {
    d.m_pText->ChangeValue("changed");
    Press(d, wxID_CANCEL);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(dialog.m_strValue, "start");
  EXPECT_EQ(dialog.GetSize(), wxSize(400, 200));
}

TEST(StaticLink, TargetNormalisation) {
  struct Case {
    const char* label;
    const char* target;
    bool mail;
    const char* opened;
  } cases[] = {
      {"www.example.org", "", false, "http://www.example.org"},
      {"Home", "example.org/x", false, "http://example.org/x"},
      {"Home", "go to http://example.org", false, "go to http://example.org"},
      {"Mail", "support@example.org", true, "mailto:support@example.org"},
      {"me@example.org", "", true, "mailto:me@example.org"},
  };
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "links");
  for (const Case& c : cases) {
    CStaticLink link(frame, wxID_ANY, c.label, c.target, c.mail);
    EXPECT_EQ(link.GetAddress(), c.opened) << c.label << " " << c.target;
  }
  frame->Destroy();
}

TEST(StaticLink, EveryLeftPressOpensTheTargetOnce) {
  std::vector<wxString> opened;
  // The hook stands in for launching a browser and records each address it is given.
  SetLaunchBrowserHook([&opened](const wxString& url) {
    opened.push_back(url);
    return true;
  });
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "links");
  auto* link = new CStaticLink(frame, wxID_ANY, "Example", "www.example.org", false);
  EXPECT_TRUE(link->GetFont().GetUnderlined());
  // Two presses with a release between them: each press opens the address once and the release
  // opens nothing, which gives the two entries checked below.
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DOWN}) {
    wxMouseEvent event(type);
    event.SetEventObject(link);
    link->GetEventHandler()->ProcessEvent(event);
  }
  wxMouseEvent enter(wxEVT_ENTER_WINDOW);
  link->GetEventHandler()->ProcessEvent(enter);
  EXPECT_TRUE(link->GetCursor().IsOk());
  // The hook is cleared before the checks so that no later test calls this lambda, which refers to
  // a local vector.
  SetLaunchBrowserHook(nullptr);
  EXPECT_EQ(opened, (std::vector<wxString>{"http://www.example.org", "http://www.example.org"}));
  frame->Destroy();
}

}  // namespace
