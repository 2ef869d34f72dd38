// The player engine's event queue: the refresh loop waits on it, the demultiplexing
// thread pushes to it, avp_stop pushes the wake-up, and the refresh timer is a timed
// event of the queue itself. A waiter wakes as soon as an event is pushed or a timed
// event falls due, to the microsecond (no polling, no timer thread). Safe from any thread.
#pragma once

#include <chrono>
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
  void pushAfter(const Event& ev, int delay_ms);  // queued once `delay_ms` have passed
  Event wait();   // blocks until an event is queued or a timed event falls due
  void clear();   // drops every queued and timed event

 private:
  using Clock = std::chrono::steady_clock;
  struct Timed {
    Clock::time_point due;
    Event ev;
  };
  std::mutex mutex_;
  std::condition_variable cond_;
  std::deque<Event> events_;
  std::deque<Timed> timed_;  // ordered by due time
};

}  // namespace avp
