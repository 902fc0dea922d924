/*
 * Keeps clips in a list searched from the front by exact name, each name at most once.
 */
#include "platform/audio/ClipBank.h"

namespace busline {

void ClipBank::Add(std::string name, std::vector<float> samples) {
  for (auto& [n, s] : clips_) {
    if (n == name) {
      s = std::move(samples);
      return;
    }
  }
  // Growth can move the entries, so pointers from earlier Find calls may no longer hold.
  clips_.emplace_back(std::move(name), std::move(samples));
}

const std::vector<float>* ClipBank::Find(std::string_view name) const {
  for (const auto& [n, s] : clips_) {
    if (n == name) return &s;
  }
  return nullptr;
}

}  // namespace busline
