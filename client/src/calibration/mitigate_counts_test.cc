/*
 * Checks mitigate_counts against hand-worked cases and against testing::dense_mitigate_counts, the
 * dense product, on random and wide inputs, then checks its two errors. Helpers turn text-keyed
 * maps into Counts and back, so expectations read as bit strings whose left character is the last
 * measured qubit. random_case draws a device and a shot histogram from one generator, so each seed
 * always gives the same case. A memory resource that refuses every allocation shows whether the
 * width limit is checked before anything is allocated, and whether a refused allocation becomes an
 * error.
 */
#include "calibration/mitigate_counts.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "calibration/testing/dense_mitigation.h"

namespace vemra::norvale {
namespace {

using TextCounts = std::map<std::string, std::uint64_t>;

// Builds Counts from bit-string text so that inputs read as they are written; the source is a
// std::map, so no text appears twice.
Counts counts_of(const TextCounts& texts) {
  Counts counts;
  for (const auto& [text, n] : texts) counts[BitString::parse(text).value()] = n;
  return counts;
}

// Writes each key at `width` characters, the measured-qubit count at every call here, so that
// results compare outcome by outcome as text.
TextCounts texts_of(const Counts& counts, std::size_t width) {
  TextCounts texts;
  for (const auto& [key, n] : counts) texts[key.to_text(width)] = n;
  return texts;
}

std::vector<Qubit> qubits_of(std::initializer_list<std::uint32_t> numbers) {
  std::vector<Qubit> qubits;
  for (std::uint32_t q : numbers) qubits.push_back(Qubit{q});
  return qubits;
}

// Each case goes through both the in-place correction and the dense product; the dense one must
// match `expected` unless the case gives its own `dense` answer.
TEST(MitigateCounts, WorkedExamples) {
  constexpr std::uint64_t kMaxCount = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    const char* what;
    std::vector<Qubit> qubits;
    ReadoutFidelityMap fidelities;
    TextCounts counts;
    std::uint64_t shots;
    TextCounts expected;
    // What the dense product gives where it rounds a tie the other way.
    std::optional<TextCounts> dense = std::nullopt;
  };
  // Worked numbers for one qubit at 0.9 and 0.8: the confusion matrix is [[0.9, 0.2], [0.1, 0.8]]
  // with determinant 0.7, so (0.6, 0.4) becomes (0.4/0.7, 0.3/0.7) = (0.571, 0.429), which is
  // 57/43 of 100 shots. At 0.9 and 0.9, (1, 0) becomes (1.125, -0.125) and is clamped to (1, 0).
  // At 0.2 and 0.2 the determinant is -0.6, and (1, 0) becomes (-0.33, 1.33) and then (0, 1). For
  // saturation, kMaxCount as a double is 2^64, past the range.
  const Case cases[] = {
      {"one qubit",
       qubits_of({0}),
       {{0, {0.9, 0.8}}},
       {{"0", 60}, {"1", 40}},
       100,
       {{"0", 57}, {"1", 43}}},
      {"counts follow the shots, not the old total",
       qubits_of({0}),
       {{0, {0.9, 0.8}}},
       {{"0", 60}, {"1", 40}},
       1000,
       {{"0", 571}, {"1", 429}}},
      {"a determinant of 0 leaves the qubit alone",
       qubits_of({0}),
       {{0, {0.5, 0.5}}},
       {{"0", 3}, {"1", 1}},
       1000,
       {{"0", 750}, {"1", 250}}},
      {"no measured qubit in the map: rescaled only",
       qubits_of({2, 5}),
       {{9, {0.9, 0.8}}},
       {{"01", 1}, {"10", 3}},
       8,
       {{"01", 2}, {"10", 6}}},
      {"qubit 7, measured second, is the left character",
       qubits_of({3, 7}),
       {{7, {0.9, 0.8}}},
       {{"00", 60}, {"10", 40}},
       100,
       {{"00", 57}, {"10", 43}}},
      {"a negative probability is clamped and its key disappears",
       qubits_of({0}),
       {{0, {0.9, 0.9}}},
       {{"0", 100}},
       100,
       {{"0", 100}}},
      {"halves round away from zero",
       qubits_of({0}),
       {},
       {{"0", 1}, {"1", 1}},
       1,
       {{"0", 1}, {"1", 1}}},
      {"fidelities below one half are used as they are",
       qubits_of({0}),
       {{0, {0.2, 0.2}}},
       {{"0", 100}},
       100,
       {{"1", 100}}},
      {"counts saturate", qubits_of({0}), {}, {{"1", 1}}, kMaxCount, {{"1", kMaxCount}}},
      // "01" is 2.5 shots exactly; floating-point noise picks the side.
      {"a tie within rounding noise",
       qubits_of({0, 1}),
       {{0, {0.53, 0.91}}, {1, {0.94, 0.70}}},
       {{"00", 1}, {"01", 7}, {"10", 6}, {"11", 6}},
       8,
       {{"01", 3}, {"10", 5}},
       TextCounts{{"01", 2}, {"10", 5}}},
  };
  // The width passed to texts_of is the number of measured qubits, so that keys print the same way
  // for both functions.
  for (const Case& c : cases) {
    const Counts counts = counts_of(c.counts);
    auto mitigated = mitigate_counts(counts, c.qubits, c.shots, c.fidelities);
    ASSERT_TRUE(mitigated.ok()) << c.what;
    EXPECT_EQ(texts_of(mitigated.value(), c.qubits.size()), c.expected) << c.what;
    EXPECT_EQ(texts_of(testing::dense_mitigate_counts(counts, c.qubits, c.shots, c.fidelities),
                       c.qubits.size()),
              c.dense.value_or(c.expected))
        << c.what << " (dense)";
  }
}

// Random devices and results; many keys come out negative and are clamped.
struct RandomCase {
  // Measured qubits in the order their bits take, bit i being qubits[i].
  std::vector<Qubit> qubits;
  ReadoutFidelityMap fidelities;
  Counts counts;
  std::uint64_t shots;
};

// Qubit numbers are a shuffle of 0 to 63, so the measured qubits are distinct and out of order.
// About one in six is left out of the map and one in six gets 0.5 and 0.5 (determinant 0, left
// alone). The rest draw from [0.55, 1.0], so their determinant f0 + f1 - 1 is at least 0.1.
RandomCase random_case(std::size_t n, std::mt19937_64& rng) {
  RandomCase c;
  std::vector<std::uint32_t> numbers(64);
  for (std::uint32_t q = 0; q < numbers.size(); ++q) numbers[q] = q;
  std::shuffle(numbers.begin(), numbers.end(), rng);
  std::uniform_real_distribution<double> fidelity(0.55, 1.0);
  for (std::size_t i = 0; i < n; ++i) {
    c.qubits.push_back(Qubit{numbers[i]});
    switch (rng() % 6) {
      case 0:
        break;  // not in the map
      case 1:
        c.fidelities.insert_or_assign(numbers[i], {0.5, 0.5});
        break;
      default:
        c.fidelities.insert_or_assign(numbers[i], {fidelity(rng), fidelity(rng)});
    }
  }
  // A few unmeasured qubits in the map change nothing.
  c.fidelities.insert_or_assign(numbers[63], {0.7, 0.6});

  // Shots around a few peaks, each bit flipped now and then.
  const std::uint64_t mask = (std::uint64_t{1} << n) - 1;
  // `mask` holds n bits; n stays below 64 at every call here, so the shift is defined.
  const std::uint64_t peaks[] = {rng() & mask, rng() & mask, rng() & mask};
  // Each row adds one count, so the counts total between 1 and 3000.
  const std::size_t rows = 1 + rng() % 3000;
  for (std::size_t r = 0; r < rows; ++r) {
    std::uint64_t state = peaks[rng() % 3];
    for (std::size_t bit = 0; bit < n; ++bit)
      if (rng() % 12 == 0) state ^= std::uint64_t{1} << bit;
    ++c.counts[BitString{state}];
  }
  // Drawn apart from the count total, so rescaling to the shots is exercised up and down.
  c.shots = 1 + rng() % 100000;
  return c;
}

TEST(MitigateCounts, AgreesWithTheDenseProductOnRandomInputs) {
  for (std::size_t n = 1; n <= 10; ++n) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      // Seed n * 1000 + seed gives each (n, seed) pair its own case.
      std::mt19937_64 rng(n * 1000 + seed);
      const RandomCase c = random_case(n, rng);
      auto mitigated = mitigate_counts(c.counts, c.qubits, c.shots, c.fidelities);
      ASSERT_TRUE(mitigated.ok());
      EXPECT_EQ(
          texts_of(mitigated.value(), n),
          texts_of(testing::dense_mitigate_counts(c.counts, c.qubits, c.shots, c.fidelities), n))
          << "n " << n << ", seed " << seed;
    }
  }
}

