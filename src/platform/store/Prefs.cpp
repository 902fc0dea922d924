/*
 * Forwards each setting read or write to the store whose pointer is held in one atomic variable.
 * The getters and setters reach it through Require, which loads the pointer once and aborts when
 * it is null.
 */
#include "platform/store/Prefs.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/store/Store.h"

namespace busline {
namespace {

// Atomic because the ad manager's completion event may set a key off the frame thread.
std::atomic<Store*> gInstalled{nullptr};

}  // namespace

void Prefs::Install(Store* store) {
  // Release pairs with the acquire in Installed: a thread that sees the new pointer also sees the
  // store fully built.
  gInstalled.store(store, std::memory_order_release);
}

Store* Prefs::Installed() {
  return gInstalled.load(std::memory_order_acquire);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  return Require("GetInt", key).GetInt(key, defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
  Require("SetInt", key).SetInt(key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return Require("GetFloat", key).GetFloat(key, defaultValue);
}

void Prefs::SetFloat(std::string_view key, float value) {
  Require("SetFloat", key).SetFloat(key, value);
}

Store& Prefs::Require(const char* operation, std::string_view key) {
  Store* store = Installed();
  if (!store) {
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "Prefs::%s(\"%.*s\") called with no store installed (Prefs::Install)\n",
                 operation, static_cast<int>(key.size()), key.data());
    std::abort();
  }
  return *store;
}

}  // namespace busline
