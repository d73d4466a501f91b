/*
 * Turns '0'/'1' text into packed 64-bit words and back, and hashes those words. parse reads the
 * text from its last character, so bit i of the key comes from the i-th character counted from the
 * right. to_text undoes that mapping for a width it is given, because the words do not record how
 * many characters they came from. hash covers the word count before the words, as equality does.
 */
#include "device/result/bit_string.h"

#include <algorithm>
#include <bit>

#include "util/seeded_hash.h"
#include "util/utf8.h"

namespace vemra {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace

Result<BitString, BitStringParseError> BitString::parse(std::string_view text) {
  const std::size_t length = text.size();
  BitString bits;
  // One word per started 64 characters: 64 characters give 1 word and 65 give 2.
  bits.words_ = Words(length / 64 + (length % 64 != 0));
  for (std::size_t i = 0; i < length; ++i) {
    // i counts from the right end, so for "0110" the pass with i = 1 reads offset 2, a '1', and
    // sets bit 1, giving the word 6.
    const std::size_t offset = length - 1 - i;
    const char c = text[offset];
    if (c == '1') {
      bits.words_[i / 64] |= std::uint64_t{1} << (i % 64);
    } else if (c != '0') {
      // The scan runs right to left, so the first bad character met is the rightmost one; a byte
      // run that does not decode is reported as U+FFFD at this same offset.
      const auto character = decode_utf8_ending_at(text, offset);
      return err(BitStringParseError{offset, character ? character->code : kReplacementCharacter});
    }
  }
  return bits;
}

std::string BitString::to_text(std::uint64_t width) const {
  if (width == 0) return {};
  std::string text(width, '0');
  const std::uint64_t whole_words = width / 64;
  const std::uint64_t partial_bits = width % 64;
  // Only words reaching into the first `width` bits are read: width 130 gives 2 whole words plus 1
  // partial, so at most 3, and a shorter string stops at its own size, leaving zeros.
  const std::uint64_t words_written =
      std::min<std::uint64_t>(words_.size(), whole_words + (partial_bits != 0));
  for (std::uint64_t j = 0; j < words_written; ++j) {
    std::uint64_t word = words_[j];
    // Keeps only the low partial_bits bits; with partial_bits 0 the loop never reaches index
    // whole_words, so the shift stays below 64.
    if (j == whole_words) word &= (std::uint64_t{1} << partial_bits) - 1;
    // Clearing the lowest set bit each pass costs one step per '1' rather than per bit.
    for (; word != 0; word &= word - 1) {
      const std::uint64_t bit = j * 64 + static_cast<unsigned>(std::countr_zero(word));
      text[width - 1 - bit] = '1';
    }
  }
  return text;
}

std::size_t BitString::hash() const {
  SeededHasher hasher;
  hasher.add(words_.size());
  for (const std::uint64_t word : words_) hasher.add(word);
  return hasher.finish();
}

}  // namespace vemra
