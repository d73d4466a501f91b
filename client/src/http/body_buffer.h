#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "http/headers.h"

namespace vemra::norvale::http {

// The capacity a buffer of `limit` bytes at most takes when it has
// `current` and must hold `needed` (at most `limit`): twice as much or what
// is needed, whichever is more, but the limit itself once that passes half
// of it. So a growth to the limit starts from half of it at most, and the
// old and new blocks together never pass one and a half times the limit.
std::size_t grown_capacity(std::size_t current, std::size_t needed, std::size_t limit);

// The body length a reply's head fixes: its one Content-Length, a plain
// decimal number, when it has no Transfer-Encoding (a chunked body's length
// is the chunks').
std::optional<std::size_t> announced_body_length(const Headers& headers);

// A reply body that never holds more than its limit, and whose block never
// grows past it (see grown_capacity).
class BodyBuffer {
 public:
  enum class Append { Done, PastLimit, NoMemory };

  explicit BodyBuffer(std::size_t limit) : limit_(limit) {}

  // Appends all the bytes, or none of them when they would pass the limit or
  // a larger block cannot be had.
  Append append(std::string_view bytes);
  // Makes room for `total` bytes in all while nothing is held yet. A total
  // past the limit reserves nothing, and so does one that cannot be had:
  // appends then grow the block as usual. A body that outgrows a reservation
  // of more than half the limit goes to the limit from there, holding both
  // blocks for the copy.
  void reserve(std::size_t total);

  std::size_t capacity() const { return bytes_.capacity(); }
  std::string_view contents() const { return bytes_; }
  // The bytes, moved out.
  std::string take() && { return std::move(bytes_); }

 private:
  // A block of exactly `capacity` with the bytes held so far.
  bool regrow(std::size_t capacity);

  std::size_t limit_;
  std::string bytes_;
};

}  // namespace vemra::norvale::http
