#pragma once

#include "app/App.h"
#include "platform/core/TypeRegistry.h"

namespace busline::test {

// The types a level scene with buses needs: the app's own list.
inline void RegisterDriveTypes(TypeRegistry& r) {
  RegisterAllTypes(r);
}

}  // namespace busline::test
