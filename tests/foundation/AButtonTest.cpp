// The image button's state machine, driven by synthetic mouse events on a real window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/filefn.h>
#include <wx/image.h>

#include "foundation/AButton.h"
#include "foundation/AppPref.h"
#include "foundation/SkinMgr.h"
#include "support/TestSupport.h"

namespace {

// A frame that counts the button clicks queued on it.
class ClickFrame : public wxFrame {
 public:
  // Adds a small sibling window far from the button, so the frame has two children and leaves the
  // button at the position and size the test gave it.
  ClickFrame() : wxFrame(nullptr, wxID_ANY, "buttons") {
    // A second child, so that the frame does not stretch its only child over itself.
    new wxWindow(this, wxID_ANY, wxPoint(300, 300), wxSize(4, 4));
    // Button command events from the button travel up to this parent frame, so each click the
    // button posts shows up here as its id, in order.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { ids.push_back(e.GetId()); });
  }
  std::vector<int> ids;
};

class AButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Images larger than the hit area, one colour per state.
    const unsigned char colours[4][3] = {{200, 200, 200}, {0, 0, 255}, {255, 0, 0}, {9, 9, 9}};
    const char* suffix[4] = {"_normal", "_hover", "_down", "_disable"};
    // Writes b_normal.bmp, b_hover.bmp, b_down.bmp and b_disable.bmp, all 80x90, into the
    // temporary skin folder.
    for (int i = 0; i < 4; ++i) {
      wxImage image(80, 90);
      image.SetRGB(wxRect(0, 0, 80, 90), colours[i][0], colours[i][1], colours[i][2]);
      ASSERT_TRUE(image.SaveFile(skin.file(std::string("b") + suffix[i] + ".bmp"),
                                 wxBITMAP_TYPE_BMP));
    }
    // The skin manager must point at the temporary folder before the button loads its skin, or
    // LoadButtonSkin("b") finds none of the four files.
    g_skinMgr.m_strSkinPath = skin.path();
    frame = new ClickFrame;
    // The 65x75 hit area is smaller than the 80x90 images, so a point such as (70, 10) lies on the
    // image but outside the hit area.
    button = new AButton(frame, 4242, wxPoint(0, 0), wxSize(65, 75));
    button->LoadButtonSkin("b", false, wxSize(0, 0));
    frame->Show();
  }
  void TearDown() override {
    frame->Destroy();
    // Running the loop for 50 ms with a predicate that never holds lets the pending frame
    // destruction happen before the next test builds a new frame.
    mctest::RunLoopUntil([] { return false; }, 50);
  }

  // Sends one mouse event to the button at (x, y) and serves the queued events.
  void Send(wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.SetEventObject(button);
    event.SetId(button->GetId());
    event.m_x = x;
    event.m_y = y;
    // A motion event reports the left button held only between a down and an up, which is how a
    // drag is imitated; `pressed` carries that state from one call to the next.
    event.SetLeftDown(type == wxEVT_LEFT_DOWN || (type == wxEVT_MOTION && pressed));
    if (type == wxEVT_LEFT_DOWN) pressed = true;
    if (type == wxEVT_LEFT_UP) pressed = false;
    // ProcessEvent dispatches at once, so the button's state is already updated when Send returns,
    // while any click the button queues waits for Serve.
    button->GetEventHandler()->ProcessEvent(event);
  }
  // Runs the event loop for 30 ms, long enough for queued click events to reach the frame.
  void Serve() { mctest::RunLoopUntil([] { return false; }, 30); }

  mctest::TempDir skin;
  ClickFrame* frame = nullptr;
  AButton* button = nullptr;
  bool pressed = false;
};

struct Step {
  wxEventType type;
  int x, y;
};