TEST(MitigateCounts, WideResultsAgreeWithTheDenseProductOfTheirCalibratedQubits) {
  // 16 measured qubits of which five are calibrated, at bits 1, 5, 12, 13
  // and 15, and only those vary: the correction is that of the five alone,
  // whatever way the wide vector is worked through.
  const std::size_t wide = 16;
  // The bits of the wide outcome that carry the five calibrated qubits; every other bit stays 0 in
  // every key.
  const std::size_t spots[] = {1, 5, 12, 13, 15};
  std::mt19937_64 rng(16);
  const RandomCase narrow = random_case(std::size(spots), rng);

  std::vector<Qubit> qubits;
  // Numbers from 1000 up are not in narrow.fidelities, whose keys are below 64, so these qubits
  // are read perfectly and their passes change nothing.
  for (std::uint32_t q = 0; q < wide; ++q) qubits.push_back(Qubit{1000 + q});
  for (std::size_t i = 0; i < std::size(spots); ++i) qubits[spots[i]] = narrow.qubits[i];
  // Moves bit i of a narrow outcome to bit spots[i]; for example, narrow 0b00011 sets bits 1 and
  // 5, giving 34.
  const auto spread = [&](std::uint64_t state) {
    std::uint64_t out = 0;
    for (std::size_t i = 0; i < std::size(spots); ++i)
      if ((state >> i) & 1) out |= std::uint64_t{1} << spots[i];
    return BitString{out};
  };
  Counts counts;
  // A five-bit key fits in its first word.
  for (const auto& [key, n] : narrow.counts) counts[spread(key.words()[0])] = n;

  Counts expected;
  for (const auto& [key, n] : testing::dense_mitigate_counts(narrow.counts, narrow.qubits,
                                                             narrow.shots, narrow.fidelities))
    expected[spread(key.words()[0])] = n;
  // Same shots and fidelities as the narrow run, so the only difference is the eleven idle bits.
  auto mitigated = mitigate_counts(counts, qubits, narrow.shots, narrow.fidelities);
  ASSERT_TRUE(mitigated.ok());
  EXPECT_EQ(texts_of(mitigated.value(), wide), texts_of(expected, wide));
}

