/*
 * Builds the per-bus key at run time, since it depends on the bus number.
 */
#include "state/PrefKeys.h"

#include <cassert>

namespace busline::prefkeys {

std::string BusStatusKey(int busNumber) {
  assert(busNumber >= 1 && "BusStatusKey: bus numbers start at 1");
  return "Bus" + std::to_string(busNumber) + "Status";
}

}  // namespace busline::prefkeys
