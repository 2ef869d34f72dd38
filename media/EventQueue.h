// The player engine's event queue: the refresh loop waits on it, the refresh timer and
// the demultiplexing thread push to it, avp_stop pushes the wake-up. A waiter wakes as
// soon as an event is pushed (no polling). Safe from any thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

namespace avp {

struct VideoState;

enum EventType {
  kEventSdlQuit = 12,   // leave the loop (avp_stop)
  kEventRefresh = 25,   // refresh step for `state`
  kEventQuit = 26,      // the playback `state` failed; leave the loop
};

struct Event {
  int type = 0;
  VideoState* state = nullptr;
};

class EventQueue {
 public:
  void push(const Event& ev);
  Event wait();   // blocks until an event is queued
  void clear();   // drops every queued event

 private:
  std::mutex mutex_;
  std::condition_variable cond_;
  std::deque<Event> events_;
};

}  // namespace avp
