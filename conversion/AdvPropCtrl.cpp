#include "conversion/AdvPropCtrl.h"

#include "foundation/Ids.h"

CAdvPropCtrl::CAdvPropCtrl(wxWindow* parent)
    : wxPanel(parent, ids::IDC_ADV_PROP, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxNO_BORDER, "panel") {
  CreateChildren();
  PlaceChildren();
}

void CAdvPropCtrl::SetProfile(CProfile* profile) {
  m_lstProfiles.clear();
  if (profile) m_lstProfiles.push_back(profile);
}

void CAdvPropCtrl::RefreshProfileList(const ProfileList* list) {
  m_lstProfiles = list ? *list : ProfileList();
}
