// Skin files, the skin manager's registry and fan-out, the skinned panel base and the
// tiling plans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>

#include "foundation/HyrLanguage.h"
#include "foundation/SkinInfo.h"
#include "foundation/SkinItem.h"
#include "foundation/SkinMgr.h"
#include "foundation/SkinPanel.h"
#include "foundation/SkinTiling.h"
#include "support/LogRecorder.h"
#include "support/TestSupport.h"

namespace {

// Sets the loaded language's code for one test.
class ScopedLangCode {
 public:
  // Saves the current code before overwriting it. The destructor puts it back even when an ASSERT
  // leaves the test early, so a later test never sees the temporary code.
  explicit ScopedLangCode(const wxString& code) : saved_(g_language.m_strLangCode) {
    g_language.m_strLangCode = code;
  }
  ~ScopedLangCode() { g_language.m_strLangCode = saved_; }

 private:
  wxString saved_;
};

// Fills the whole w x h image with one colour and saves it as a BMP. An ASSERT inside a void
// helper only returns from the helper, so the calling test keeps running after a failed save.
void WriteBmp(const std::string& path, int w, int h, const wxColour& colour) {
  wxImage image(w, h);
  image.SetRGB(wxRect(0, 0, w, h), colour.Red(), colour.Green(), colour.Blue());
  ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_BMP));
}

// GetInt returns 0 for a missing key, a value that is not an integer, or a number outside 0 to
// 10000, whatever default is passed. Beyond does not even fit a 32-bit int. An empty section name
// reads the Main section.
TEST(SkinInfo, ReadsKeysWithTheirDefaults) {
  mctest::TempDir skin;
  ASSERT_TRUE(mctest::WriteFile(skin.file("skin_imac.ini"),
                                "[Main]\nName=Test\nWidth=880\nBad=12px\nEmpty=\n"
                                "Top=10000\nOver=10001\nNegative=-1\nHuge=2147483647\n"
                                "Lowest=-2147483648\nBeyond=99999999999\n"
                                "[StatusBar]\nBackground=bg.bmp\nTopMargin=3\n"));
  CSkinInfo info;
  ASSERT_TRUE(info.Load(skin.path()));
  // One row per GetInt call: key, section, the default passed in, and the result the test
  // requires.
  struct Case {
    const char* key;
    const char* section;
    int def;
    int expected;
  } ints[] = {
      {"Width", "", 5, 880},        // empty section means "Main"
      {"Width", "Main", 5, 880},
      {"Missing", "Main", -1, 0},   // the default is not consulted
      {"Bad", "Main", 7, 0},        // not an integer
      {"TopMargin", "StatusBar", 0, 3},
      {"TopMargin", "NoSection", 9, 0},
      {"Top", "Main", 0, 10000},    // skin numbers lie in 0 to 10000; others read as missing
      {"Over", "Main", 0, 0},
      {"Negative", "Main", 0, 0},
      {"Huge", "Main", 0, 0},
      {"Lowest", "Main", 0, 0},
      {"Beyond", "Main", 0, 0},
  };
  // The key and section are streamed into the failure message so a failing row can be told apart
  // from the others.
  for (const Case& c : ints) {
    EXPECT_EQ(info.GetInt(c.key, c.def, c.section), c.expected) << c.key << " in " << c.section;
  }
  // Unlike GetInt, GetString does fall back to its default when the key is missing, here fallback.
  EXPECT_EQ(info.GetString("Background", "x", "StatusBar"), "bg.bmp");
  EXPECT_EQ(info.GetString("Missing", "fallback", "StatusBar"), "fallback");
  EXPECT_EQ(info.GetString("Empty", "fallback", ""), "");  // stored empty reads empty
  EXPECT_EQ(info.GetName(), "Test");

  // nVSpacing is preset to 2 so the test can see GetSpacingInfo write 0 for a key the section
  // lacks, rather than leave the old value.
  _SpacingInfo spacing;
  spacing.nVSpacing = 2;
  info.GetSpacingInfo(spacing, "StatusBar");
  EXPECT_EQ(spacing.nTopMargin, 3);
  EXPECT_EQ(spacing.nVSpacing, 0);
}

