/*
 * Holds clip recipes in a list searched by name and turns them into samples on demand. LengthOf
 * and Render look a name up through Find; RenderAll runs Render for each recipe at once and
 * gathers the results in a bank. Its tasks read recipes_ without a lock, so no Add may run until
 * it has returned.
 */
#include "platform/audio/ClipLibrary.h"

#include <future>
#include <string>

namespace busline {

ClipLibrary& ClipLibrary::Shared() {
  static ClipLibrary library;
  return library;
}

void ClipLibrary::Add(const ClipRecipe& recipe) {
  for (ClipRecipe& r : recipes_) {
    if (r.name == recipe.name) {
      r = recipe;
      return;
    }
  }
  recipes_.push_back(recipe);
}

const ClipRecipe* ClipLibrary::Find(std::string_view name) const {
  for (const ClipRecipe& r : recipes_) {
    // Points into recipes_, so an Add that grows the vector leaves the pointer dangling.
    if (r.name == name) return &r;
  }
  return nullptr;
}

double ClipLibrary::LengthOf(std::string_view name) const {
  const ClipRecipe* r = Find(name);
  return r ? r->seconds : kDefaultLength;
}

std::vector<float> ClipLibrary::Render(std::string_view name) const {
  const ClipRecipe* r = Find(name);
  if (!r) return {};
  synth::Buffer b(kSampleRate, r->seconds, r->loops);
  r->make(b);
  b.Normalise(r->peak);
  return b.Take();
}

ClipBank ClipLibrary::RenderAll() const {
  // Each clip on a thread of its own: the music tracks take most of the time, side by side.
  std::vector<std::future<std::vector<float>>> clips;
  for (const ClipRecipe& r : recipes_) {
    clips.push_back(std::async(std::launch::async, [this, name = r.name] { return Render(name); }));
  }
  ClipBank bank;
  for (size_t i = 0; i < clips.size(); ++i) {
    // Both lists share one order, so clips[i] belongs to recipes_[i]; get waits for that clip and
    // rethrows what its task threw.
    bank.Add(std::string(recipes_[i].name), clips[i].get());
  }
  return bank;
}

}  // namespace busline
