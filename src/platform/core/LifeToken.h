#pragma once

#include <memory>

namespace busline {

// Shared by an object or component and every weak handle to it; expires when the owner is freed.
using LifeToken = std::shared_ptr<const int>;
using WeakLife = std::weak_ptr<const int>;

inline LifeToken MakeLifeToken() {
  return std::make_shared<const int>(0);
}

}  // namespace busline
