#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace busline {

// A multicast event without arguments: listeners are added and removed at run time and called in
// the order they were added. Removing (even the running listener) during Raise is safe.
class Event {
 public:
  using Listener = std::function<void()>;
  using Handle = uint64_t;  // 0 is no listener

  Handle Add(Listener listener) {
    listeners_.push_back({++last_, std::move(listener)});
    return last_;
  }
  void Remove(Handle handle) {
    for (auto& l : listeners_) {
      if (l.handle == handle) l.handle = 0;
    }
  }
  // Calls every listener present when the call began and not removed meanwhile.
  void Raise() {
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      if (listeners_[i].handle == 0) continue;
      Listener copy = listeners_[i].fn;  // a listener may add others, moving the vector
      copy();
    }
    std::erase_if(listeners_, [](const Entry& e) { return e.handle == 0; });
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (const auto& l : listeners_)
      n += l.handle != 0;
    return n;
  }

 private:
  struct Entry {
    Handle handle;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  Handle last_ = 0;
};

}  // namespace busline
