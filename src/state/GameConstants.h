#pragma once

namespace busline {

// Values shared for the whole run and across scene loads; never stored.
struct GameConstants {
  // Index chosen on the environment screen; initially 1. Written by the environment screen only.
  static inline int enviormentNo = 1;
};

}  // namespace busline
