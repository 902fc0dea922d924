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

// Makes every clip of AudioClips from code (oscillators, envelopes, sequenced melodies), so the
// game ships no sound it did not make. A clip has exactly its table length at kSampleRate,
// peaks within -1..1, and a clip marked as looping runs from its end into its start without a
// seam. The same name always gives the same samples.
class ClipSynth {
 public:
  static constexpr int kSampleRate = 32000;  // Hz of every clip; the mixer resamples

  // The clip's samples; empty for a name that AudioClips does not know.
  static std::vector<float> Render(std::string_view name);
  // Every clip of AudioClips.
  static ClipBank RenderAll();
};

}  // namespace busline
