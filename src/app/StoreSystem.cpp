/*
 * Passes two engine callbacks on to the store: a flush before a scene switch and, at frame end,
 * its news into the log.
 */
#include "app/StoreSystem.h"

#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace busline {

void StoreSystem::BeforeSceneSwitch() {
  store_.Flush();
}

void StoreSystem::EndOfFrame() {
  DrainNews();
}

void StoreSystem::DrainNews() {
  for (const std::string& line : store_.TakeNews())
    Log::Write(line);
}

}  // namespace busline
