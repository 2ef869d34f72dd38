/*
 * Keeps immediate events in arrival order and timed events sorted by due time, both under one
 * mutex; wait moves a due timed event behind those already queued, then sleeps until a push or the
 * earliest due time.
 */
#include "media/EventQueue.h"

namespace avp {

void EventQueue::push(const Event& ev) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(ev);
  }
  cond_.notify_one();
}

void EventQueue::pushAfter(const Event& ev, int delay_ms) {
  const Clock::time_point due = Clock::now() + std::chrono::milliseconds(delay_ms);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto at = timed_.begin();
    while (at != timed_.end() && at->due <= due) ++at;
    timed_.insert(at, Timed{due, ev});
  }
  cond_.notify_one();
}

Event EventQueue::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (!timed_.empty() && timed_.front().due <= Clock::now()) {
      events_.push_back(timed_.front().ev);
      timed_.pop_front();
    }
    if (!events_.empty()) {
      Event ev = events_.front();
      events_.pop_front();
      return ev;
    }
    if (timed_.empty()) cond_.wait(lock);
    else cond_.wait_until(lock, timed_.front().due);
  }
}

void EventQueue::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
  timed_.clear();
}

}  // namespace avp
