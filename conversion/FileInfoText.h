// The file-information text of one probe result, as the pieces the file-information
// dialog receives, and the dialog's rule for taking a piece into its buffer.
#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

#include "conversion/MediaItemData.h"

// Looks up the general interface text with the given number.
using InterfaceTextLookup = std::function<wxString(int id)>;

// The pieces of the file-information text of `info`, in order; each piece is one
// AppendText call of the dialog. Texts are taken from `text`.
std::vector<wxString> GetFileInfoPieces(const _HyrFileInfo& info, const InterfaceTextLookup& text);

// Appends four blanks and `piece` to `buffer` when the piece has 1 to 499
// characters; other pieces are dropped. No line break is added.
void AppendInfoPiece(wxString& buffer, const wxString& piece);
