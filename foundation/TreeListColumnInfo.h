// Column records of the tree-list control (namespace mctl): the title, width,
// alignment, image and shown/editable flags of one column, and the owning array the
// header window keeps them in. GUI thread only.
#pragma once

#include <wx/object.h>
#include <wx/string.h>

#include <vector>

namespace mctl {

class wxTreeListColumnInfo : public wxObject {
 public:
  // `alignment` is wxALIGN_LEFT, wxALIGN_RIGHT or wxALIGN_CENTER; any other value
  // is drawn like left without the left margin. `image` indexes the normal image list.
  explicit wxTreeListColumnInfo(const wxString& text = wxEmptyString, int width = 100,
                                int alignment = 0, int image = -1, bool shown = true,
                                bool editable = false)
      : m_text(text),
        m_width(width),
        m_alignment(alignment),
        m_image(image),
        m_selectedImage(-1),
        m_shown(shown),
        m_editable(editable) {}
  wxTreeListColumnInfo(const wxTreeListColumnInfo& other) = default;
  wxTreeListColumnInfo& operator=(const wxTreeListColumnInfo& other) = default;

  const wxString& GetText() const { return m_text; }
  void SetText(const wxString& text) { m_text = text; }
  int GetWidth() const { return m_width; }
  void SetWidth(int width) { m_width = width; }
  int GetAlignment() const { return m_alignment; }
  void SetAlignment(int alignment) { m_alignment = alignment; }
  int GetImage() const { return m_image; }
  void SetImage(int image) { m_image = image; }
  int GetSelectedImage() const { return m_selectedImage; }
  void SetSelectedImage(int image) { m_selectedImage = image; }
  bool IsShown() const { return m_shown; }
  void SetShown(bool shown) { m_shown = shown; }
  bool IsEditable() const { return m_editable; }
  void SetEditable(bool editable) { m_editable = editable; }

 private:
  wxString m_text;
  int m_width;
  int m_alignment;
  int m_image;
  int m_selectedImage;
  bool m_shown;
  bool m_editable;
};

// The record that stands for every column index outside the header's columns:
// text "", width 100, left, no image, shown, not editable.
extern const wxTreeListColumnInfo wxInvalidTreeListColumnInfo;

// Owning array of column records: every stored record is a copy, freed on removal.
class wxArrayTreeListColumnInfo {
 public:
  wxArrayTreeListColumnInfo() = default;
  wxArrayTreeListColumnInfo(const wxArrayTreeListColumnInfo& other);
  wxArrayTreeListColumnInfo& operator=(const wxArrayTreeListColumnInfo& other);
  ~wxArrayTreeListColumnInfo() { Empty(); }

  void Add(const wxTreeListColumnInfo& info, size_t copies = 1);
  // Inserts `copies` copies before index `before` (0..count).
  void Insert(const wxTreeListColumnInfo& info, size_t before, size_t copies = 1);
  void RemoveAt(size_t index, size_t count = 1);
  // Index of the record `info` by identity, from the back when `fromEnd`; -1 if absent.
  int Index(const wxTreeListColumnInfo& info, bool fromEnd = false) const;
  void Empty();
  size_t GetCount() const { return m_items.size(); }
  bool IsEmpty() const { return m_items.empty(); }
  wxTreeListColumnInfo& operator[](size_t i) { return *m_items[i]; }
  const wxTreeListColumnInfo& operator[](size_t i) const { return *m_items[i]; }
  wxTreeListColumnInfo& Item(size_t i) { return *m_items[i]; }

 private:
  std::vector<wxTreeListColumnInfo*> m_items;
};

}  // namespace mctl