// A skin ini with a section or key written twice reads without a box or an assertion:
// the sections read as one and the first value of a key wins.
TEST(SkinInfo, DuplicatedSectionsAndKeysReadSilently) {
  mctest::TempDir skin;
  ASSERT_TRUE(mctest::WriteFile(skin.file("skin_imac.ini"),
                                "[Main]\nName=Twice\nWidth=880\nWidth=10\n"
                                "[StatusBar]\nTopMargin=3\n"
                                "[Main]\nHeight=660\nName=Again\n"));
  // Created before Load so any error box raised while parsing is counted.
  mctest::LogRecorder log;
  CSkinInfo info;
  ASSERT_TRUE(info.Load(skin.path()));
  // The second Main section also sets Name, but the first value (Twice) is the one read.
  EXPECT_EQ(info.GetName(), "Twice");
  EXPECT_EQ(info.GetInt("Width", 0, "Main"), 880);
  // Height appears only in the repeated Main section, so its keys are merged into the first.
  EXPECT_EQ(info.GetInt("Height", 0, "Main"), 660);
  EXPECT_EQ(info.GetInt("TopMargin", 0, "StatusBar"), 3);
  // When an error was logged, the first box's text is printed to show what was complained about.
  EXPECT_EQ(log.errors(), 0) << (log.errors() ? log.boxes().front() : wxString());
}

TEST(SkinInfo, LoadNeedsAnExistingFolderWithAName) {
  mctest::TempDir good, nameless;
  ASSERT_TRUE(mctest::WriteFile(good.file("skin_imac.ini"), "[Main]\nName=Good\n"));
  ASSERT_TRUE(mctest::WriteFile(nameless.file("skin_imac.ini"), "[Main]\nWidth=3\n"));
  CSkinInfo info;
  EXPECT_TRUE(info.Load(good.path()));
  EXPECT_FALSE(info.Load(nameless.path()));
  EXPECT_EQ(info.m_strFolder, nameless.path());
  // A path that does not exist fails before the binding changes, so m_strFolder still names the
  // nameless folder.
  EXPECT_FALSE(info.Load(good.path() + "/does-not-exist"));
  EXPECT_EQ(info.m_strFolder, nameless.path());  // a missing folder keeps the binding
}

TEST(SkinInfo, LanguageFileChosenByTheCurrentCode) {
  mctest::TempDir skin;
  ASSERT_TRUE(mctest::WriteFile(skin.file("skin_imac.ini"), "[Main]\nName=Base\nWidth=800\n"));
  ASSERT_TRUE(mctest::WriteFile(skin.file("skin_imac_fra.ini"), "[Main]\nName=Fr\nWidth=920\n"));
  CSkinInfo info;
  {
    // With code fra, the values come from skin_imac_fra.ini (Width 920) instead of the base file
    // (800).
    ScopedLangCode code("fra");
    ASSERT_TRUE(info.Load(skin.path()));
    EXPECT_EQ(info.GetInt("Width", 0, "Main"), 920);
    EXPECT_EQ(info.GetName(), "Fr");
  }
  {
    // No reload happens here, yet Width reads 800. The language file is therefore chosen when a
    // key is read, not when the folder is loaded.
    ScopedLangCode code("enu");  // no file of its own
    EXPECT_EQ(info.GetInt("Width", 0, "Main"), 800);
  }
  // A reader pointed at another language follows that language, not g_language.
  HyrLanguage french;
  // g_language is back to its saved code here, so 920 can only come from the reader following the
  // french object.
  french.m_strLangCode = "fra";
  info.SetLanguage(&french);
  EXPECT_EQ(info.GetInt("Width", 0, "Main"), 920);
}

// A skin item that records its calls and answers with a fixed result.
class RecordingItem : public CSkinItem {
 public:
  // Appends its id to a shared vector on each LoadSkin so a test sees the order across items. The
  // vector is not owned and must outlive the item.
  RecordingItem(std::vector<int>* calls, int id, bool result)
      : calls_(calls), id_(id), result_(result) {}
  bool LoadSkin(const wxString& folder) override {
    calls_->push_back(id_);
    return result_;
  }

 private:
  std::vector<int>* calls_;
  int id_;
  bool result_;
};

