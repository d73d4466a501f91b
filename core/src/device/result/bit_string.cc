#include "device/result/bit_string.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <random>

namespace vemra {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool is_continuation_byte(unsigned char b) { return (b & 0xC0) == 0x80; }

// The character whose last byte is text[end], decoded backwards without
// reading before the start of the text. Anything that is not one well-formed
// UTF-8 sequence ending there gives U+FFFD.
char32_t character_ending_at(std::string_view text, std::size_t end) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (byte(end) < 0x80) return byte(end);
  if (!is_continuation_byte(byte(end))) return kReplacementCharacter;  // cut-off sequence

  std::size_t start = end;
  while (is_continuation_byte(byte(start))) {
    if (start == 0 || end - start == 3) return kReplacementCharacter;
    --start;
  }
  const unsigned char lead = byte(start);
  const std::size_t length = end - start + 1;
  std::size_t expected = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    expected = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    expected = 3, value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    expected = 4, value = lead & 0x07;
  }
  if (length != expected) return kReplacementCharacter;
  for (std::size_t i = start + 1; i <= end; ++i) value = (value << 6) | (byte(i) & 0x3F);

  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (overlong || surrogate || value > 0x10FFFF) return kReplacementCharacter;
  return value;
}

struct HashKey {
  std::uint64_t k0;
  std::uint64_t k1;
};

HashKey make_hash_key() {
  std::uint64_t k0 = 0, k1 = 0;
  try {
    std::random_device device;
    k0 = (std::uint64_t{device()} << 32) ^ device();
    k1 = (std::uint64_t{device()} << 32) ^ device();
  } catch (...) {
    // No entropy source: the clock still varies the key between processes.
    k0 = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    k1 = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  }
  return {k0, k1 | 1};
}

const HashKey& hash_key() {
  static const HashKey key = make_hash_key();
  return key;
}

// Folds the 128-bit product of a and b into 64 bits.
std::uint64_t fold_multiply(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

}  // namespace

Result<BitString, BitStringParseError> BitString::parse(std::string_view text) {
  const std::size_t length = text.size();
  BitString bits;
  bits.words_ = WordVector(length / 64 + (length % 64 != 0));
  for (std::size_t i = 0; i < length; ++i) {
    const std::size_t offset = length - 1 - i;
    const char c = text[offset];
    if (c == '1') {
      bits.words_[i / 64] |= std::uint64_t{1} << (i % 64);
    } else if (c != '0') {
      return err(BitStringParseError{offset, character_ending_at(text, offset)});
    }
  }
  return bits;
}

std::string BitString::to_text(std::uint64_t width) const {
  if (width == 0) return {};
  std::string text(width, '0');
  const std::uint64_t whole_words = width / 64;
  const std::uint64_t partial_bits = width % 64;
  const std::uint64_t words_written =
      std::min<std::uint64_t>(words_.size(), whole_words + (partial_bits != 0));
  for (std::uint64_t j = 0; j < words_written; ++j) {
    std::uint64_t word = words_[j];
    if (j == whole_words) word &= (std::uint64_t{1} << partial_bits) - 1;
    for (; word != 0; word &= word - 1) {
      const std::uint64_t bit = j * 64 + static_cast<unsigned>(std::countr_zero(word));
      text[width - 1 - bit] = '1';
    }
  }
  return text;
}

std::size_t BitString::hash() const {
  const HashKey& key = hash_key();
  std::uint64_t h = fold_multiply(key.k0 ^ words_.size(), key.k1);
  for (const std::uint64_t word : words()) h = fold_multiply(h ^ word, key.k1);
  return static_cast<std::size_t>(fold_multiply(h, key.k0 | 1));
}

}  // namespace vemra