// Refuses every allocation and notes what was asked for.
class RefusingMemory : public std::pmr::memory_resource {
 public:
  std::size_t requested = 0;

 private:
  // Adds up the bytes before throwing, so a case can tell "never asked" (0) from "asked and
  // refused".
  void* do_allocate(std::size_t bytes, std::size_t) override {
    requested += bytes;
    throw std::bad_alloc();
  }
  // Nothing is ever handed out, so there is nothing to release.
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
};

// Qubits 0 to n-1, none of them in the empty map the test passes.
std::vector<Qubit> first_qubits(std::size_t n) {
  std::vector<Qubit> qubits;
  for (std::uint32_t q = 0; q < n; ++q) qubits.push_back(Qubit{q});
  return qubits;
}

TEST(MitigateCounts, TooWideOrOutOfMemoryIsAnErrorNotCounts) {
  struct Case {
    std::size_t measured;
    MitigationError error;
    const char* message;
    std::size_t requested;
  };
  const Case cases[] = {
      // Past the limit nothing is even asked for.
      {25,
       {MitigationError::Kind::TooManyQubits, 25},
       "readout-error mitigation handles at most 24 measured qubits (a 128 MiB probability "
       "vector); this result has 25 measured qubits",
       0},
      // At the limit the one vector of 128 MiB is asked for, and refused here.
      {24,
       {MitigationError::Kind::OutOfMemory, 24},
       "not enough memory for readout-error mitigation of 24 measured qubits",
       std::size_t{128} << 20},
  };
  // A fresh resource for each case, so `requested` counts only that call's requests.
  for (const Case& c : cases) {
    RefusingMemory memory;
    const Counts counts{{BitString{1}, 5}};
    // Empty fidelities: the error can come only from the width or from the memory.
    auto mitigated = mitigate_counts(counts, first_qubits(c.measured), 10, {}, &memory);
    ASSERT_FALSE(mitigated.ok());
    EXPECT_EQ(mitigated.error(), c.error);
    EXPECT_EQ(mitigated.error().message(), c.message);
    EXPECT_EQ(memory.requested, c.requested);
  }
}

}  // namespace
}  // namespace vemra::norvale
