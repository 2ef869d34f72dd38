// A skinned panel destroyed before a skin reload is never called by it. Built with
// AddressSanitizer, so a call into a destroyed panel fails the test as a
// use-after-free.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "foundation/SkinMgr.h"
#include "foundation/SkinPanel.h"
#include "support/TestSupport.h"

namespace {

class Panel : public CSkinPanel {
 public:
  Panel(wxWindow* parent, int* loads) : CSkinPanel(parent, wxID_ANY), loads_(loads) {
    g_skinMgr.AddItem(this);
  }
  bool LoadSkin(const wxString& folder) override {
    ++*loads_;
    return CSkinPanel::LoadSkin(folder);
  }

 private:
  int* loads_;
};

TEST(SkinPanelLifetime, DestroyedPanelLeavesTheRegistry) {
  mctest::TempDir skin;
  ASSERT_TRUE(mctest::WriteFile(skin.file("skin_imac.ini"), "[Main]\nName=T\n"));
  g_skinMgr.SetSkinLibPath(skin.path());
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "lifetime");
  int first = 0, second = 0, third = 0;
  new Panel(frame, &first);
  Panel* doomed = new Panel(frame, &second);
  new Panel(frame, &third);
  ASSERT_EQ(g_skinMgr.GetItemCount(), 3u);

  delete doomed;  // like a trim dialog's panel when the dialog closes
  EXPECT_EQ(g_skinMgr.GetItemCount(), 2u);
  EXPECT_TRUE(g_skinMgr.LoadSkin(skin.path()));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, 1);

  frame->Destroy();
  mctest::RunLoopUntil([] { return g_skinMgr.GetItemCount() == 0; });
  EXPECT_EQ(g_skinMgr.GetItemCount(), 0u);
  EXPECT_TRUE(g_skinMgr.LoadSkin(skin.path()));  // nothing left to call
}

}  // namespace
