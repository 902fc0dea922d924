/*
 * Registers the one running system in a global pointer, through which ad objects find their
 * network, and pumps both networks once per ProcessInput. The frame is read once, so both deliver
 * for the same one.
 */
#include "platform/ads_sdk/AdNetworkSystem.h"

#include "platform/ads_sdk/NativeDialog.h"
#include "platform/ads_sdk/Toast.h"
#include "platform/core/TypeRegistry.h"

namespace busline {

namespace {
AdNetworkSystem* g_current = nullptr;
}  // namespace

AdNetworkSystem::~AdNetworkSystem() {
  if (g_current == this) EngineFatal("an AdNetworkSystem was destroyed while still added");
}

void AdNetworkSystem::OnAdded() {
  if (g_current) EngineFatal("a second AdNetworkSystem was added while one runs");
  g_current = this;
  Toast::Clear();
  NativeDialog::Clear();
}

void AdNetworkSystem::OnRemoved() {
  // A system that is not the current one leaves the pointer alone.
  if (g_current == this) g_current = nullptr;
}

AdNetworkSystem* AdNetworkSystem::Current() {
  return g_current;
}

void AdNetworkSystem::ProcessInput() {
  const int64_t frame = ads_internal::CurrentFrame();
  primary_.Deliver(frame);
  secondary_.Deliver(frame);
}

}  // namespace busline
