// The profile side bar on a real window: start-up choice, the filter, profile choice
// and the custom entry, quality choosers and the name field over the selected rows or
// the current profile, the encoding lock, a language change and the background.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "conversion/AdvPropCtrl.h"
#include "conversion/PropfileSet.h"
#include "conversion/PropfileSetHost.h"
#include "foundation/AButton.h"
#include "foundation/AppPref.h"
#include "foundation/Events.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/InputDialog.h"
#include "foundation/Settings.h"
#include "foundation/SkinMgr.h"
#include "foundation/StaticLink.h"
#include "support/InputDialogAnswer.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The main window as the side bar sees it: a media list reduced to its current
// profile and rows with a profile copy each, some of them selected.
class HostFrame : public wxFrame, public CPropfileSetHost {
 public:
  HostFrame() : wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(340, 400)) {}

  struct Row {
    std::unique_ptr<CProfile> profile;
    bool selected = false;
  };

  void SetProfile(CProfile* profile) override {
    current = profile;
    for (Row& row : rows) {
      if (row.selected && row.profile->GetProfileName(false) != profile->GetProfileName(false)) {
        row.profile.reset(profile->Clone());
      }
    }
  }
  void GetProfileList(ProfileList& list) override {
    for (Row& row : rows) {
      if (row.selected) list.push_back(row.profile.get());
    }
  }
  // A new row holding a copy of `profile`.
  CProfile* AddRow(const CProfile* profile, bool selected) {
    rows.push_back({std::unique_ptr<CProfile>(profile->Clone()), selected});
    return rows.back().profile.get();
  }
  ProfileList Selected() {
    ProfileList list;
    GetProfileList(list);
    return list;
  }

  std::vector<Row> rows;
  CProfile* current = nullptr;
};

std::vector<std::string> Entries(wxComboBox* combo) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < combo->GetCount(); ++i) {
    out.push_back(combo->GetString(i).utf8_string());
  }
  return out;
}

// What a user's pick in a chooser does: select, then the selection event.
void Choose(wxComboBox* combo, int index) {
  combo->SetSelection(index);
  wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
  event.SetInt(index);
  event.SetString(combo->GetString(index));
  event.SetEventObject(combo);
  combo->GetEventHandler()->ProcessEvent(event);
}

int IndexOf(wxComboBox* combo, const std::string& text) {
  return combo->FindString(wxString::FromUTF8(text), true);
}

using mctest::AnswerInputDialog;

void PostEncodingState(CPropfileSet* bar, int state) {
  wxCommandEvent event(wxEVT_ENCODING_STATE_CHANGED, 0);
  event.SetInt(state);
  bar->GetEventHandler()->AddPendingEvent(event);
  mctest::RunLoopUntil([bar, state] { return bar->m_bEncoding == (state != 0); });
}

// A BMP of w x h: corners red, green, blue and yellow, edges grey, inside white.
bool WriteFrameImage(const std::string& path, int w, int h, int c) {
  wxImage image(w, h);
  image.SetRGB(wxRect(0, 0, w, h), 255, 255, 255);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool left = x < c, right = x >= w - c, top = y < c, bottom = y >= h - c;
      if (top && left) image.SetRGB(x, y, 255, 0, 0);
      else if (top && right) image.SetRGB(x, y, 0, 255, 0);
      else if (bottom && left) image.SetRGB(x, y, 0, 0, 255);
      else if (bottom && right) image.SetRGB(x, y, 255, 255, 0);
      else if (top || bottom || left || right) image.SetRGB(x, y, 128, 128, 128);
    }
  }
  return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_BMP);
}

class SideBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = mctest::MakeBundle(bundle.path());
    cwd = fs::current_path();
    fs::current_path(bundle.path());
    g_pref.m_strAppName = "Morrowclip";
    g_language.Init(wxString::FromUTF8(resources), "English");
    // A skin with the tab images, so the tabs load without substitutes.
    ASSERT_TRUE(mctest::WriteFile(skin.file("skin_imac.ini"),
                                  "[Main]\nName=Test\n[SideBar]\nBackground=bg.bmp\nBgMode=0\n"));
    for (const char* name : {"general.bmp", "general_sel.bmp", "advance.bmp", "advance_sel.bmp"}) {
      wxImage tab(112, 30);
      ASSERT_TRUE(tab.SaveFile(skin.file(name), wxBITMAP_TYPE_BMP));
    }
    ASSERT_TRUE(WriteFrameImage(skin.file("bg.bmp"), 40, 40, 5));
    g_skinMgr.SetSkinPath(skin.path());
  }
  void TearDown() override {
    CPropfileSet::SetPreferencesHook(nullptr);
    delete frame;
    g_skinMgr.SetSkinLibPath("");
    fs::current_path(cwd);
  }

  // Builds the window, as the main window does, with `rows` already in the list.
  void Build() {
    frame = new HostFrame;
    for (auto& make : pendingRows) make(*frame);
    bar = new CPropfileSet(frame);
    bar->SetSize(0, 0, 300, 330);
    g_skinMgr.LoadSkin(skin.path());
    frame->Show();
    mctest::RunLoopUntil([] { return false; }, 30);
  }

  // Replaces the shipped profiles by files of (file name, profile name).
  void WriteProfiles(const std::vector<std::pair<std::string, std::string>>& files) {
    fs::remove_all(resources + "/profile");
    fs::create_directories(resources + "/profile");
    for (const auto& [file, name] : files) {
      ASSERT_TRUE(mctest::WriteFile(
          resources + "/profile/" + file,
          "[Main]\nName=" + name + "\nFormat=mp4\nExtName=mp4\n[Parameter]\n"
          "b=,,500 {500,1000}\nab=,,128 {96,128}\n"));
    }
  }

  std::string SelectedText() { return bar->m_pProfileCombo->GetValue().utf8_string(); }

  mctest::TempDir bundle;
  mctest::TempDir skin;
  std::string resources;
  fs::path cwd;
  HostFrame* frame = nullptr;
  CPropfileSet* bar = nullptr;
  std::vector<std::function<void(HostFrame&)>> pendingRows;
};

TEST_F(SideBarTest, StartUpOffersTheShippedProfilesAndHandsTheDefaultOn) {
  Build();
  const std::vector<std::string> entries = Entries(bar->m_pProfileCombo);
  ASSERT_EQ(entries.size(), 18u);  // 17 profiles in file-name order, then the custom entry
  EXPECT_EQ(entries.front(), "3G2 Mobile Phone  (*.3g2)");
  EXPECT_EQ(entries[8], "iPod Video  (*.mp4)");
  EXPECT_EQ(entries.back(), "Custom...");
  EXPECT_EQ(bar->m_arrProfiles.size(), 17u);

  // No "last_profile": the first profile whose name contains "ipod".
  EXPECT_EQ(SelectedText(), "iPod Video  (*.mp4)");
  EXPECT_EQ(bar->m_nCurSel, 8);
  ASSERT_NE(frame->current, nullptr);
  EXPECT_EQ(frame->current, bar->m_pCurProfile);
  EXPECT_EQ(frame->current->GetProfileName(true), "iPod Video");
  EXPECT_EQ(settings::LastProfile(), "iPod Video");
  EXPECT_EQ(bar->m_pAdvPropCtrl->GetProfiles().front(), frame->current);

  // No row selected: the current profile is shown, not editable.
  EXPECT_EQ(bar->m_pVideoCombo->GetValue(), "768");
  EXPECT_EQ(Entries(bar->m_pAudioCombo),
            (std::vector<std::string>{"96", "112", "128", "160", "192", "Custom (...)"}));
  EXPECT_EQ(bar->m_pAudioCombo->GetValue(), "128");
  EXPECT_FALSE(bar->m_pVideoCombo->IsEnabled());
  EXPECT_FALSE(bar->m_pAudioCombo->IsEnabled());
  EXPECT_FALSE(bar->m_pNameText->IsEnabled());
  EXPECT_TRUE(bar->m_pProfileCombo->IsEnabled());
  EXPECT_FALSE(bar->m_bAdvanced);
  EXPECT_FALSE(bar->m_pAdvPropCtrl->IsShown());
  // Each label is as large as its text needs, so none is wrapped under its chooser.
  for (wxFlyWord* label : {bar->m_pLabelProfile, bar->m_pLabelVideo, bar->m_pLabelName}) {
    EXPECT_EQ(label->GetSize(), label->GetBestSize()) << label->GetLabel();
  }
  EXPECT_EQ(bar->m_pLabelVideo->GetLabel(), "Video quality:");
  EXPECT_EQ(bar->m_pBtnGeneral->m_label, "General");
  EXPECT_EQ(bar->m_pBtnAdvance->m_label, "Advanced");
}

