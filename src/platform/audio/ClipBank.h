#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace busline {

// Mono clips by name, as the mixer plays them. Filled once before playing starts and read-only
// after, so the audio thread may read the samples while the main thread looks names up.
class ClipBank {
 public:
  // Adds or replaces a clip; not while a mixer plays from this bank.
  void Add(std::string name, std::vector<float> samples);
  // The clip's samples, or null for a name not in the bank.
  const std::vector<float>* Find(std::string_view name) const;
  size_t size() const { return clips_.size(); }

 private:
  std::vector<std::pair<std::string, std::vector<float>>> clips_;  // few, so a list
};

}  // namespace busline
