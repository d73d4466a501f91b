#include "util/seeded_hash.h"

#include <random>

namespace vemra {

std::uint64_t process_hash_key() {
  static const std::uint64_t key = [] {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ std::uint64_t{device()};
  }();
  return key;
}

}  // namespace vemra