TEST_F(SideBarTest, StoredProfileIsFoundByItsExactNameFirst) {
  WriteProfiles({{"a.pf", "iPod MP4"}, {"b.pf", "MP4"}, {"c.pf", "PSP"}});
  settings::SetLastProfile("MP4");
  Build();
  EXPECT_EQ(bar->m_nCurSel, 1);
  EXPECT_EQ(frame->current->GetProfileName(true), "MP4");

  // A stored name that no profile contains gives the first entry.
  settings::SetLastProfile("DVD");
  bar->InitProfile();
  EXPECT_EQ(bar->m_nCurSel, 0);
  EXPECT_EQ(settings::LastProfile(), "iPod MP4");
  EXPECT_EQ(bar->FindProfile("psp", true), 2);
  EXPECT_EQ(bar->FindProfile("psp", false), -1);
}

TEST_F(SideBarTest, PreferencesFileFiltersTheProfileFolderCaseSensitively) {
  WriteProfiles({{"a.pf", "Alpha"}, {"b.pf", "Beta"}, {"c.pf", "Gamma"}});
  ASSERT_TRUE(mctest::WriteFile(resources + "/preferences.ini", "a.pf\nB.pf\n"));
  Build();
  EXPECT_EQ(Entries(bar->m_pProfileCombo),
            (std::vector<std::string>{"Alpha  (*.mp4)", "Custom..."}));
  EXPECT_EQ(bar->m_arrUserProfiles.GetCount(), 2u);

  // Nothing offered: only the custom entry, nothing handed on or stored.
  ASSERT_TRUE(mctest::WriteFile(resources + "/preferences.ini", "x.pf\n"));
  settings::SetLastProfile("kept");
  frame->current = nullptr;
  bar->InitProfile();
  EXPECT_EQ(Entries(bar->m_pProfileCombo), (std::vector<std::string>{"Custom..."}));
  EXPECT_EQ(frame->current, nullptr);
  EXPECT_EQ(settings::LastProfile(), "kept");
}

TEST_F(SideBarTest, ChoosingAProfileReplacesTheSelectedRowsProfiles) {
  Build();
  CProfile* ipod = frame->current;
  CProfile* keptRow = frame->AddRow(ipod, false);
  frame->AddRow(ipod, true);

  const int psp = IndexOf(bar->m_pProfileCombo, "PSP Video  (*.mp4)");
  ASSERT_GE(psp, 0);
  Choose(bar->m_pProfileCombo, psp);
  EXPECT_EQ(bar->m_nCurSel, psp);
  EXPECT_EQ(frame->current->GetProfileName(true), "PSP Video");
  EXPECT_EQ(frame->rows[0].profile.get(), keptRow);  // not selected: unchanged
  EXPECT_EQ(frame->rows[1].profile->GetProfileName(true), "PSP Video");
  EXPECT_EQ(settings::LastProfile(), "PSP Video");
  // The general view now edits the selected row's copy, not the side bar's profile.
  ASSERT_EQ(bar->m_lstCurProfiles.size(), 1u);
  EXPECT_EQ(bar->m_lstCurProfiles.front(), frame->rows[1].profile.get());
  EXPECT_TRUE(bar->m_pVideoCombo->IsEnabled());
  EXPECT_TRUE(bar->m_pNameText->IsEnabled());

  // The custom entry runs the profile filter on its profiles page; unchanged, the
  // previous entry is selected again and nothing else happens.
  int pages = 0;
  CPropfileSet::SetPreferencesHook([&](wxWindow* parent, int page) {
    EXPECT_EQ(parent, bar);
    EXPECT_EQ(page, 2);
    ++pages;
    return false;
  });
  Choose(bar->m_pProfileCombo, static_cast<int>(bar->m_pProfileCombo->GetCount()) - 1);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(bar->m_pProfileCombo->GetSelection(), psp);
  EXPECT_EQ(frame->current->GetProfileName(true), "PSP Video");

  // A changed filter reloads the profiles and chooses the stored one again.
  CPropfileSet::SetPreferencesHook([&](wxWindow*, int) {
    mctest::WriteFile(resources + "/preferences.ini", "mp3_audio.pf\npsp_video.pf\n");
    return true;
  });
  CProfile* before = frame->current;
  Choose(bar->m_pProfileCombo, static_cast<int>(bar->m_pProfileCombo->GetCount()) - 1);
  EXPECT_EQ(Entries(bar->m_pProfileCombo),
            (std::vector<std::string>{"MP3 Audio  (*.mp3)", "PSP Video  (*.mp4)", "Custom..."}));
  EXPECT_EQ(bar->m_pProfileCombo->GetSelection(), 1);
  EXPECT_EQ(frame->current->GetProfileName(true), "PSP Video");
  // Earlier profiles stay alive: the media list may still point to them.
  EXPECT_NE(frame->current, before);
  EXPECT_EQ(before->GetProfileName(true), "PSP Video");
}

