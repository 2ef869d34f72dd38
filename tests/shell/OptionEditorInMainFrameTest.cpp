// The advanced option editor inside the real main window over two selected rows of
// the real media list: opening an editor changes nothing; typed and picked values,
// and a value of its own, reach both rows' profiles; trim events per keystroke mark
// the rows; the encoding lock; a language change.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "conversion/AdvPropCtrl.h"
#include "conversion/CommentCtrl.h"
#include "conversion/DRMListCtrl.h"
#include "conversion/MediaItemData.h"
#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListWnd.h"
#include "conversion/PropfileSet.h"
#include "foundation/Events.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "shell/MainFrame.h"
#include "support/InputDialogAnswer.h"
#include "support/TestSupport.h"
#include "ShellTestBundle.h"

namespace {

class OptionEditorInMainFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(mctest::EnterShellBundle(dir.path()).empty());
    ASSERT_TRUE(mctest::MakeClip(dir.file("first.mp2"), 60, "-c:a mp2", false, true));
    ASSERT_EQ(mctest::Run("cp " + dir.file("first.mp2") + " " + dir.file("second.mp2")), 0);
    frame = new CMainFrame("Morrowclip");
    frame->Show();
    list = frame->m_pMediaListWnd;
    bar = frame->m_pPropfileSet;
    pane = bar->m_pAdvPropCtrl;
    options = pane->m_pListCtrl;

    CMediaListWnd::SetAddDialogHook([this](wxWindow*, const wxString&, wxArrayString& paths) {
      for (const char* name : {"first.mp2", "second.mp2"}) paths.Add(dir.file(name));
      return wxID_OK;
    });
    wxCommandEvent add(wxEVT_BUTTON, ids::IDC_ADD);
    list->GetEventHandler()->ProcessEvent(add);
    CMediaListWnd::SetAddDialogHook(nullptr);
    ASSERT_EQ(list->GetItemCount(), 2);
    rows = list->GetRows();
    // Trimmed differently, as the trim dialog would leave them.
    Profile(0)->SetVal("ss", "00:00:05");
    Profile(1)->SetVal("ss", "00:00:20");

    list->Bind(wxEVT_TRIM_STATE_CHANGED, [this](wxCommandEvent& event) {
      ++trimEvents;
      event.Skip();  // the media list's own handler marks the rows
    });
    list->GetListCtrl()->SelectItem(rows[0]);
    list->GetListCtrl()->SelectItem(rows[1], wxTreeItemId(), false);
    wxCommandEvent advanced(wxEVT_BUTTON, ids::IDC_TAB_ADVANCED);
    bar->GetEventHandler()->ProcessEvent(advanced);
    Pump();
  }
  void TearDown() override {
    g_language.SetLanguage("English");
    if (frame) frame->Destroy();
    mctest::RunLoopUntil([] { return false; }, 50);
  }

  CProfile* Profile(int row) { return list->GetMediaItemData(rows.at(row))->m_pProfile; }
  std::string Values(const char* option) {
    return (Profile(0)->GetVal(option) + " " + Profile(1)->GetVal(option)).utf8_string();
  }
  int Marker(int row) {
    return static_cast<mctl::wxTreeListItem*>(rows.at(row).GetID())->GetMarker();
  }
  // Handles what was queued (the trim events among it).
  void Pump() { mctest::RunLoopUntil([] { return false; }, 30); }

  wxTreeItemId Row(const char* option) {
    for (wxTreeItemId row = options->GetRootItem(); row.IsOk(); row = options->GetNext(row)) {
      wxDRMItemData* data = options->GetRowData(row);
      if (data && data->m_strOption == option) return row;
    }
    ADD_FAILURE() << "no row for " << option;
    return wxTreeItemId();
  }
  void Select(const char* option) {
    options->SelectItem(Row(option));
    Pump();
  }
  // Keystrokes into the open text field: the first replaces its text.
  void Type(const char* text) {
    wxTextCtrl* field = options->m_pEditText;
    ASSERT_TRUE(field->IsShown());
    field->SelectAll();
    for (const char* c = text; *c; ++c) field->WriteText(wxString(*c));
    Pump();
  }
  // A pick in the open choice list, as the toolkit reports it.
  void Pick(const wxString& entry) {
    wxComboBox* combo = options->m_pEditCombo;
    ASSERT_TRUE(combo->IsShown());
    const int index = combo->FindString(entry, true);
    ASSERT_GE(index, 0) << entry;
    combo->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetInt(index);
    event.SetString(entry);
    event.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(event);
    Pump();
  }
  wxString Shown(const char* option) { return options->GetItemText(Row(option), 1); }

  mctest::TempDir dir;
  CMainFrame* frame = nullptr;
  CMediaListWnd* list = nullptr;
  CPropfileSet* bar = nullptr;
  CAdvPropCtrl* pane = nullptr;
  CDRMListCtrl* options = nullptr;
  std::vector<wxTreeItemId> rows;
  int trimEvents = 0;
};

