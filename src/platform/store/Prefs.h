#pragma once

#include <string_view>

namespace busline {

class Store;

// The stored settings as the game's components reach them: forwards to the installed store (the
// run's StoreSystem installs its store while it is added). Calling Get or Set before Install (or
// after Install(nullptr)) is a mistake in our code and aborts with a message naming the call and
// the key.
class Prefs {
 public:
  // Makes `store` the one the operations below use; nullptr uninstalls. The caller keeps
  // ownership and must uninstall before destroying the store.
  static void Install(Store* store);
  // The installed store, or nullptr.
  static Store* Installed();

  static int GetInt(std::string_view key, int defaultValue);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue);
  static void SetFloat(std::string_view key, float value);

 private:
  static Store& Require(const char* operation, std::string_view key);
};

}  // namespace busline
