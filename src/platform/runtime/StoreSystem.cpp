/*
 * Keeps Prefs pointed at the run's store while the system is added, and moves the store's news to
 * the log at the end of each frame.
 */
#include "platform/runtime/StoreSystem.h"

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"

namespace busline {

void StoreSystem::Replace(std::unique_ptr<Store> store) {
  const bool installed = Prefs::Installed() == store_.get();
  // Prefs must switch first, because the assignment below destroys the store it points at.
  if (installed) Prefs::Install(store.get());
  store_ = std::move(store);
}

void StoreSystem::OnAdded() {
  Prefs::Install(store_.get());
}

void StoreSystem::OnRemoved() {
  // A store someone else installed since then stays.
  if (Prefs::Installed() == store_.get()) Prefs::Install(nullptr);
}

void StoreSystem::BeforeSceneSwitch() {
  store_->Flush();
}

void StoreSystem::EndOfFrame() {
  DrainNews();
}

void StoreSystem::DrainNews() {
  for (const std::string& line : store_->TakeNews())
    Log::Write(line);
}

}  // namespace busline