// The registry rejects a second AddItem of the same pointer. FindItem gives the position in
// registration order (b is 1 while a is 0) and -1 once an item is removed.
TEST(SkinMgr, RegistryKeepsOneEntryPerItem) {
  CSkinMgr mgr;
  std::vector<int> calls;
  RecordingItem a(&calls, 1, true), b(&calls, 2, true);
  EXPECT_TRUE(mgr.AddItem(&a));
  EXPECT_FALSE(mgr.AddItem(&a));
  EXPECT_TRUE(mgr.AddItem(&b));
  EXPECT_EQ(mgr.GetItemCount(), 2u);
  EXPECT_EQ(mgr.FindItem(&b), 1);
  EXPECT_TRUE(mgr.RemoveItem(&a));
  EXPECT_FALSE(mgr.RemoveItem(&a));
  EXPECT_EQ(mgr.FindItem(&a), -1);
  // b is still registered here; SetSkinLibPath clears it, so the count drops from 1 to 0.
  mgr.SetSkinLibPath("/tmp");
  EXPECT_EQ(mgr.GetItemCount(), 0u);  // setting the library empties the registry
}

// Each row gives every item's fixed result and the item ids expected to be called. Item i has id
// i, so a failure at index 1 means calls stop at {0, 1}. An empty registry succeeds.
TEST(SkinMgr, LoadSkinCallsInOrderAndStopsAtTheFirstFailure) {
  struct Case {
    std::vector<bool> results;
    std::vector<int> expectedCalls;
    bool expected;
  } cases[] = {
      {{true, true, true}, {0, 1, 2}, true},
      {{true, false, true}, {0, 1}, false},
      {{false, true, true}, {0}, false},
      {{}, {}, true},
  };
  for (const Case& c : cases) {
    CSkinMgr mgr;
    std::vector<int> calls;
    // The unique_ptrs keep the items alive while the manager holds only raw pointers to them.
    std::vector<std::unique_ptr<RecordingItem>> items;
    for (size_t i = 0; i < c.results.size(); ++i) {
      items.push_back(std::make_unique<RecordingItem>(&calls, static_cast<int>(i), c.results[i]));
      mgr.AddItem(items.back().get());
    }
    EXPECT_EQ(mgr.LoadSkin("/skins/x"), c.expected);
    EXPECT_EQ(calls, c.expectedCalls);
    // The skin path is stored even when an item fails and LoadSkin returns false.
    EXPECT_EQ(mgr.m_strSkinPath, "/skins/x");
  }
}

TEST(SkinMgr, SkinListHoldsVisibleEntriesSortedOrOneEmptyEntry) {
  mctest::TempDir lib;
  CSkinMgr mgr;
  mgr.SetSkinLibPath(lib.path());
  // An empty library still yields a count of 1, with an empty path at index 0.
  EXPECT_EQ(mgr.LoadSkinList(), 1);  // an empty library gives one empty entry
  EXPECT_EQ(mgr.GetSkinPath(0), "");
  // LoadSkinList appends to the list, so it is cleared before the next listing.
  mgr.Clear();

  // Created out of order; files and names without a dot are entries too.
  for (const char* name : {"mint", "default", "blue.skin", ".hidden", "Zebra"}) {
    ASSERT_EQ(mctest::Run("mkdir " + mctest::ShellQuote(lib.file(name))), 0);
  }
  ASSERT_TRUE(mctest::WriteFile(lib.file("notes"), "a plain file"));
  // .hidden is left out and the plain file notes is kept. The order compares bytes, so uppercase
  // Zebra sorts before lowercase blue.skin.
  const std::vector<std::string> sorted = {lib.file("Zebra"), lib.file("blue.skin"),
                                           lib.file("default"), lib.file("mint"),
                                           lib.file("notes")};
  ASSERT_EQ(mgr.LoadSkinList(), 5);
  std::vector<std::string> found;
  for (int i = 0; i < 5; ++i) found.push_back(mgr.GetSkinPath(i).ToStdString());
  EXPECT_EQ(found, sorted);
  // A second listing adds another 5 entries after the first 5. The appended block is sorted on its
  // own, so index 5 is Zebra again.
  EXPECT_EQ(mgr.LoadSkinList(), 10);  // appends (sorting only what it appends); the caller clears
  EXPECT_EQ(mgr.GetSkinPath(5), lib.file("Zebra"));
  // Index 10 is one past the last entry and reads as an empty path.
  EXPECT_EQ(mgr.GetSkinPath(10), "");

  mgr.Clear();
  // A library folder that does not exist gives the same single empty entry, and no error is
  // logged.
  mgr.SetSkinLibPath(lib.file("missing"));
  mctest::LogRecorder log;
  EXPECT_EQ(mgr.LoadSkinList(), 1);
  EXPECT_EQ(log.errors(), 0);
}