TEST_F(OptionEditorInMainFrame, EditsReachBothRowsAndOpeningChangesNothing) {
  ASSERT_EQ(pane->GetProfiles(), (ProfileList{Profile(0), Profile(1)}));
  for (wxTreeItemId id : {options->m_idGeneral, options->m_idVideo, options->m_idAudio,
                          options->m_idMetadata}) {
    EXPECT_TRUE(id.IsOk());
  }

  // Opening the text field of "ss" shows the first row's value and applies nothing.
  Select("ss");
  EXPECT_TRUE(options->m_pEditText->IsShown());
  EXPECT_EQ(options->m_pEditText->GetValue(), "00:00:05");
  EXPECT_EQ(Values("ss"), "00:00:05 00:00:20");
  EXPECT_EQ(trimEvents, 0);
  EXPECT_EQ(pane->m_pCommentCtrl->GetTitle(), "Start time");
  EXPECT_EQ(pane->m_pCommentCtrl->GetText(), g_language.GetString(501));
  // Nor does opening the choice list of "b".
  Select("b");
  EXPECT_FALSE(options->m_pEditText->IsShown());
  EXPECT_TRUE(options->m_pEditCombo->IsShown());
  EXPECT_EQ(options->m_pEditCombo->GetStringSelection(), "768");
  EXPECT_EQ(Values("b"), "768 768");
  EXPECT_EQ(Values("ss"), "00:00:05 00:00:20");

  // Typing sets both rows at every keystroke and reports each one; both get marked.
  Select("ss");
  Type("00:00:10");
  EXPECT_EQ(Values("ss"), "00:00:10 00:00:10");
  EXPECT_EQ(Shown("ss"), "00:00:10");
  EXPECT_EQ(trimEvents, 8);
  EXPECT_EQ(Marker(0), 4);
  EXPECT_EQ(Marker(1), 4);

  // A picked entry.
  Select("b");
  Pick("1024");
  EXPECT_EQ(Values("b"), "1024 1024");
  EXPECT_EQ(Shown("b"), "1024");
  EXPECT_EQ(trimEvents, 8);

  // A value of its own through the custom entry, answered inside the dialog's loop.
  Select("s");
  mctest::AnswerInputDialog("400x300");
  Pick("Custom (...)");
  EXPECT_EQ(Values("s"), "400x300 400x300");
  EXPECT_EQ(Shown("s"), "400x300");
  EXPECT_TRUE(options->m_pEditCombo->IsShown());
  EXPECT_EQ(options->m_pEditCombo->GetStringSelection(), "Custom (400x300)");
  EXPECT_EQ(options->GetRowData(Row("s"))->m_strDisplay, "Custom (400x300)");
  // Cancelled or left empty: nothing changes and the list stays hidden.
  for (const char* answer : {static_cast<const char*>(nullptr), ""}) {
    Select("b");
    Select("s");
    mctest::AnswerInputDialog(answer);
    Pick("Custom (400x300)");
    EXPECT_EQ(Values("s"), "400x300 400x300");
    EXPECT_EQ(Shown("s"), "400x300");
    EXPECT_FALSE(options->m_pEditCombo->IsShown());
  }
  // What the rows' next command lines carry.
  for (int i : {0, 1}) {
    const wxString line = Profile(i)->GetOptionString();
    EXPECT_NE(line.Find("-b \"1024\""), wxNOT_FOUND) << line;
    EXPECT_NE(line.Find("-s \"400x300\""), wxNOT_FOUND) << line;
    EXPECT_EQ(Profile(i)->GetStartTime(), 10000000);
  }

  // "t": every keystroke reports, but the one that completes "Full".
  Select("t");
  Type("Full");
  EXPECT_EQ(Values("t"), "Full Full");
  EXPECT_EQ(trimEvents, 8 + 3);
}

TEST_F(OptionEditorInMainFrame, LockedRowsShowCommentsOnlyAndALanguageChangeRelabels) {
  wxCommandEvent busy(wxEVT_ENCODING_STATE_CHANGED, 0);
  busy.SetInt(1);
  bar->GetEventHandler()->AddPendingEvent(busy);
  ASSERT_TRUE(mctest::RunLoopUntil([this] { return pane->IsLocked(); }));
  for (const char* option : {"ab", "ss"}) {
    Select(option);
    EXPECT_EQ(pane->m_pCommentCtrl->GetTitle(), options->GetItemText(Row(option), 0)) << option;
    EXPECT_FALSE(pane->m_pCommentCtrl->GetText().empty()) << option;
    EXPECT_FALSE(options->m_pEditText->IsShown()) << option;
    EXPECT_FALSE(options->m_pEditCombo->IsShown()) << option;
  }
  EXPECT_EQ(pane->m_pCommentCtrl->GetTitle(), "Start time");

  ASSERT_TRUE(g_language.SetLanguage("French"));
  frame->RefreshLanguage();
  EXPECT_EQ(options->GetItemText(options->m_idGeneral).utf8_string(), "Général");
  EXPECT_EQ(options->GetItemText(Row("ss"), 0).utf8_string(), "Début");
  EXPECT_EQ(options->GetItemText(Row("b"), 0).utf8_string(), "Débit vidéo");
  EXPECT_TRUE(pane->m_pCommentCtrl->GetTitle().empty());
  EXPECT_TRUE(pane->m_pCommentCtrl->GetText().empty());
  EXPECT_EQ(Values("ss"), "00:00:05 00:00:20");
}

}  // namespace
