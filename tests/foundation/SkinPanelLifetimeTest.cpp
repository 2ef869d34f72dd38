// A skinned panel destroyed before a skin reload is never called by it. Built with
// AddressSanitizer, so a call into a destroyed panel fails the test as a
// use-after-free.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <functional>
#include <vector>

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
    if (onLoad) onLoad();
    return CSkinPanel::LoadSkin(folder);
  }
  std::function<void()> onLoad;  // runs inside the reload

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

// A panel whose reload destroys another panel, as a reload that rebuilds a window
// would. Each case: which panel is destroyed by the reload of panel 1; every panel
// still registered when its turn comes is reloaded exactly once, the destroyed one
// never after its destruction.
TEST(SkinPanelLifetime, PanelDestroyedDuringTheWalkSkipsNoOther) {
  mctest::TempDir skin;
  ASSERT_TRUE(mctest::WriteFile(skin.file("skin_imac.ini"), "[Main]\nName=T\n"));
  struct Case {
    const char* what;
    int victim;                 // index of the panel that panel 1's reload destroys
    std::vector<int> expected;  // reloads per panel
  } cases[] = {
      {"an earlier panel", 0, {1, 1, 1, 1}},
      {"a later panel", 3, {1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    g_skinMgr.SetSkinLibPath(skin.path());
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "walk");
    std::vector<int> loads(4, 0);
    std::vector<Panel*> panels;
    for (int i = 0; i < 4; ++i) panels.push_back(new Panel(frame, &loads[i]));
    Panel* victim = panels[c.victim];
    panels[1]->onLoad = [&] {
      if (!victim) return;
      delete victim;
      victim = nullptr;
    };
    EXPECT_TRUE(g_skinMgr.LoadSkin(skin.path())) << c.what;
    EXPECT_EQ(loads, c.expected) << c.what;
    EXPECT_EQ(g_skinMgr.GetItemCount(), 3u) << c.what;
    frame->Destroy();
    mctest::RunLoopUntil([] { return g_skinMgr.GetItemCount() == 0; });
  }
}

}  // namespace
