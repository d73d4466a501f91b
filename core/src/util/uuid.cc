/*
 * Writes a Uuid's 16 bytes as lowercase hex with a hyphen before bytes 4, 6, 8 and 10, giving
 * groups of 8, 4, 4, 4 and 12 digits, 36 characters.
 */
#include "util/uuid.h"

#include "debug/debug_writer.h"

namespace vemra {

std::string Uuid::to_string() const {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[bytes[i] >> 4];
    out += hex[bytes[i] & 0xF];
  }
  return out;
}

void write_debug(DebugWriter& w, const Uuid& id) { w.raw(id.to_string()); }

}  // namespace vemra