// Each case runs its steps from the same starting point, then checks how many clicks reached the
// frame and the state the button held right after its last step.
TEST_F(AButtonTest, SequencesGiveClicksAndStates) {
  const wxEventType D = wxEVT_LEFT_DOWN, U = wxEVT_LEFT_UP, M = wxEVT_MOTION,
                    E = wxEVT_ENTER_WINDOW, L = wxEVT_LEAVE_WINDOW, DC = wxEVT_LEFT_DCLICK;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    size_t clicks;
    int state;
  } cases[] = {
      {"click", {{E, 5, 5}, {D, 5, 5}, {U, 5, 5}}, 1, AButton::STATE_UP},
      {"drag out, release outside", {{D, 5, 5}, {M, 100, 5}, {U, 100, 5}}, 0, AButton::STATE_UP},
      {"drag out and back", {{D, 5, 5}, {M, 100, 5}, {M, 10, 10}, {U, 10, 10}}, 1,
       AButton::STATE_UP},
      {"double click", {{D, 5, 5}, {U, 5, 5}, {D, 5, 5}, {DC, 5, 5}, {U, 5, 5}}, 2,
       AButton::STATE_UP},
      {"release without press", {{U, 5, 5}}, 1, AButton::STATE_UP},
      {"inside image, outside hit area", {{D, 70, 10}, {U, 70, 10}}, 0, AButton::STATE_UP},
      {"hover", {{E, 5, 5}, {M, 6, 6}}, 0, AButton::STATE_HOVER},
      {"hover then leave", {{E, 5, 5}, {L, 90, 5}}, 0, AButton::STATE_UP},
      {"held inside", {{D, 5, 5}, {M, 6, 6}}, 0, AButton::STATE_DOWN},
  };
  // Before each case the ids are cleared, the button is enabled, and a leave event at (200, 200)
  // drops any hover left over from the previous case.
  for (const Case& c : cases) {
    frame->ids.clear();
    button->Enable(true);
    Send(wxEVT_LEAVE_WINDOW, 200, 200);
    for (const Step& s : c.steps) Send(s.type, s.x, s.y);
    // The state is read before serving events, so the test checks what the mouse steps alone
    // produced.
    const int state = button->GetState();
    Serve();
    EXPECT_EQ(frame->ids.size(), c.clicks) << c.name;
    for (int id : frame->ids) EXPECT_EQ(id, 4242) << c.name;
    EXPECT_EQ(state, c.state) << c.name;
    // A case such as "held inside" ends with the mouse still captured; releasing it far outside
    // keeps that capture from leaking into the next case.
    if (button->HasCapture()) Send(wxEVT_LEFT_UP, 200, 200);  // leave no capture behind
    Serve();
  }
}

TEST_F(AButtonTest, ClickReachesTheParentOnlyAfterTheHandlerReturned) {
  Send(wxEVT_LEFT_DOWN, 5, 5);
  Send(wxEVT_LEFT_UP, 5, 5);
  // The click is posted to the queue instead of being handled inside the button's mouse handler,
  // so nothing has arrived yet.
  EXPECT_TRUE(frame->ids.empty());  // queued, not processed at once
  Serve();
  EXPECT_EQ(frame->ids.size(), 1u);
}

TEST_F(AButtonTest, DisabledButtonIgnoresTheMouse) {
  button->Enable(false);
  EXPECT_EQ(button->GetState(), AButton::STATE_DISABLED);
  Send(wxEVT_ENTER_WINDOW, 5, 5);
  Send(wxEVT_LEFT_DOWN, 5, 5);
  Send(wxEVT_LEFT_UP, 5, 5);
  Serve();
  EXPECT_TRUE(frame->ids.empty());
  EXPECT_EQ(button->GetState(), AButton::STATE_DISABLED);
  // Disabling changes only the button's own state and the image it shows, while the window keeps
  // receiving events.
  EXPECT_TRUE(button->IsEnabled());  // the window itself stays enabled
  button->Enable(true);
  EXPECT_EQ(button->GetState(), AButton::STATE_UP);
}

TEST_F(AButtonTest, DisablingWhilePressedDropsThatClick) {
  Send(wxEVT_LEFT_DOWN, 5, 5);
  button->Enable(false);
  // Disabling while the button is pressed releases the mouse capture, so the later release is not
  // taken as the end of that press.
  EXPECT_FALSE(button->HasCapture());
  Send(wxEVT_LEFT_UP, 5, 5);
  button->Enable(true);
  Serve();
  EXPECT_TRUE(frame->ids.empty());
}

TEST_F(AButtonTest, ToggleLatchesAndUnlatches) {
  // In this mode each full click inside the button flips a latched down state instead of springing
  // back.
  button->SetProcessDownEvent(true);
  Send(wxEVT_LEFT_DOWN, 5, 5);
  Send(wxEVT_LEFT_UP, 5, 5);
  EXPECT_TRUE(button->IsDown());
  Send(wxEVT_LEAVE_WINDOW, 90, 5);
  EXPECT_EQ(button->GetState(), AButton::STATE_DOWN);
  Send(wxEVT_LEFT_DOWN, 5, 5);
  Send(wxEVT_MOTION, 100, 5);
  // A press that ends outside the hit area neither posts a click nor flips the latch.
  Send(wxEVT_LEFT_UP, 100, 5);  // released outside: nothing changes
  EXPECT_TRUE(button->IsDown());
  button->Enable(false);
  button->Enable(true);
  EXPECT_EQ(button->GetState(), AButton::STATE_DOWN);  // latched shows the down image
  Send(wxEVT_LEFT_DOWN, 5, 5);
  Send(wxEVT_LEFT_UP, 5, 5);
  EXPECT_FALSE(button->IsDown());
  // Unlatching while the cursor is still over the button shows the hover state, not the up state.
  EXPECT_EQ(button->GetState(), AButton::STATE_HOVER);
  Serve();
  // Two clicks were posted, one from latching and one from unlatching; the press released outside
  // added none.
  EXPECT_EQ(frame->ids.size(), 2u);
}

