#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace vemra {

class DebugWriter;

// A 128-bit identifier, written in its 36-character hyphenated form.
struct Uuid {
  std::array<std::uint8_t, 16> bytes{};

  // "67e55044-10b1-426f-9247-bb680e5fe0c8"
  std::string to_string() const;
  friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

void write_debug(DebugWriter& w, const Uuid& id);

}  // namespace vemra
