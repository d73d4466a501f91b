#include "client/shot_rows.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>

#include "client/row_tally.h"
#include "json/text_source.h"

namespace vemra::norvale {
namespace {

using json::Token;

// A JSON integer that is not negative, whatever the source made of it.
std::optional<std::uint64_t> non_negative_integer(const Token& token) {
  if (token.kind == Token::Kind::UInt) return token.uint_value;
  if (token.kind == Token::Kind::Int && token.int_value >= 0)
    return static_cast<std::uint64_t>(token.int_value);
  return std::nullopt;
}

bool is_integer_one(const Token& token) { return non_negative_integer(token) == 1u; }

template <class S>
Result<std::vector<Qubit>, JsonError> read_qubit_row(S& source) {
  std::vector<Qubit> qubits;
  while (true) {
    VEMRA_TRY(const bool more, source.next_element());
    if (!more) return qubits;
    VEMRA_TRY(const Token& element, source.value());
    if (const auto index = non_negative_integer(element))
      qubits.push_back(Qubit{static_cast<std::uint32_t>(*index)});
    else
      VEMRA_TRY_VOID(source.skip_rest(element));
  }
}

// The bits of one shot row. Clearing it for the next row clears only what
// the last row set, so that a row costs its own length and not the qubit
// row's width: rows that are not shots may be many and short.
class ShotBits {
 public:
  explicit ShotBits(std::size_t width) : words_((width + 63) / 64) {}

  std::span<const std::uint64_t> words() const { return words_; }
  // Between two clears, bits are set in increasing order.
  void set(std::size_t bit) {
    words_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    written_ = bit / 64 + 1;
  }
  void clear() {
    std::fill_n(words_.begin(), written_, 0);
    written_ = 0;
  }

 private:
  std::vector<std::uint64_t> words_;
  std::size_t written_ = 0;  // the words from this one on are all 0
};

// Reads the rest of one shot row into `bits`; whether it has exactly `width`
// elements.
template <class S>
Result<bool, JsonError> read_shot(S& source, std::size_t width, ShotBits& bits) {
  bits.clear();
  std::size_t i = 0;
  while (true) {
    if constexpr (std::is_same_v<S, json::TextSource>) {
      if (const int digit = source.next_digit(); digit >= 0) {
        if (i < width && digit == 1) bits.set(i);
        ++i;
        continue;
      }
    }
    VEMRA_TRY(const bool more, source.next_element());
    if (!more) return i == width;
    // Taken by reference: the token is not copied for every element.
    VEMRA_TRY(const Token& element, source.value());
    if (i < width && is_integer_one(element)) bits.set(i);
    VEMRA_TRY_VOID(source.skip_rest(element));
    ++i;
  }
}

}  // namespace

template <class S>
Result<std::optional<ShotCounts>, JsonError> read_shot_counts(S& source, const Token& first) {
  const std::optional<ShotCounts> nothing;
  if (first.kind != Token::Kind::Array) {
    VEMRA_TRY_VOID(source.skip_rest(first));
    return nothing;
  }
  VEMRA_TRY(const bool any, source.next_element());
  if (!any) return nothing;
  VEMRA_TRY(const Token& head, source.value());
  if (head.kind != Token::Kind::Array) {
    VEMRA_TRY_VOID(source.skip_rest(head));
    VEMRA_TRY_VOID(source.skip_rest(first));
    return nothing;
  }

  ShotCounts out;
  VEMRA_TRY(out.qubits, read_qubit_row(source));
  const std::size_t width = out.qubits.size();
  if (width == 0) {
    VEMRA_TRY_VOID(source.skip_rest(first));
    return nothing;
  }
  ShotBits bits(width);
  RowTally tally(bits.words().size());
  while (true) {
    VEMRA_TRY(const bool more, source.next_element());
    if (!more) break;
    VEMRA_TRY(const Token& row, source.value());
    if (row.kind != Token::Kind::Array) {
      VEMRA_TRY_VOID(source.skip_rest(row));
      continue;
    }
    VEMRA_TRY(const bool whole, read_shot(source, width, bits));
    if (whole) tally.add(bits.words());
  }
  if (tally.empty()) return nothing;
  out.counts = tally.take_counts();
  return std::optional<ShotCounts>(std::move(out));
}

template Result<std::optional<ShotCounts>, JsonError> read_shot_counts(json::Source&, const Token&);
template Result<std::optional<ShotCounts>, JsonError> read_shot_counts(json::TextSource&,
                                                                       const Token&);

}  // namespace vemra::norvale
