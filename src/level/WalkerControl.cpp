/*
 * Supplies the walking axes from the store, read afresh on every call, with 0 for a missing key.
 */
#include "level/WalkerControl.h"

#include "platform/store/Prefs.h"
#include "state/PrefKeys.h"

namespace busline {

Vector2 WalkerControl::ReadAxes() {
  return {Prefs::GetFloat(prefkeys::kJoyStickValX, 0), Prefs::GetFloat(prefkeys::kJoyStickValY, 0)};
}

void WalkerControl::Describe(TypeInfo<WalkerControl>& t) {
  t.base<CharacterUserControl>();
}

}  // namespace busline
