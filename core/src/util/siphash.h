#pragma once

#include <cstdint>
#include <string_view>

namespace vemra {

// SipHash-1-3 (one compression round, three finalisation rounds) with the
// 128-bit key k0, k1: a hash that is the same in every process and run.
std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1, std::string_view bytes);

}  // namespace vemra
