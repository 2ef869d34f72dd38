/*
 * Builds the profile side bar and drives it. CreateChildren makes the tabs, the choosers, the name
 * field, their labels and the option pane, then InitProfile loads the filtered profile files into
 * the chooser. Each chooser entry carries a pointer to a profile in m_ownedProfiles, and the
 * custom entry is always last. A profile choice goes to the pane and the host, and the host's
 * selected-row profiles come back as m_lstCurProfiles. The quality choosers and the name field
 * write into m_lstCurProfiles. m_nCurSel remembers the last non-custom choice, so the chooser can
 * return to it after the custom entry has been picked.
 */
#include "conversion/PropfileSet.h"

#include <algorithm>
#include <iterator>

#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/textctrl.h>

#include "conversion/AdvPropCtrl.h"
#include "conversion/ProfileFilterRules.h"
#include "conversion/ProfileFromFile.h"
#include "conversion/PropertyDlg.h"
#include "conversion/PropfileSetHost.h"
#include "conversion/PropfileSetRules.h"
#include "foundation/AButton.h"
#include "foundation/AppPref.h"
#include "foundation/Events.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/InputDialog.h"
#include "foundation/Settings.h"
#include "foundation/SkinMgr.h"
#include "foundation/SkinTiling.h"
#include "foundation/StaticLink.h"

