/*
 * Keeps the one slot for the full-screen ad on screen: a network fills it with its ad's number and
 * an end callback, and it is emptied by the player, which runs the callback, or by the owner,
 * which does not.
 */
#include "platform/ads_sdk/FullScreenOverlay.h"

#include <utility>

namespace busline {

std::string FullScreenOverlay::showingKind() const {
  return std::string(kFullScreenKindNames[static_cast<size_t>(kind_)]);
}

bool FullScreenOverlay::Close() {
  return End(false);
}

bool FullScreenOverlay::Watch() {
  return End(true);
}

bool FullScreenOverlay::Open(FullScreenKind kind, uint64_t owner, Finish finish) {
  if (fullScreenShowing() || kind == FullScreenKind::None) return false;
  kind_ = kind;
  owner_ = owner;
  finish_ = std::move(finish);
  return true;
}

void FullScreenOverlay::Abandon(uint64_t owner) {
  // Zero is refused because owner_ is also 0 while nothing shows.
  if (owner == 0 || owner != owner_) return;
  kind_ = FullScreenKind::None;
  owner_ = 0;
  finish_ = nullptr;
}

bool FullScreenOverlay::End(bool watched) {
  if (!fullScreenShowing()) return false;
  // Cleared first: the report may open the next ad at once.
  Finish finish = std::move(finish_);
  kind_ = FullScreenKind::None;
  owner_ = 0;
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  finish_ = nullptr;
  if (finish) finish(watched);
  return true;
}

}  // namespace busline
