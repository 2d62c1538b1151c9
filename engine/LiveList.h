#pragma once
// A list of the components that are in play, kept in the order they were
// attached, so the frame walks only what is live instead of every pooled copy.
// The list changes where liveness changes (activation, enabling, destruction),
// never per frame. A walk may run while handlers add and remove entries: it
// visits, in order, every entry listed when its turn comes, including those
// added ahead of it, exactly like a walk by index over the full registry.
//
// Entries need `uint32_t Order() const`, unique and rising in attach order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class LiveList {
 public:
  // Room for n entries, so that Insert does not allocate until more are
  // attached. Grows by doubling: attaching many components stays linear.
  void Reserve(size_t n) {
    if (items_.capacity() < n) items_.reserve(std::max(n, items_.capacity() * 2));
  }

  // Adds item in attach order; false if it was listed already.
  bool Insert(T* item) {
    const auto at = LowerBound(item->Order());
    if (at != items_.end() && *at == item) return false;
    const size_t index = size_t(at - items_.begin());
    items_.insert(at, item);
    if (index < next_) ++next_;
    return true;
  }

  // Takes item off; false if it was not listed.
  bool Remove(const T* item) {
    const auto at = LowerBound(item->Order());
    if (at == items_.end() || *at != item) return false;
    const size_t index = size_t(at - items_.begin());
    items_.erase(at);
    if (index < next_) --next_;
    return true;
  }

  bool Contains(const T* item) const {
    const auto at = std::lower_bound(items_.begin(), items_.end(), item->Order(),
                                     [](const T* e, uint32_t order) { return e->Order() < order; });
    return at != items_.end() && *at == item;
  }

  // The walk: Rewind, then Next until it returns null. One walk at a time.
  void Rewind() { next_ = 0; }
  T* Next() { return next_ < items_.size() ? items_[next_++] : nullptr; }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T* operator[](size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  void clear() {
    items_.clear();
    next_ = 0;
  }

 private:
  typename std::vector<T*>::iterator LowerBound(uint32_t order) {
    return std::lower_bound(items_.begin(), items_.end(), order,
                            [](const T* e, uint32_t o) { return e->Order() < o; });
  }

  std::vector<T*> items_;
  size_t next_ = 0;  // the walk's position: the next entry to visit
};

}  // namespace engine