TEST_F(AButtonTest, ImagesSizeTheWindowButNotTheHitArea) {
  EXPECT_EQ(button->GetSize(), wxSize(80, 90));
  EXPECT_EQ(button->GetHitSize(), wxSize(65, 75));
  // The extra size is added to the image size: 80 + 6 = 86 wide, and the height stays 90.
  button->LoadButtonSkin("b", false, wxSize(6, 0));
  EXPECT_EQ(button->GetSize(), wxSize(86, 90));
  button->LoadButtonSkin("missing", false, wxSize(0, 0));  // keeps its size, no message
  EXPECT_EQ(button->GetSize(), wxSize(86, 90));
}

// Picture resources are the image files of the Resources folder, found by name with
// or without their extension; a name that loads nothing leaves that image empty.
TEST(AButtonResources, ImagesComeFromTheResourcesFolderByName) {
  mctest::TempDir dir;
  const std::string resources = dir.path() + "/Morrowclip.app/Contents/Resources";
  // The bundle folders take the app name set on g_pref below, which is how the button's picture
  // lookup finds the Resources folder.
  ASSERT_EQ(mctest::Run("mkdir -p " + mctest::ShellQuote(resources)), 0);
  wxImage image(12, 10);
  ASSERT_TRUE(image.SaveFile(resources + "/btn_up.png", wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(image.SaveFile(resources + "/btn_down.bmp", wxBITMAP_TYPE_BMP));
  ASSERT_TRUE(image.SaveFile(resources + "/btn_hover.png", wxBITMAP_TYPE_PNG));
  const wxString oldCwd = wxGetCwd();
  // Picture names resolve under the current working directory, so it is switched only while the
  // button is built and restored right after.
  ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(dir.path())));
  g_pref.m_strAppName = "Morrowclip";
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "resources");
  // The up and down names have no extension and the hover name has one, which covers both forms of
  // lookup; the disabled name matches no file.
  AButton* button = new AButton(frame, 1, wxPoint(0, 0), wxSize(30, 20), "btn_up", "btn_hover.png",
                                "btn_down", "no_such_picture");
  wxSetWorkingDirectory(oldCwd);
  // Unlike LoadButtonSkin, building from resources leaves the window at the size it was given
  // rather than the 12x10 image size.
  EXPECT_EQ(button->GetSize(), wxSize(30, 20));  // sizes nothing
  for (int state : {AButton::STATE_UP, AButton::STATE_HOVER, AButton::STATE_DOWN}) {
    ASSERT_NE(button->GetImage(state), nullptr) << state;
    EXPECT_TRUE(button->GetImage(state)->IsOk()) << state;
    EXPECT_EQ(button->GetImage(state)->GetWidth(), 12) << state;
  }
  // A name that loads nothing still yields an image object, but one that is not usable.
  ASSERT_NE(button->GetImage(AButton::STATE_DISABLED), nullptr);
  EXPECT_FALSE(button->GetImage(AButton::STATE_DISABLED)->IsOk());
  frame->Destroy();
  mctest::RunLoopUntil([] { return false; }, 30);
}

TEST(AButtonLabel, PositionFollowsTheAlignmentBits) {
  // The text is 30x13 inside a 65x75 window: 0x100 centres it horizontally at (65 - 30) / 2 = 17,
  // 0x200 puts it at the right edge at 65 - 30 = 35, and 0x800 centres it vertically at (75 - 13)
  // / 2 = 31.
  const wxSize window(65, 75), text(30, 13);
  struct Case {
    int flags;
    wxPoint expected;
  } cases[] = {
      {0, {0, 0}},         {0x100, {17, 0}},  {0x200, {35, 0}}, {0x300, {17, 0}},
      {0x400, {0, 58}},    {0x800, {0, 31}},  {0xC00, {0, 58}}, {0xD00, {17, 58}},
      {0x900, {17, 31}},   {0x500, {17, 58}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AButton::LabelPosition(c.flags, window, text), c.expected) << std::hex << c.flags;
  }
}

}  // namespace
