#include "media/EventQueue.h"

namespace avp {

void EventQueue::push(const Event& ev) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(ev);
  }
  cond_.notify_one();
}

Event EventQueue::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  cond_.wait(lock, [this] { return !events_.empty(); });
  Event ev = events_.front();
  events_.pop_front();
  return ev;
}

void EventQueue::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

}  // namespace avp