TEST_F(SideBarTest, TwoSelectedRowsShowTheFirstRowsValuesAndAChoiceSetsBoth) {
  Build();
  CProfile* first = frame->AddRow(frame->current, true);
  CProfile* second = frame->AddRow(frame->current, true);
  ASSERT_TRUE(first->SetVal("b", "999"));  // not among the allowed values
  ASSERT_TRUE(second->SetVal("b", "512"));
  first->m_strName = "clip-one";
  ProfileList selected = frame->Selected();
  bar->RefreshProfileList(&selected);

  EXPECT_EQ(Entries(bar->m_pVideoCombo),
            (std::vector<std::string>{"999", "256", "384", "512", "768", "1024", "1500",
                                      "Custom (...)"}));
  EXPECT_EQ(bar->m_pVideoCombo->GetSelection(), 0);
  EXPECT_EQ(bar->m_nVideoSel, 0);
  EXPECT_EQ(bar->m_pAudioCombo->GetValue(), "128");
  EXPECT_EQ(bar->m_pNameText->GetValue(), "clip-one");
  EXPECT_TRUE(bar->m_pVideoCombo->IsEnabled());
  EXPECT_FALSE(bar->m_pNameText->IsEnabled());  // one name cannot serve two rows
  EXPECT_EQ(bar->m_pAdvPropCtrl->GetProfiles().size(), 2u);

  Choose(bar->m_pVideoCombo, IndexOf(bar->m_pVideoCombo, "1024"));
  EXPECT_EQ(first->GetVal("b"), "1024");
  EXPECT_EQ(second->GetVal("b"), "1024");
  EXPECT_EQ(frame->current->GetVal("b"), "768");  // the current profile is not edited
  EXPECT_EQ(bar->m_nVideoSel, IndexOf(bar->m_pVideoCombo, "1024"));
}

TEST_F(SideBarTest, CustomQualityAsksForAValue) {
  Build();
  CProfile* row = frame->AddRow(frame->current, true);
  ProfileList selected = frame->Selected();
  bar->RefreshProfileList(&selected);
  wxComboBox* audio = bar->m_pAudioCombo;
  const int custom = static_cast<int>(audio->GetCount()) - 1;

  // A new value goes to the top and is chosen.
  AnswerInputDialog("100");
  Choose(audio, custom);
  EXPECT_EQ(row->GetVal("ab"), "100");
  EXPECT_EQ(Entries(audio).front(), "100");
  EXPECT_EQ(audio->GetSelection(), 0);
  EXPECT_EQ(bar->m_nAudioSel, 0);

  // Cancelled: the previous entry again, the profile unchanged.
  AnswerInputDialog(nullptr);
  Choose(audio, static_cast<int>(audio->GetCount()) - 1);
  EXPECT_EQ(audio->GetSelection(), 0);
  EXPECT_EQ(row->GetVal("ab"), "100");

  // A value that is already an entry is set; the selection stays on the custom entry.
  AnswerInputDialog("160");
  const int last = static_cast<int>(audio->GetCount()) - 1;
  Choose(audio, last);
  EXPECT_EQ(row->GetVal("ab"), "160");
  EXPECT_EQ(audio->GetSelection(), last);
  EXPECT_EQ(bar->m_nAudioSel, last);
}

