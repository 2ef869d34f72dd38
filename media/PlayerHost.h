// What the preview player needs of the window around it: the media list's selected
// row, that row's record and whether any row is busy converting. The main window
// implements it (the player's parent); the player finds it with a dynamic cast of its
// parent, so a player without such a parent has no media list. GUI thread only.
#pragma once

#include <wx/treebase.h>

class MediaItemData;

class CPlayerHost {
 public:
  virtual ~CPlayerHost() = default;
  // False when there is no media list (the Play button's state is then left alone).
  virtual bool HasMediaList() { return false; }
  // The media list's selected row; empty without one.
  virtual wxTreeItemId GetCurSel() { return wxTreeItemId(); }
  // The record of `row`, owned by the list; null for an empty or unknown row.
  virtual MediaItemData* GetMediaItemData(const wxTreeItemId& row) { return nullptr; }
  // True while a row is encoding, or with `withWaiting` also waiting or resuming.
  virtual bool IsEncoding(bool withWaiting) { return false; }
};
