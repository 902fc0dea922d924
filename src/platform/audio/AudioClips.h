#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace busline {

// The clips the game may name, with their lengths. Sounds are synthesised at start-up, so this
// table is the one place that knows which clip names exist and how long each one plays.
class AudioClips {
 public:
  // Seconds an unknown clip name plays for.
  static constexpr double kDefaultLength = 1.0;

  struct Entry {
    std::string_view name;  // "click"
    double seconds;         // length when played once; > 0
    bool loops;             // made to be looped: its end runs seamlessly into its start
  };

  // Every clip, in the table's order.
  static std::span<const Entry> All();

  // The clip's length in seconds, or nothing for a name not in the table.
  static std::optional<double> Find(std::string_view name);
  // The clip's length, kDefaultLength for an unknown name.
  static double LengthOf(std::string_view name);
};

}  // namespace busline
