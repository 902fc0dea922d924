#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/GameObject.h"

namespace busline {

// Lookups of what the game's rules require a scene to hold: the "Cars" parent, the "nitrobar",
// a stop's "arrow". Each returns what the plain lookup returns. When that is null it also logs,
// once a run, a line naming the scene, the object and the component that looked, and what it
// looked for ("Level3: Stop2: ParkingPositionScript: child \"arrow\" is missing; skipped"); the
// caller only tests for null and goes on. A missing object is a fault of the scene, never a
// crash.

// The first active object of that name (as FindObject), or of every object when asked.
GameObject* FindRequired(std::string_view name, const Component& asker,
                         bool includeInactive = false);
// The first active object with that tag, as FindWithTag.
GameObject* FindRequiredWithTag(std::string_view tag, const Component& asker);
// The descendant at a relative path ("body/BackLightFlare") of the asker's own object, or of
// `parent`, active or not, as GameObject::FindChild.
GameObject* FindRequiredChild(std::string_view path, const Component& asker);
GameObject* FindRequiredChild(const GameObject& parent, std::string_view path,
                              const Component& asker);
// The first T on `object`. A null `object` gives null without a second line: the lookup that
// found nothing has said so.
template <class T>
T* RequiredComponent(GameObject* object, const Component& asker);

namespace lookup_internal {
// Logs (once a run) that `what` is missing for the asker.
void ReportMissing(std::string_view what, const Component& asker);
void ReportNoComponent(const GameObject& object, const std::type_info& type,
                       const Component& asker);
}  // namespace lookup_internal

template <class T>
T* RequiredComponent(GameObject* object, const Component& asker) {
  if (!object) return nullptr;
  T* found = object->GetComponent<T>();
  if (!found) lookup_internal::ReportNoComponent(*object, typeid(T), asker);
  return found;
}

}  // namespace busline
