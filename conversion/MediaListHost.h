// What the media list needs of the windows around it. The main window implements it
// (the media list's parent); the media list finds it with a dynamic cast of its
// parent, so a panel without such a parent simply reaches nothing. GUI thread only.
#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

#include "conversion/Profile.h"

class CFileInfoView;
class CLogBuffer;
class CStatusSink;
class MediaItemData;
class wxWindow;

class CMediaListHost {
 public:
  virtual ~CMediaListHost() = default;

  // The file-information dialog, or null.
  virtual CFileInfoView* GetInfoView() { return nullptr; }
  // The log window's text buffer, which a runner may write from its reader thread;
  // null when there is none. It outlives every runner.
  virtual CLogBuffer* GetLogBuffer() { return nullptr; }
  // Copies the log buffer into the log window when it is shown and has new text.
  virtual void ShowLog() {}
  // Where a runner sends its status lines (to the status line, through the GUI
  // thread); null when there is none. It outlives every runner.
  virtual CStatusSink* GetStatusSink() { return nullptr; }
  // Sets the status line's text.
  virtual void WriteStatusText(const wxString& text) {}
  // Shows the overall gauge with `percent` (0..100) and lays the window out again
  // when it was hidden; HideGauge hides it, sets it to 0 and lays out again.
  virtual void ShowGauge(int percent) {}
  virtual void HideGauge() {}
  // Queues wxEVT_ENCODING_STATE_CHANGED (id 0, integer 1 while busy) to the profile
  // side bar, when there is one.
  virtual void PostEncodingStateChanged(bool busy) {}
  // Stops the preview player's playback; nothing when none runs.
  virtual void StopPreview() {}
  // The media-list row the preview player is playing; null when idle.
  virtual wxTreeItemId GetPreviewRow() { return wxTreeItemId(); }
  // Hands the selected rows' profiles to the profile side bar.
  virtual void RefreshProfileList(ProfileList& list) {}
  // Runs the trim dialog for `data` modally with the start and length in whole
  // seconds; on OK stores the chosen values and returns true.
  virtual bool RunTrimDialog(wxWindow* parent, MediaItemData* data, long& start, long& length) {
    return false;
  }
};
