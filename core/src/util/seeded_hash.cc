#include "util/seeded_hash.h"

#include <chrono>
#include <random>

namespace vemra {

std::uint64_t draw_hash_key() {
  try {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ std::uint64_t{device()};
  } catch (...) {
    // No entropy source: the clock still varies the key between processes.
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
}

}  // namespace vemra
