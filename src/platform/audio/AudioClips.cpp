#include "platform/audio/AudioClips.h"

#include <array>
#include <utility>

namespace busline {

namespace {
struct Clip {
  std::string_view name;
  double seconds;
};

// Music tracks are long enough to be looped by their sources; effects are short.
constexpr std::array kClips{
    Clip{"click", 0.15},
    Clip{"coin", 0.5},
    Clip{"door", 1.2},
    Clip{"horn", 0.8},
    Clip{"engine", 2.0},
    Clip{"nitro", 2.0},
    Clip{"brake", 1.0},
    Clip{"crash", 1.5},
    Clip{"level_complete", 3.0},
    Clip{"level_fail", 2.5},
    Clip{"countdown", 1.0},
    Clip{"music_menu", 32.0},
    Clip{"music_gameplay", 64.0},
    Clip{"music_dance", 24.0},
    Clip{"passenger", 1.0},
    Clip{"whistle", 1.0},
};
}  // namespace

std::optional<double> AudioClips::Find(std::string_view name) {
  for (const Clip& c : kClips) {
    if (c.name == name) return c.seconds;
  }
  return std::nullopt;
}

double AudioClips::LengthOf(std::string_view name) {
  return Find(name).value_or(kDefaultLength);
}

}  // namespace busline
