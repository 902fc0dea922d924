// The store's open path over a settings file of fuzzed bytes: open, read, write a key and close
// (which saves it), then clear the folder, since a bad file is moved aside next to it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/store/Store.h"

using namespace busline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path dir = fuzz::WorkDir() / "store";
  std::filesystem::remove_all(dir);
  fuzz::WriteFile(dir / "prefs.db", data, size);
  {
    std::unique_ptr<Store> store = Store::Open(dir / "prefs.db");
    store->GetInt("coins", 0);
    store->GetFloat("volume", 1.0f);
    store->SetInt("coins", store->GetInt("coins", 0) + 1);
    std::vector<std::string> news = store->TakeNews();
  }
  return 0;
}