// For an empty name, a missing file or a file that is not a bitmap, LoadSkin still returns true.
// m_pBitmap then holds a 100 x 100 substitute.
TEST(SkinItem, MissingOrUnreadableImageGivesTheBlankSubstituteSilently) {
  mctest::TempDir skin;
  ASSERT_TRUE(mctest::WriteFile(skin.file("broken.bmp"), "not a bitmap"));
  WriteBmp(skin.file("good.bmp"), 12, 7, *wxRED);
  mctest::LogRecorder log;
  for (const char* name : {"", "missing.bmp", "broken.bmp"}) {
    CSkinItem item;
    item.m_strImageName = name;
    EXPECT_TRUE(item.LoadSkin(skin.path()));
    ASSERT_NE(item.m_pBitmap, nullptr) << name;
    EXPECT_EQ(item.m_pBitmap->GetSize(), wxSize(100, 100)) << name;
  }
  EXPECT_EQ(log.errors(), 0);
  CSkinItem item;
  item.m_strImageName = "good.bmp";
  // A readable file keeps its own size, 12 x 7, not the substitute's.
  item.LoadSkin(skin.path());
  EXPECT_EQ(item.m_pBitmap->GetSize(), wxSize(12, 7));
}

// A registered panel that counts its background paints.
class CountingPanel : public CSkinPanel {
 public:
  // Registers itself with the global manager so g_skinMgr.LoadSkin reaches this panel.
  explicit CountingPanel(wxWindow* parent) : CSkinPanel(parent, wxID_ANY) {
    g_skinMgr.AddItem(this);
  }
  // The section name decides which ini section the panel's keys are read from, here [Panel].
  wxString GetIniSection() override { return "Panel"; }
  // Counts paints instead of drawing, so the test can tell the paint handler ran.
  void DrawBackGround(wxDC& dc) override { ++paints; }
  int paints = 0;
};

TEST(SkinPanel, LoadSkinReadsItsSectionAndPaintsInThePaintHandler) {
  mctest::TempDir skin;
  ASSERT_TRUE(mctest::WriteFile(skin.file("skin_imac.ini"),
                                "[Main]\nName=T\n[Panel]\nBackground=bg.bmp\nTopMargin=5\n"));
  WriteBmp(skin.file("bg.bmp"), 30, 20, *wxBLUE);
  // Setting the library path also empties g_skinMgr of items left by earlier tests, before this
  // panel registers.
  g_skinMgr.SetSkinLibPath(skin.path());
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "panel");
  auto* panel = new CountingPanel(frame);
  EXPECT_EQ(panel->m_spacingInfo.nVSpacing, 2);  // 2 until the first skin load
  EXPECT_TRUE(g_skinMgr.LoadSkin(skin.path()));
  EXPECT_EQ(panel->m_spacingInfo.nTopMargin, 5);
  EXPECT_EQ(panel->m_spacingInfo.nVSpacing, 0);  // missing key
  ASSERT_NE(panel->m_pBitmap, nullptr);
  EXPECT_EQ(panel->m_pBitmap->GetSize(), wxSize(30, 20));
  EXPECT_TRUE(panel->ShouldDrawBackground());

  // The panel needs a non-empty size and a shown frame before a paint event arrives; RunLoopUntil
  // then waits for the first one.
  frame->SetClientSize(200, 100);
  panel->SetSize(0, 0, 200, 100);
  frame->Show();
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return panel->paints > 0; }));
  // Destroy is deferred. Waiting for the count to reach 0 shows that destroying the panel removes
  // it from the global registry.
  frame->Destroy();
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return g_skinMgr.GetItemCount() == 0; }));
}

// Every pixel of the area is covered by some copy and every copy stays inside the
// image and the area.
void ExpectCovers(const SkinBlitList& blits, int W, int H, int bw, int bh) {
  // One flag per area pixel, set when any copy lands on that pixel.
  std::vector<char> covered(W * H, 0);
  for (const SkinBlit& b : blits) {
    // A copy can only read pixels that exist in the image, so its source is first clipped to the
    // image bounds.
    const wxRect src = b.src.Intersect(wxRect(0, 0, bw, bh));
    // The destination moves by as much as clipping moved the source's top-left. For example, a
    // source at x = -2 clipped to x = 0 shifts the destination 2 pixels right.
    const wxPoint to = b.dst + (src.GetTopLeft() - b.src.GetTopLeft());
    for (int y = 0; y < src.height; ++y)
      for (int x = 0; x < src.width; ++x) {
        const int px = to.x + x, py = to.y + y;
        // Pixels that fall outside the W x H area are ignored rather than counted.
        if (px >= 0 && px < W && py >= 0 && py < H) covered[py * W + px] = 1;
      }
  }
  int holes = 0;
  for (char c : covered) holes += c ? 0 : 1;
  EXPECT_EQ(holes, 0) << W << "x" << H << " from " << bw << "x" << bh;
}

