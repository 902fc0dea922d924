#pragma once

#include <chrono>
#include <thread>

namespace busline::test {

// Polls `done` until it holds or `limit` has passed; true when it held. For waiting on the
// writer thread, never for judging its speed: the limit is far above any expected time.
template <typename Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace busline::test
