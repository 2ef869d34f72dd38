// What the destination panel needs of the window around it: whether the media list
// has rows encoding (or waiting, or resuming), during which the destination must not
// change. The main window implements it (the panel's parent); the panel finds it with
// a dynamic cast of its parent, so a panel without such a parent counts as idle.
// GUI thread only.
#pragma once

class COutputPanelHost {
 public:
  virtual ~COutputPanelHost() = default;

  // CMediaListWnd::IsEncoding(withWaiting) of the media list; false without one.
  virtual bool IsEncoding(bool withWaiting) = 0;
};