TEST_F(SideBarTest, WithoutSelectionTheCurrentProfileIsEditedAfterAViewSwitch) {
  Build();
  CProfile* current = frame->current;
  EXPECT_FALSE(bar->m_pVideoCombo->IsEnabled());

  wxCommandEvent advanced(wxEVT_BUTTON, ids::IDC_TAB_ADVANCED);
  bar->GetEventHandler()->ProcessEvent(advanced);
  EXPECT_TRUE(bar->m_bAdvanced);
  EXPECT_TRUE(bar->m_pAdvPropCtrl->IsShown());
  EXPECT_FALSE(bar->m_pVideoCombo->IsShown());
  wxCommandEvent general(wxEVT_BUTTON, ids::IDC_TAB_GENERAL);
  bar->GetEventHandler()->ProcessEvent(general);
  EXPECT_FALSE(bar->m_bAdvanced);
  EXPECT_FALSE(bar->m_pAdvPropCtrl->IsShown());
  EXPECT_TRUE(bar->m_pVideoCombo->IsShown());

  EXPECT_TRUE(bar->m_pVideoCombo->IsEnabled());
  EXPECT_TRUE(bar->m_pNameText->IsEnabled());
  Choose(bar->m_pVideoCombo, IndexOf(bar->m_pVideoCombo, "1500"));
  EXPECT_EQ(current->GetVal("b"), "1500");
  bar->m_pNameText->SetValue("holiday");
  EXPECT_EQ(current->m_strName, "holiday");
  EXPECT_EQ(frame->current, current);
}

TEST_F(SideBarTest, DeselectingShowsTheMediaListsCurrentProfileAgain) {
  Build();
  CProfile* current = frame->current;  // iPod Video
  const int psp = IndexOf(bar->m_pProfileCombo, "PSP Video  (*.mp4)");
  CProfile* pspProfile = bar->m_arrProfiles[psp];
  frame->AddRow(pspProfile, true);
  ProfileList selected = frame->Selected();
  bar->RefreshProfileList(&selected);
  EXPECT_EQ(bar->m_pProfileCombo->GetSelection(), psp);  // shows the row's profile
  EXPECT_EQ(frame->current, current);                    // the choice is unchanged

  ProfileList none;
  bar->RefreshProfileList(&none);
  EXPECT_EQ(bar->m_pProfileCombo->GetSelection(), bar->m_nCurSel);
  EXPECT_EQ(bar->m_pCurProfile, current);
  EXPECT_EQ(bar->m_lstCurProfiles, ProfileList{current});
  EXPECT_EQ(bar->m_pVideoCombo->GetValue(), current->GetVal("b"));
}

TEST_F(SideBarTest, EncodingLockDisablesTheGeneralViewAndSurvivesRefreshes) {
  Build();
  frame->AddRow(frame->current, true);
  frame->AddRow(frame->current, true);
  PostEncodingState(bar, 1);
  for (wxWindow* control : bar->m_generalCtrls) {
    if (control) {
      EXPECT_FALSE(control->IsEnabled()) << control->GetLabel();
    }
  }
  EXPECT_TRUE(bar->m_pAdvPropCtrl->IsLocked());

  // A selection change while the queue is busy keeps the choosers locked.
  ProfileList selected = frame->Selected();
  bar->RefreshProfileList(&selected);
  ProfileList one{selected.front()};
  bar->RefreshProfileList(&one);
  EXPECT_FALSE(bar->m_pVideoCombo->IsEnabled());
  EXPECT_FALSE(bar->m_pAudioCombo->IsEnabled());
  EXPECT_FALSE(bar->m_pNameText->IsEnabled());
  EXPECT_FALSE(bar->m_pProfileCombo->IsEnabled());

  // The tabs still work, by a real click.
  EXPECT_TRUE(bar->m_pBtnAdvance->IsEnabled());
  EXPECT_TRUE(bar->m_pBtnAdvance->IsButtonEnabled());
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent mouse(type);
    mouse.SetEventObject(bar->m_pBtnAdvance);
    mouse.m_x = 10;
    mouse.m_y = 10;
    mouse.SetLeftDown(type == wxEVT_LEFT_DOWN);
    bar->m_pBtnAdvance->GetEventHandler()->ProcessEvent(mouse);
  }
  EXPECT_TRUE(mctest::RunLoopUntil([this] { return bar->m_bAdvanced; }));
  EXPECT_FALSE(bar->m_pVideoCombo->IsEnabled());  // the switch refreshed, still locked

  PostEncodingState(bar, 0);
  for (wxWindow* control : bar->m_generalCtrls) {
    if (control) {
      EXPECT_TRUE(control->IsEnabled()) << control->GetLabel();
    }
  }
  EXPECT_FALSE(bar->m_pAdvPropCtrl->IsLocked());
}

