// The general page of the preferences dialog: the job limit (how many conversions run
// at once, "Preferences"/"ProgressNum") and the overwrite choice ("Preferences"/
// "Overwrite", built but hidden). A plain panel without handlers of its own: the
// dialog handles its controls' events. GUI thread only.
#pragma once

#include <wx/panel.h>

class wxComboBox;
class wxRadioBox;
class wxStaticText;

class CGeneralPanel : public wxPanel {
 public:
  explicit CGeneralPanel(wxWindow* parent);

  // The hidden overwrite choice (first entry: overwrite) from "Overwrite", the label
  // and the read-only job-limit combo ("1" to "10") showing "ProgressNum". A stored
  // text outside the entries gets an entry of its own, so the combo shows it and its
  // value stays what the media list reads from the store.
  void CreateChildren();
  void PlaceChildren();

  wxStaticText* m_pProgressLabel = nullptr;
  wxRadioBox* m_pOverwriteBox = nullptr;
  wxComboBox* m_pProgressCombo = nullptr;
};
