// A container held by value but shared between its copies until one of them is
// changed (copy on write): copying it costs one reference count, so the profile
// copies of many media-list rows share one immutable list of offered values. Reading
// has the container's own interface; every change goes to a private copy first, so a
// change never shows in another copy. Not thread-safe to change; reading shared
// copies from several threads is safe.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

template <class C>
class SharedArray {
 public:
  using value_type = typename C::value_type;
  using const_iterator = typename C::const_iterator;

  SharedArray() = default;
  // Takes the items; an empty container holds nothing.
  SharedArray(C items)  // NOLINT: implicit, so an array can be assigned as before
      : items_(items.empty() ? nullptr : std::make_shared<C>(std::move(items))) {}

  // The items (an empty container when there are none); valid until this copy changes.
  const C& get() const { return items_ ? *items_ : Empty(); }
  operator const C&() const { return get(); }  // NOLINT: reads as the container itself

  size_t size() const { return get().size(); }
  bool empty() const { return get().empty(); }
  size_t GetCount() const { return size(); }
  bool IsEmpty() const { return empty(); }
  const value_type& operator[](size_t i) const { return get()[i]; }
  const_iterator begin() const { return get().begin(); }
  const_iterator end() const { return get().end(); }

  void Add(const value_type& item) { Mutable().push_back(item); }
  void push_back(const value_type& item) { Mutable().push_back(item); }
  void clear() { items_.reset(); }
  void Clear() { clear(); }

  // True when both copies hold the very same items (not merely equal ones).
  bool SharesWith(const SharedArray& other) const { return items_ && items_ == other.items_; }

 private:
  static const C& Empty() {
    static const C empty;
    return empty;
  }
  // The items of this copy alone, copied first when another copy shares them.
  C& Mutable() {
    if (!items_) {
      items_ = std::make_shared<C>();
    } else if (items_.use_count() > 1) {
      items_ = std::make_shared<C>(*items_);
    }
    return const_cast<C&>(*items_);
  }

  // Always made as a non-const C, so that Mutable may change a copy it holds alone.
  std::shared_ptr<const C> items_;
};