TEST_F(SideBarTest, LanguageChangeRelabelsTheEntriesAndKeepsTheChoice) {
  Build();
  g_language.SetLanguage("French");
  bar->RefreshLanguage();
  EXPECT_EQ(SelectedText(), "Vidéo iPod  (*.mp4)");
  EXPECT_EQ(bar->m_pProfileCombo->GetCount(), 18u);
  EXPECT_EQ(Entries(bar->m_pProfileCombo).back(), "Custom...");
  EXPECT_EQ(bar->m_pLabelProfile->GetLabel(), "Profil :");
  EXPECT_EQ(bar->m_pBtnAdvance->m_label, wxString::FromUTF8("Avancé"));
  EXPECT_EQ(bar->m_arrProfiles.size(), 17u);
  g_language.SetLanguage("English");
}

TEST_F(SideBarTest, BackgroundIsFramedAndSmallImagesDoNotHang) {
  Build();
  const wxSize size = bar->GetClientSize();
  // The frame begins at the tabs' bottom line; above it, beside the tabs, the window's face.
  const int top = bar->m_pBtnGeneral->GetSize().y - 1;
  struct Case {
    int side;
    bool inside;  // the image has an inner part to fill the middle with
  };
  for (const Case& c : {Case{40, true}, Case{11, true}, Case{10, false}, Case{8, false},
                        Case{1, false}}) {
    ASSERT_TRUE(WriteFrameImage(skin.file("bg.bmp"), c.side, c.side, std::min(5, c.side)));
    g_skinMgr.LoadSkin(skin.path());
    wxBitmap target(size.x, size.y, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    bar->DrawBackGround(dc);  // must return
    dc.SelectObject(wxNullBitmap);
    const wxImage shot = target.ConvertToImage();
    EXPECT_EQ(shot.GetRed(0, top), 255) << c.side;
    EXPECT_EQ(shot.GetGreen(0, top), 0) << c.side;
    EXPECT_EQ(wxColour(shot.GetRed(size.x / 2, 0), shot.GetGreen(size.x / 2, 0), shot.GetBlue(size.x / 2, 0)),
              bar->GetParent()->GetBackgroundColour()) << c.side;
    if (c.side >= 10) {
      EXPECT_EQ(shot.GetBlue(size.x - 1, size.y - 1), 0) << c.side;  // yellow corner
      EXPECT_EQ(shot.GetGreen(size.x - 1, top), 255) << c.side;      // green corner
    }
    if (c.inside) {  // an image of 10 px or less has no edge piece between its corners
      EXPECT_EQ(shot.GetRed(size.x / 2, top), 128) << c.side;  // top edge
      EXPECT_EQ(shot.GetRed(0, size.y / 2), 128) << c.side;  // left edge
    }
    if (c.inside) {
      EXPECT_EQ(shot.GetRed(size.x / 2, size.y / 2), 255) << c.side;
      EXPECT_EQ(shot.GetBlue(size.x / 2, size.y / 2), 255) << c.side;
    }
  }

  // "BgMode" other than 0 paints nothing.
  ASSERT_TRUE(mctest::WriteFile(skin.file("skin_imac.ini"),
                                "[Main]\nName=Test\n[SideBar]\nBackground=bg.bmp\nBgMode=1\n"));
  g_skinMgr.LoadSkin(skin.path());
  wxBitmap target(size.x, size.y, 24);
  wxMemoryDC dc(target);
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  bar->DrawBackGround(dc);
  dc.SelectObject(wxNullBitmap);
  EXPECT_EQ(target.ConvertToImage().GetRed(0, 0), 0);
}

// The unit's two list helpers: positions outside the list give the empty text, a
// missing text -1, and the first of equal texts wins.
TEST(SideBarListHelpers, NthTextAndIndexOfText) {
  const wxStringLst list = {"low", "medium", "high", "medium"};
  const struct {
    int n;
    const char* text;
  } nth[] = {{0, "low"}, {2, "high"}, {3, "medium"}, {4, ""}, {-1, ""}};
  for (const auto& c : nth) EXPECT_EQ(GetIndexOf(list, c.n), c.text) << c.n;
  EXPECT_EQ(IndexOf(list, "medium"), 1);
  EXPECT_EQ(IndexOf(list, "high"), 2);
  EXPECT_EQ(IndexOf(list, "Medium"), -1);
  EXPECT_EQ(IndexOf(wxStringLst(), "low"), -1);
  EXPECT_EQ(GetIndexOf(wxStringLst(), 0), "");
}

}  // namespace
