#pragma once

#include <cstddef>

namespace vemra {

// The name at `index` of a fixed table, or "<invalid>" past its end. The
// core's enumerations and variants are plain values that a C++ caller can
// fill with any code (a cast, a variant left valueless), and naming one must
// never read outside the table.
template <std::size_t N>
constexpr const char* name_at(const char* const (&names)[N], std::size_t index) {
  return index < N ? names[index] : "<invalid>";
}

}  // namespace vemra
