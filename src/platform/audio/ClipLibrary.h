#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/ClipBank.h"
#include "platform/audio/SynthKit.h"

namespace busline {

// One clip the game may name: how long it is and how it is synthesised. Sounds are made at
// start-up from code (oscillators, envelopes, sequenced melodies), so the game ships no sound it
// did not make.
struct ClipRecipe {
  std::string_view name;             // "click"
  double seconds;                    // length when played once; > 0
  bool loops;                        // made to be looped: its end runs seamlessly into its start
  void (*make)(synth::Buffer& out);  // adds the sound into a buffer of the clip's length
  float peak;                        // loudest sample after levelling, 0..1
};

// The clips by name: the one place that knows which clip names exist and how long each plays.
// The game registers its recipes before anything plays (the null backend reads the lengths, the
// device backend renders the clips when it opens) and leaves them alone after.
class ClipLibrary {
 public:
  static constexpr int kSampleRate = 32000;      // Hz of every clip; the mixer resamples
  static constexpr double kDefaultLength = 1.0;  // seconds an unknown clip name plays for

  // The library the audio backends read; empty until the game registers its clips.
  static ClipLibrary& Shared();

  // Adds a clip at the end, or replaces the recipe of a name already there.
  void Add(const ClipRecipe& recipe);
  // Every clip, in registration order.
  std::span<const ClipRecipe> All() const { return recipes_; }
  // The clip's recipe, or null for a name not registered.
  const ClipRecipe* Find(std::string_view name) const;
  // The clip's length, kDefaultLength for an unknown name.
  double LengthOf(std::string_view name) const;

  // The clip's samples: exactly its length at kSampleRate, peaking at its recipe's peak; a
  // looping clip runs from its end into its start without a seam. Empty for an unknown name.
  std::vector<float> Render(std::string_view name) const;
  // Every clip, each on a thread of its own.
  ClipBank RenderAll() const;

 private:
  std::vector<ClipRecipe> recipes_;
};

}  // namespace busline
