#include "http/body_buffer.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <system_error>

namespace vemra::norvale::http {
namespace {

// The smallest block: tinier ones would only mean more copies. It lies past
// the string's own small buffer, so reserving it on a fresh string is exact.
constexpr std::size_t kMinCapacity = 256;

}  // namespace

std::size_t grown_capacity(std::size_t current, std::size_t needed, std::size_t limit) {
  const std::size_t half = limit / 2;
  if (current > half) return limit;  // and twice the current size could overflow
  const std::size_t grown = std::max({needed, 2 * current, kMinCapacity});
  return grown > half ? limit : grown;
}

std::optional<std::size_t> announced_body_length(const Headers& headers) {
  std::optional<std::string_view> length;
  for (const auto& [name, value] : headers) {
    if (header_name_equals(name, "Transfer-Encoding")) return std::nullopt;
    if (!header_name_equals(name, "Content-Length")) continue;
    if (length) return std::nullopt;
    length = value;
  }
  if (!length || length->empty()) return std::nullopt;
  std::size_t bytes = 0;
  const char* end = length->data() + length->size();
  const auto [stop, error] = std::from_chars(length->data(), end, bytes);
  if (error != std::errc() || stop != end) return std::nullopt;
  return bytes;
}

BodyBuffer::Append BodyBuffer::append(std::string_view bytes) {
  if (bytes.size() > limit_ - bytes_.size()) return Append::PastLimit;
  const std::size_t needed = bytes_.size() + bytes.size();
  if (needed > bytes_.capacity() && !regrow(grown_capacity(bytes_.capacity(), needed, limit_)))
    return Append::NoMemory;
  bytes_.append(bytes);
  return Append::Done;
}

void BodyBuffer::reserve(std::size_t total) {
  if (!bytes_.empty() || total > limit_ || total <= bytes_.capacity()) return;
  regrow(total);
}

bool BodyBuffer::regrow(std::size_t capacity) {
  // A string's own reserve may take more than asked once it holds a block;
  // on a fresh one it takes exactly that.
  try {
    std::string grown;
    grown.reserve(capacity);
    grown.append(bytes_);
    bytes_.swap(grown);
    return true;
  } catch (const std::exception&) {  // no memory, or more than a string can hold
    return false;
  }
}

}  // namespace vemra::norvale::http
