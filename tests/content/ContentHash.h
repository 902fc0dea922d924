#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace busline::test {

// FNV-1a's prime over an offset basis of our own; the pinned content hashes are taken with it, so
// changing either constant means pinning them all again.
inline uint64_t HashBytes(const uint8_t* bytes, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
  return h;
}

inline uint64_t HashBytes(const std::vector<uint8_t>& bytes) {
  return HashBytes(bytes.data(), bytes.size());
}

// Samples by their bit patterns, little end first, as they lie in memory on our targets.
inline uint64_t HashSamples(const std::vector<float>& samples) {
  std::vector<uint8_t> bytes(samples.size() * sizeof(float));
  for (size_t i = 0; i < samples.size(); ++i) {
    uint32_t bits = 0;
    std::memcpy(&bits, &samples[i], sizeof bits);
    for (size_t k = 0; k < 4; ++k)
      bytes[i * 4 + k] = static_cast<uint8_t>(bits >> (8 * k));
  }
  return HashBytes(bytes);
}

}  // namespace busline::test