// Each row is area W x H, image bw x bh and border width c. full is false where the image has no
// inner part wider than zero: 8 - 2 * 4 = 0, 1 x 1, and a height of 3 against a border of 4.
TEST(SkinTiling, NineSliceCoversTheAreaAndEndsForTinyImages) {
  struct Case {
    int W, H, bw, bh, c;
    bool full;  // the image is large enough to cover every pixel
  } cases[] = {
      {300, 22, 40, 22, 4, true}, {17, 9, 40, 22, 4, true},  {40, 30, 11, 11, 5, true},
      {64, 64, 9, 9, 4, true},    {64, 64, 8, 8, 4, false},  {64, 64, 1, 1, 4, false},
      {64, 64, 100, 3, 4, false}, {0, 0, 20, 20, 4, true},
  };
  for (const Case& c : cases) {
    // The size bound catches a plan that grows without end, such as one stepping by a zero-width
    // inner part.
    SkinBlitList plan = NineSlicePlan(c.W, c.H, c.bw, c.bh, c.c);  // must return
    EXPECT_LT(plan.size(), 100000u);
    if (c.full) ExpectCovers(plan, c.W, c.H, c.bw, c.bh);
    // The inside is painted from the image's inner part only, never from its border.
    const wxRect inner(c.c, c.c, c.bw - 2 * c.c, c.bh - 2 * c.c);
    for (const SkinBlit& b : plan) {
      // Only copies whose destination top-left lies inside the area's border are checked.
      if (b.dst.x >= c.c && b.dst.y >= c.c && b.dst.x < c.W - c.c && b.dst.y < c.H - c.c) {
        EXPECT_TRUE(inner.Contains(b.src)) << c.W << "x" << c.H << " at " << b.dst.x << ","
                                           << b.dst.y;
      }
    }
  }
}

TEST(SkinTiling, TilesCutTheLastColumnAndRow) {
  SkinBlitList blits;
  // A 10-wide step over 25 pixels places copies at x = 0, 10 and 20. The last copy is cut to 25 -
  // 20 = 5 pixels.
  AddTiles(blits, wxRect(0, 0, 10, 8), wxRect(0, 0, 25, 8));
  ASSERT_EQ(blits.size(), 3u);
  EXPECT_EQ(blits[2].src, wxRect(0, 0, 5, 8));
  EXPECT_EQ(blits[2].dst, wxPoint(20, 0));
  ExpectCovers(blits, 25, 8, 10, 8);
  SkinBlitList none;
  AddTiles(none, wxRect(0, 0, 0, 8), wxRect(0, 0, 25, 8));  // a zero step adds nothing
  EXPECT_TRUE(none.empty());
}

TEST(SkinTiling, DrawCopiesThePlannedPixels) {
  wxImage source(4, 4);
  // The 4 x 4 source is blue with a red 2 x 2 top-left corner, the only part the tiles copy.
  source.SetRGB(wxRect(0, 0, 4, 4), 0, 0, 255);
  source.SetRGB(wxRect(0, 0, 2, 2), 255, 0, 0);
  wxBitmap image(source);
  wxBitmap target(8, 4, 24);
  {
    wxMemoryDC dc(target);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    SkinBlitList blits;
    AddTiles(blits, wxRect(0, 0, 2, 2), wxRect(0, 0, 8, 2));
    // The source (2, 2, 9, 9) is clipped to the image's (2, 2, 2, 2) blue corner and drawn at (0,
    // 2). It covers only x 0 to 1 on rows 2 to 3.
    blits.push_back({wxRect(2, 2, 9, 9), wxPoint(0, 2)});  // clipped to the image
    DrawSkinBlits(dc, image, blits, false);
  }
  wxImage result = target.ConvertToImage();
  // The red tiles run across rows 0 to 1 for the whole 8-pixel width, so (7, 1) is red.
  EXPECT_EQ(result.GetRed(7, 1), 255);
  EXPECT_EQ(result.GetBlue(1, 3), 255);
  EXPECT_EQ(result.GetRed(5, 3), 255);  // outside the clipped copy: still white
  EXPECT_EQ(result.GetGreen(5, 3), 255);
}

}  // namespace