namespace {

// Text numbers of the side bar.
constexpr uint32_t kTextLabelProfile = 703;
constexpr uint32_t kTextLabelVideo = 704;
constexpr uint32_t kTextLabelAudio = 705;
constexpr uint32_t kTextLabelName = 706;
constexpr uint32_t kTextVideo = 708;
constexpr uint32_t kTextAudio = 709;
constexpr uint32_t kTextTabGeneral = 711;
// The custom-value dialog's label and description: what is asked, and in which unit.
constexpr uint32_t kTextVideoRateLabel = 762;
constexpr uint32_t kTextAudioRateLabel = 763;
constexpr uint32_t kTextVideoRateAsk = 764;
constexpr uint32_t kTextAudioRateAsk = 765;
constexpr uint32_t kTextTabAdvanced = 760;

// The profile chosen when "last_profile" is empty.
const char* const kDefaultProfile = "iPod";
// The preferences dialog's profiles page, opened by the custom entry.
constexpr int kProfilesPage = 2;

// The size each tab is created with; PlaceChildren puts the advanced tab kTabWidth pixels from the
// right edge.
constexpr int kTabWidth = 112;
constexpr int kTabHeight = 30;

// A function-local static, so the hook exists from its first use, whatever order static objects
// are initialised in. It stays empty until SetPreferencesHook stores one.
CPropfileSet::PreferencesHook& PreferencesHookSlot() {
  static CPropfileSet::PreferencesHook hook;
  return hook;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CPropfileSet, CSkinPanel)
  EVT_SIZE(CPropfileSet::OnSize)
  EVT_ERASE_BACKGROUND(CPropfileSet::OnErase)
  EVT_MOVE(CPropfileSet::OnMove)
  EVT_COMBOBOX(ids::IDC_AUDIO_QUALITY, CPropfileSet::OnAudioQualityChange)
  EVT_COMBOBOX(ids::IDC_VIDEO_QUALITY, CPropfileSet::OnVideoQualityChange)
  EVT_BUTTON(ids::IDC_TAB_GENERAL, CPropfileSet::OnGeneral)
  EVT_BUTTON(ids::IDC_TAB_ADVANCED, CPropfileSet::OnAdvance)
  EVT_COMBOBOX(ids::IDC_PROFILE_COMBO, CPropfileSet::OnCbnSelchangeProfile)
  EVT_TEXT(ids::IDC_OUTPUT_NAME, CPropfileSet::OnChangePath)
  EVT_COMMAND(wxID_ANY, wxEVT_ENCODING_STATE_CHANGED, CPropfileSet::OnEncodingStateChanged)
wxEND_EVENT_TABLE()

void CPropfileSet::SetPreferencesHook(PreferencesHook hook) { PreferencesHookSlot() = std::move(hook); }

// The children are laid out first and registered with the skin manager only after that.
CPropfileSet::CPropfileSet(wxWindow* parent) : CSkinPanel(parent, ids::IDC_SIDEBAR) {
  CreateChildren();
  PlaceChildren();
  g_skinMgr.AddItem(this);
}

CPropfileSet::~CPropfileSet() {
  // The children (the option pane among them) go before the profiles they point to.
  DestroyChildren();
}

// Null when the parent does not implement CPropfileSetHost; every caller checks for null before
// using it.
CPropfileSetHost* CPropfileSet::Host() const {
  return dynamic_cast<CPropfileSetHost*>(GetParent());
}

// The slot arrays are cleared first, so the loops that enable, disable, show or hide controls can
// skip empty slots.
void CPropfileSet::CreateChildren() {
  for (wxWindow*& slot : m_generalCtrls) slot = nullptr;
  for (wxWindow*& slot : m_advanceCtrls) slot = nullptr;

  m_pBtnGeneral = new AButton(this, ids::IDC_TAB_GENERAL, wxPoint(0, 0),
                              wxSize(kTabWidth, kTabHeight), false);
  m_pBtnAdvance = new AButton(this, ids::IDC_TAB_ADVANCED, wxPoint(0, 0),
                              wxSize(kTabWidth, kTabHeight), false);

  m_pProfileCombo = new wxComboBox(this, ids::IDC_PROFILE_COMBO, wxEmptyString, wxPoint(0, 0),
                                   wxDefaultSize, 0, nullptr, wxCB_READONLY);
  m_pAudioCombo = new wxComboBox(this, ids::IDC_AUDIO_QUALITY, wxEmptyString, wxPoint(0, 0),
                                 wxDefaultSize, 0, nullptr, wxCB_READONLY);
  m_pVideoCombo = new wxComboBox(this, ids::IDC_VIDEO_QUALITY, wxEmptyString, wxPoint(0, 0),
                                 wxDefaultSize, 0, nullptr, wxCB_READONLY);
  m_pNameText = new wxTextCtrl(this, ids::IDC_OUTPUT_NAME, wxEmptyString, wxDefaultPosition,
                               wxDefaultSize, 0);

  m_pLabelProfile = new wxFlyWord(this, wxID_ANY, wxEmptyString);
  m_pLabelVideo = new wxFlyWord(this, wxID_ANY, wxEmptyString);
  m_pLabelAudio = new wxFlyWord(this, wxID_ANY, wxEmptyString);
  m_pLabelName = new wxFlyWord(this, wxID_ANY, wxEmptyString);
  // Normal weight: the nearest face to a light one is an extra-light face here.
  const wxFont font(11, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
  for (wxFlyWord* label : {m_pLabelProfile, m_pLabelVideo, m_pLabelAudio, m_pLabelName}) {
    label->SetFont(font);
  }
  SetLabels();

  wxWindow* general[] = {m_pProfileCombo, m_pVideoCombo,   m_pAudioCombo,  m_pNameText,
                         m_pLabelProfile, m_pLabelVideo, m_pLabelAudio, m_pLabelName};
  // Eight of the ten slots are filled; the rest stay null and the loops skip them.
  for (size_t i = 0; i < sizeof general / sizeof general[0]; ++i) m_generalCtrls[i] = general[i];

  // The pane is the only advanced-view control. It exists before InitProfile, because
  // ChooseProfile hands the pane the chosen profile.
  m_pAdvPropCtrl = new CAdvPropCtrl(this);
  m_advanceCtrls[0] = m_pAdvPropCtrl;

  // Must come last: it fills the chooser and calls ChooseProfile, which uses the pane and the
  // quality choosers.
  InitProfile();
}

void CPropfileSet::SetLabels() {
  m_pLabelProfile->SetLabel(g_language.GetString(kTextLabelProfile));
  m_pLabelVideo->SetLabel(g_language.GetString(kTextLabelVideo));
  m_pLabelAudio->SetLabel(g_language.GetString(kTextLabelAudio));
  m_pLabelName->SetLabel(g_language.GetString(kTextLabelName));
  m_pBtnAdvance->m_label = g_language.GetString(kTextTabAdvanced);
  m_pBtnGeneral->m_label = g_language.GetString(kTextTabGeneral);
  m_pBtnAdvance->m_alignFlags = AButton::ALIGN_HCENTRE | AButton::ALIGN_VCENTRE;
  m_pBtnGeneral->m_alignFlags = AButton::ALIGN_HCENTRE | AButton::ALIGN_VCENTRE;
  m_pBtnAdvance->Refresh();
  m_pBtnGeneral->Refresh();
}

// Returns null for an index outside the chooser, including -1 (no selection).
CProfile* CPropfileSet::EntryProfile(int index) const {
  if (index < 0 || index >= static_cast<int>(m_pProfileCombo->GetCount())) return nullptr;
  // With no profile loaded the chooser holds only the custom entry and no client data.
  if (!m_pProfileCombo->HasClientUntypedData()) return nullptr;
  return static_cast<CProfile*>(m_pProfileCombo->GetClientData(index));
}

// --- Profiles

int CPropfileSet::InitProfile() {
  // Both the chooser and m_arrProfiles are emptied, but m_ownedProfiles is not, so the profiles
  // loaded before stay alive.
  m_pProfileCombo->Clear();
  // m_arrProfiles lists the chooser's profiles; the earlier ones stay owned.
  m_arrProfiles.clear();
  LoadUserProfile();
  FillProfile();
  const bool any = m_pProfileCombo->GetCount() > 0;
  if (any) {
    // A partial search: first a case-insensitive match of the whole name, then a substring match;
    // index 0 when neither matches.
    wxString name = settings::LastProfile();
    if (name.empty()) name = kDefaultProfile;
    int index = FindProfile(name, true);
    if (index < 0) index = 0;
    m_pProfileCombo->SetSelection(index);
    m_nCurSel = index;
  } else {
    m_nCurSel = -1;
  }
  // Appended after the selection is made, so the custom entry is always the last one. With no
  // profiles it is the only entry, and m_nCurSel stays -1.
  m_pProfileCombo->Append(kCustomProfileEntry);
  // Called only after the append, so the chooser is complete when the host and the pane react to
  // the choice.
  if (any) ChooseProfile(m_nCurSel);
  return 0;
}

int CPropfileSet::LoadUserProfile() {
  // The filter file lives under the application's bundle folder.
  return ReadUserProfiles(UserProfilesPath(g_pref.GetAppBuddleDir()), m_arrUserProfiles);
}

int CPropfileSet::FillProfile() { return LoadProfile(g_pref.GetAppBuddleDir() + "/profile/*.pf"); }

int CPropfileSet::LoadProfile(const wxString& pattern) {
  const wxArrayString paths = ListProfileFiles(pattern.BeforeLast('/'), pattern.AfterLast('/'));
  for (const wxString& path : paths) {
    auto profile = std::make_unique<CProfileFromFile>();
    // A file is loaded before the filter is checked. A profile that is skipped here is freed when
    // its unique_ptr leaves scope.
    if (!profile->SetProfileFile(path)) continue;
    if (!IsUserProfile(path, m_arrUserProfiles)) continue;
    m_pProfileCombo->Append(ProfileEntryText(*profile), profile.get());
    m_arrProfiles.push_back(profile.get());
    // Moved only after its raw pointer has been stored in the chooser and in m_arrProfiles;
    // ownership stays with the side bar for its whole life.
    m_ownedProfiles.push_back(std::move(profile));
  }
  return static_cast<int>(m_arrProfiles.size());
}

void CPropfileSet::RefillProfile() {
  // The custom entry or no selection gives null, so nothing matches later and the first profile is
  // chosen instead.
  CProfile* noted = EntryProfile(m_pProfileCombo->GetSelection());
  ProfileArray profiles;
  for (unsigned i = 0; i < m_pProfileCombo->GetCount(); ++i) {
    if (CProfile* profile = EntryProfile(static_cast<int>(i))) profiles.push_back(profile);
  }
  m_arrProfiles.clear();
  m_pProfileCombo->Clear();
  // Falls back to entry 0, or to no selection when there are no profiles.
  int select = profiles.empty() ? -1 : 0;
  for (CProfile* profile : profiles) {
    if (profile == noted) select = static_cast<int>(m_pProfileCombo->GetCount());
    m_pProfileCombo->Append(ProfileEntryText(*profile), profile);
    m_arrProfiles.push_back(profile);
  }
  if (select >= 0) m_pProfileCombo->SetSelection(select);
  // The custom entry is appended again, so it stays last.
  m_pProfileCombo->Append(kCustomProfileEntry);
}

int CPropfileSet::FindProfile(const wxString& name, bool partial) {
  // A null is kept for the custom entry, so each index in `entries` is the same as its chooser
  // index.
  std::vector<CProfile*> entries;
  for (unsigned i = 0; i < m_pProfileCombo->GetCount(); ++i) {
    entries.push_back(EntryProfile(static_cast<int>(i)));
  }
  return FindProfileEntry(entries, name, partial);
}

void CPropfileSet::ChooseProfile(int index) {
  CProfile* profile = EntryProfile(index);
  if (!profile) return;
  // An index without a profile (the custom entry, -1) returns above without changing anything.
  m_nCurSel = index;
  m_pCurProfile = profile;
  m_pProfileCombo->SetSelection(index);
  m_pAdvPropCtrl->SetProfile(profile);
  // The host must set the profile before GetProfileList, so that the list holds the rows' new
  // copies.
  CPropfileSetHost* host = Host();
  if (host) host->SetProfile(profile);
  // The selected rows' profiles, now including their new copies.
  ProfileList selected;
  if (host) host->GetProfileList(selected);
  RefreshProfileList(&selected);
  // The plain name is stored so that InitProfile's search finds this profile again at the next
  // start.
  settings::SetLastProfile(profile->GetProfileName(true));
}

void CPropfileSet::RefreshProfileList(ProfileList* list) {
  bool multiple = false;
  bool editable = false;
  // Only a non-empty list makes the choosers editable; the fallback edits the current profile
  // alone, with the choosers disabled.
  if (list && !list->empty()) {
    m_pAdvPropCtrl->RefreshProfileList(list);
    multiple = list->size() > 1;
    editable = true;
    m_lstCurProfiles = *list;
  } else {
    // The chooser may still show the last selected row's profile: show the chosen
    // entry again, so that the profile edited now is the media list's current one.
    if (m_nCurSel >= 0 && m_nCurSel < static_cast<int>(m_pProfileCombo->GetCount())) {
      m_pProfileCombo->SetSelection(m_nCurSel);
    }
    m_pCurProfile = EntryProfile(m_pProfileCombo->GetSelection());
    // Without a profile the pane is emptied: it must not keep removed rows' copies.
    m_pAdvPropCtrl->SetProfile(m_pCurProfile);
    m_lstCurProfiles.clear();
    if (m_pCurProfile) m_lstCurProfiles.push_back(m_pCurProfile);
  }
  // With no profile at all the quality choosers and the name field keep their old contents.
  if (m_lstCurProfiles.empty()) return;

  CProfile* first = m_lstCurProfiles.front();
  // With several rows the chooser keeps its entry. With one row it moves to the entry whose plain
  // name matches the row's profile, if there is one.
  if (!multiple) {
    const wxString name = first->GetProfileName(true);
    for (unsigned i = 0; i < m_pProfileCombo->GetCount(); ++i) {
      CProfile* profile = EntryProfile(static_cast<int>(i));
      if (profile && profile->GetProfileName(true) == name) {
        m_pProfileCombo->SetSelection(static_cast<int>(i));
        break;
      }
    }
  }
  m_nVideoSel = FillQualityChooser(m_pVideoCombo, "b", editable);
  m_nAudioSel = FillQualityChooser(m_pAudioCombo, "ab", editable);
  // SetValue raises the text event, whose handler stores the same name back.
  m_pNameText->SetValue(first->m_strName);
  m_pNameText->Enable(editable && !multiple && !m_bEncoding);
  Refresh();
}

// Requires m_lstCurProfiles to be non-empty, because it reads front(). RefreshProfileList calls it
// only after checking for an empty list.
int CPropfileSet::FillQualityChooser(wxComboBox* combo, const wxString& option, bool editable) {
  combo->Clear();
  wxArrayString values;
  CProfile::ListGetArrayVal(m_lstCurProfiles, option, values);
  combo->Enable(!values.empty() && editable && !m_bEncoding);
  const CProfile* first = m_lstCurProfiles.front();
  wxString shown = first->GetVal(option);
  if (shown.empty()) shown = first->GetDefVal(option);
  int index = 0;
  // The chooser shows the first profile's value, or its default, at `index`. QualityEntries puts
  // that value at 0 when it is not among the listed values.
  combo->Append(QualityEntries(values, shown, index));
  combo->SetSelection(index);
  return index;
}

// --- Handlers

void CPropfileSet::OnMove(wxMoveEvent& event) {
  // A move can come before the children exist; the combo check keeps PlaceChildren from running
  // then.
  if (m_pProfileCombo) PlaceChildren();
  event.Skip();
}

void CPropfileSet::OnCbnSelchangeProfile(wxCommandEvent& event) {
  // Any entry whose text does not contain "Custom" is an ordinary choice.
  if (!IsCustomProfileEntry(m_pProfileCombo->GetValue())) {
    ChooseProfile(m_pProfileCombo->GetSelection());
    return;
  }
  // The hook replaces the modal dialog, so the custom road can run without showing a window.
  const PreferencesHook& hook = PreferencesHookSlot();
  bool changed = false;
  if (hook) {
    changed = hook(this, kProfilesPage);
  } else {
    CPropertyDlg dialog(this, kProfilesPage);
    dialog.ShowModal();
    changed = dialog.IsProfileChanged();
  }
  // Reloading rebuilds the chooser and chooses the last profile again.
  if (changed) InitProfile();
  // Moves the chooser off the custom entry back to the last choice. With m_nCurSel at -1 this is
  // wxNOT_FOUND, which clears the selection.
  if (m_nCurSel < static_cast<int>(m_pProfileCombo->GetCount())) {
    m_pProfileCombo->SetSelection(m_nCurSel);
  }
}

void CPropfileSet::OnVideoQualityChange(wxCommandEvent& event) {
  QualityChanged(m_pVideoCombo, "b", kTextVideoRateLabel, kTextVideoRateAsk, m_nVideoSel);
}

void CPropfileSet::OnAudioQualityChange(wxCommandEvent& event) {
  QualityChanged(m_pAudioCombo, "ab", kTextAudioRateLabel, kTextAudioRateAsk, m_nAudioSel);
}

void CPropfileSet::QualityChanged(wxComboBox* combo, const wxString& option, uint32_t label,
                                  uint32_t description, int& lastSel) {
  wxString value = combo->GetValue();
  const int count = static_cast<int>(combo->GetCount());
  // The last entry is always the custom quality entry (QualityEntries appends it last), so
  // choosing it asks the user for a value.
  if (count > 0 && combo->GetSelection() == count - 1) {
    wxInputDialog dialog(this, g_language.GetString(label), wxEmptyString,
                         g_language.GetString(description));
    // On cancel the chooser goes back to the previous selection, and no profile changes.
    if (dialog.ShowModal() != wxID_OK) {
      combo->SetSelection(lastSel);
      return;
    }
    value = dialog.m_strValue;
    // A value that is new goes to the top and is selected. A value already listed leaves the
    // selection as it was.
    if (combo->FindString(value, /*bCase=*/true) == wxNOT_FOUND) {
      combo->Insert(value, 0);
      combo->SetSelection(0);
    }
  }
  // Saved so that a later cancel can return to this selection.
  lastSel = combo->GetSelection();
  // One value goes to every edited profile, so with several selected rows all of them change
  // together.
  CProfile::ListSetVal(m_lstCurProfiles, option, value);
  Refresh();
}

void CPropfileSet::OnChangePath(wxCommandEvent& event) {
  if (!m_lstCurProfiles.empty()) m_lstCurProfiles.front()->m_strName = m_pNameText->GetValue();
}

void CPropfileSet::OnEncodingStateChanged(wxCommandEvent& event) {
  // A non-zero integer means a conversion is running. m_bEncoding is also read when the choosers
  // are refilled, so they stay disabled afterwards.
  m_bEncoding = event.GetInt() != 0;
  for (wxWindow* control : m_generalCtrls) {
    if (control) control->Enable(!m_bEncoding);
  }
  m_pAdvPropCtrl->SetLocked(m_bEncoding);
}

void CPropfileSet::OnGeneral(wxCommandEvent& event) { ShowView(false); }

void CPropfileSet::OnAdvance(wxCommandEvent& event) { ShowView(true); }

void CPropfileSet::ShowView(bool advanced) {
  m_bAdvanced = advanced;
  // A copy, so the choosers become editable even for the current profile alone.
  ProfileList copy = m_lstCurProfiles;
  RefreshProfileList(&copy);
  for (wxWindow* control : m_generalCtrls) {
    if (control) control->Show(!advanced);
  }
  for (wxWindow* control : m_advanceCtrls) {
    if (control) control->Show(advanced);
  }
  // The tab images follow the view: the shown view's tab gets the active image.
  m_pBtnGeneral->Load2Button("general", !advanced);
  m_pBtnAdvance->Load2Button("advance", advanced);
  Refresh();
}

// --- Skinned panel

void CPropfileSet::FitChooserFont(wxComboBox* combo, int width) {
  if (!combo || width <= 0) return;
  // Room for the text beside the chooser's drop-down button and its frame.
  const int room = width - 48;
  wxFont font = GetFont();
  wxClientDC dc(combo);
  // Starts from the panel's font each time, so a wider chooser can get its full size back.
  // Example: width 440 gives room 392; the font shrinks one point at a time until the widest entry
  // is at most 392 pixels or the font is at 8 points.
  for (;;) {
    dc.SetFont(font);
    int widest = 0;
    for (unsigned int i = 0; i < combo->GetCount(); ++i)
      widest = std::max(widest, dc.GetTextExtent(combo->GetString(i)).x);
    if (widest <= room || font.GetPointSize() <= 8) break;
    font.SetPointSize(font.GetPointSize() - 1);
  }
  // The quality choosers in the same size, so that the three choosers stay even.
  for (wxComboBox* field : {combo, m_pVideoCombo, m_pAudioCombo})
    if (field && field->GetFont() != font) field->SetFont(font);
}

void CPropfileSet::PlaceChildren() {
  if (!m_pBtnAdvance) return;
  const wxSize client = GetClientSize();
  const int W = client.x;
  const int H = client.y;
  const int m = m_nMarginX;
  // The fields begin below the tabs. With the default top space of 20 and a tab 30 pixels high, y0
  // is 50.
  const int y0 = m_nTopSpace + m_pBtnGeneral->GetSize().y;
  const int width = std::max(W - 2 * m, 0);

  // Each label at its own size for its font and text (known only once the toolkit
  // has applied the font), so a longer text is never wrapped under its chooser.
  for (wxFlyWord* label : {m_pLabelProfile, m_pLabelVideo, m_pLabelAudio, m_pLabelName}) {
    label->InvalidateBestSize();
    label->SetSize(label->GetBestSize());
  }
  m_pBtnGeneral->Move(0, 0);
  m_pBtnAdvance->Move(W - kTabWidth, 0);
  // The four label-and-field pairs evenly spaced between the first and the last place.
  const int pitch = 65;
  m_pLabelProfile->Move(m, y0);
  m_pProfileCombo->SetSize(m, y0 + 20, width, wxDefaultCoord);
  m_pLabelVideo->Move(m, y0 + pitch);
  m_pVideoCombo->SetSize(m, y0 + pitch + 20, width, wxDefaultCoord);
  m_pLabelAudio->Move(m, y0 + 2 * pitch);
  m_pAudioCombo->SetSize(m, y0 + 2 * pitch + 20, width, wxDefaultCoord);
  m_pLabelName->Move(m, y0 + 3 * pitch);
  m_pNameText->SetSize(m, y0 + 3 * pitch + 20, width, wxDefaultCoord);

  FitChooserFont(m_pProfileCombo, width);

  const int h = m_pBtnAdvance->GetSize().y;
  // The pane covers the area below the tabs with a 1-pixel inset at the sides. Only its visibility
  // follows m_bAdvanced.
  m_pAdvPropCtrl->SetSize(1, h + 2, std::max(W - 2, 0), std::max(H - h - 1, 0));
  m_pAdvPropCtrl->Show(m_bAdvanced);
  Refresh();
}

bool CPropfileSet::LoadSkin(const wxString& folder) {
  const bool result = CSkinPanel::LoadSkin(folder);
  m_pBtnGeneral->Load2Button("general", true);
  m_pBtnAdvance->Load2Button("advance", false);
  return result;
}

void CPropfileSet::RefreshLanguage() {
  RefillProfile();
  m_pAdvPropCtrl->RefreshLanguage();
  SetLabels();
  Refresh();
}

void CPropfileSet::DrawBackGround(wxDC& dc) {
  // Without a background the panel draws nothing, so the plan below never runs.
  if (!ShouldDrawBackground()) return;
  const wxSize client = GetClientSize();
  // The frame begins at the tabs' bottom line: the strip between the two tabs shows the
  // window's face and that line, so it never reads as a third tab.
  const int strip = m_pBtnGeneral ? std::max(m_pBtnGeneral->GetSize().y - 1, 0) : 0;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : GetBackgroundColour()));
  dc.DrawRectangle(0, 0, client.x, strip);
  // The nine-slice plan is made for the height under the strip, then each piece is moved down by
  // the strip. With 30-pixel tabs the frame starts at y 29.
  SkinBlitList blits = NineSlicePlan(client.x, client.y - strip, m_pBitmap->GetWidth(),
                                     m_pBitmap->GetHeight(), m_nCorner);
  for (auto& blit : blits) blit.dst.y += strip;
  DrawSkinBlits(dc, *m_pBitmap, blits, /*useMask=*/false);
}

// Walks the list from the start, so the cost grows with n.
wxString GetIndexOf(const wxStringLst& list, int n) {
  if (n < 0 || static_cast<size_t>(n) >= list.size()) return wxString();
  auto it = list.begin();
  std::advance(it, n);
  return *it;
}

// Compares the whole text, case-sensitively, and returns the first match.
int IndexOf(const wxStringLst& list, const wxString& text) {
  int index = 0;
  for (const wxString& entry : list) {
    if (entry == text) return index;
    ++index;
  }
  return -1;
}
