#include "platform/audio/AudioClips.h"

#include <array>
#include <utility>

namespace busline {

namespace {
using Clip = AudioClips::Entry;

// Music tracks are long enough to be looped by their sources; effects are short. The engine's
// hum and the nitro's rush loop too, for as long as they are wanted.
constexpr std::array kClips{
    Clip{"click", 0.15, false},         Clip{"coin", 0.5, false},
    Clip{"door", 1.2, false},           Clip{"horn", 0.8, false},
    Clip{"engine", 2.0, true},          Clip{"nitro", 2.0, true},
    Clip{"brake", 1.0, false},          Clip{"crash", 1.5, false},
    Clip{"level_complete", 3.0, false}, Clip{"level_fail", 2.5, false},
    Clip{"countdown", 1.0, false},      Clip{"music_menu", 32.0, true},
    Clip{"music_gameplay", 64.0, true}, Clip{"dance", 24.0, true},
    Clip{"passenger", 1.0, false},      Clip{"whistle", 1.0, false},
};
}  // namespace

std::span<const AudioClips::Entry> AudioClips::All() {
  return kClips;
}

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
