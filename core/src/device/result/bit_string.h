#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "util/result.h"
#include "util/small_vector.h"

namespace vemra {

// Why a text is not a bit string: the rightmost character that is neither '0'
// nor '1', and the byte offset of that character's last byte. A byte sequence
// that is not valid UTF-8 is reported as U+FFFD at the offset of its last byte.
struct BitStringParseError {
  std::uint64_t position = 0;
  char32_t character = 0;

  friend bool operator==(const BitStringParseError&, const BitStringParseError&) = default;
};

// One measured outcome: bit i is the outcome of the i-th measured qubit and
// lies in word i / 64 at bit i % 64. A bit string does not know its width;
// the result that holds it does, and passes it to to_text.
//
// Equality compares the number of words and the words, so "1" and "01" are
// equal, while a 65-character text reads as two words and differs from both.
class BitString {
 public:
  BitString() = default;  // no words
  explicit BitString(std::span<const std::uint64_t> words) : words_(words) {}
  BitString(std::initializer_list<std::uint64_t> words) : words_(words) {}

  // Reads '0'/'1' text, highest bit first: the last character is bit 0. The
  // result holds ceil(length / 64) words.
  static Result<BitString, BitStringParseError> parse(std::string_view text);

  // Exactly `width` characters, highest bit first. Bits at `width` and above
  // are left out; words the bit string lacks are written as zeros.
  std::string to_text(std::uint64_t width) const;

  std::span<const std::uint64_t> words() const { return {words_.data(), words_.size()}; }

  // Agrees with equality: covers the number of words, then the words in order.
  // Keyed per process (util/seeded_hash.h), so no caller can rely on the
  // order of a hashed map and outcomes cannot be aimed at one bucket.
  std::size_t hash() const;

  friend bool operator==(const BitString& a, const BitString& b) { return a.words_ == b.words_; }

 private:
  // Up to four words (256 bits) need no allocation: counts maps hold many keys.
  using Words = SmallVector<std::uint64_t, 4>;
  Words words_;
};

}  // namespace vemra

template <>
struct std::hash<vemra::BitString> {
  std::size_t operator()(const vemra::BitString& b) const noexcept { return b.hash(); }
};
