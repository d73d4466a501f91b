#include "calibration/mitigate_counts.h"

#include <algorithm>
#include <new>
#include <vector>

#include "calibration/inverse_confusion.h"
#include "calibration/shot_count.h"

namespace vemra::norvale {
namespace {

// Bits below this are corrected one cache-sized block (32 KiB) at a time, all
// of them before the block is left; higher bits take passes over the whole
// vector, two bits to a pass.
constexpr std::size_t kBlockBits = 12;

struct Factor {
  std::size_t bit;
  Matrix2 inverse;
};

// The inverse of each measured qubit that needs correcting, by ascending
// bit. Identities change nothing and are left out.
std::vector<Factor> correction_factors(std::span<const Qubit> qubits,
                                       const ReadoutFidelityMap& fidelities) {
  std::vector<Factor> factors;
  for (std::size_t bit = 0; bit < qubits.size(); ++bit) {
    const ReadoutFidelities f = fidelities_of(fidelities, qubits[bit].index);
    const Matrix2 inverse = inverse_confusion_matrix(f.fidelity_0, f.fidelity_1);
    if (inverse != kIdentity2) factors.push_back({bit, inverse});
  }
  return factors;
}

// Every pair of outcomes that differ only in `f.bit` becomes f.inverse times
// the pair.
void apply_one(std::span<double> v, const Factor& f) {
  const std::size_t stride = std::size_t{1} << f.bit;
  const Matrix2& m = f.inverse;
  for (std::size_t base = 0; base < v.size(); base += 2 * stride) {
    double* zero = v.data() + base;
    double* one = zero + stride;
    for (std::size_t k = 0; k < stride; ++k) {
      const double a = zero[k];
      const double b = one[k];
      zero[k] = m[0] * a + m[1] * b;
      one[k] = m[2] * a + m[3] * b;
    }
  }
}

// apply_one(v, low) and then apply_one(v, high), in one pass: each group of
// four outcomes that differ only in those two bits is finished while it is
// at hand. The arithmetic is exactly that of the two passes.
void apply_two(std::span<double> v, const Factor& low, const Factor& high) {
  const std::size_t s = std::size_t{1} << low.bit;
  const std::size_t t = std::size_t{1} << high.bit;
  const Matrix2& a = low.inverse;
  const Matrix2& b = high.inverse;
  for (std::size_t outer = 0; outer < v.size(); outer += 2 * t) {
    for (std::size_t base = outer; base < outer + t; base += 2 * s) {
      double* v00 = v.data() + base;
      double* v01 = v00 + s;
      double* v10 = v00 + t;
      double* v11 = v10 + s;
      for (std::size_t k = 0; k < s; ++k) {
        const double x00 = a[0] * v00[k] + a[1] * v01[k];
        const double x01 = a[2] * v00[k] + a[3] * v01[k];
        const double x10 = a[0] * v10[k] + a[1] * v11[k];
        const double x11 = a[2] * v10[k] + a[3] * v11[k];
        v00[k] = b[0] * x00 + b[1] * x10;
        v10[k] = b[2] * x00 + b[3] * x10;
        v01[k] = b[0] * x01 + b[1] * x11;
        v11[k] = b[2] * x01 + b[3] * x11;
      }
    }
  }
}

// The factors in ascending order of bit, two to a pass.
void apply_in_pairs(std::span<double> v, std::span<const Factor> factors) {
  std::size_t i = 0;
  for (; i + 1 < factors.size(); i += 2) apply_two(v, factors[i], factors[i + 1]);
  if (i < factors.size()) apply_one(v, factors[i]);
}

void apply_factors(std::span<double> v, std::span<const Factor> factors) {
  const auto high = std::find_if(factors.begin(), factors.end(),
                                 [](const Factor& f) { return f.bit >= kBlockBits; });
  const std::span<const Factor> low(factors.begin(), high);
  if (!low.empty()) {
    const std::size_t block = std::min(v.size(), std::size_t{1} << kBlockBits);
    for (std::size_t start = 0; start < v.size(); start += block)
      apply_in_pairs(v.subspan(start, block), low);
  }
  apply_in_pairs(v, std::span<const Factor>(high, factors.end()));
}

// A probability below 0 becomes 0 and one above 1 becomes 1; NaN stays NaN.
double clamp_probability(double p) { return p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p); }

// The outcome's number: its key's low n bits, the bits its text shows.
std::uint64_t state_number(const BitString& key, std::size_t n) {
  const auto words = key.words();
  return words.empty() ? 0 : words[0] & ((std::uint64_t{1} << n) - 1);
}

// The key of an outcome number, as reading its n-character text would give.
BitString key_of(std::uint64_t state, std::size_t n) {
  return n == 0 ? BitString() : BitString{state};
}

Counts corrected(const Counts& counts, std::span<const Qubit> qubits, std::uint64_t shots,
                 const ReadoutFidelityMap& fidelities, std::pmr::memory_resource* memory) {
  const std::size_t n = qubits.size();
  std::pmr::vector<double> p(std::size_t{1} << n, 0.0, memory);

  std::uint64_t total = 0;  // wraps, as the counts' own total does
  for (const auto& [key, count] : counts) total += count;
  const double scale = 1.0 / static_cast<double>(total);
  for (const auto& [key, count] : counts)
    p[state_number(key, n)] += static_cast<double>(count) * scale;

  apply_factors(p, correction_factors(qubits, fidelities));

  double sum = -0.0;
  for (const double x : p) sum += clamp_probability(x);
  const bool renormalise = sum > 1e-15;

  const auto shots_f = static_cast<double>(shots);
  Counts out;
  for (std::size_t state = 0; state < p.size(); ++state) {
    double x = clamp_probability(p[state]);
    if (!(x > 0.0)) continue;
    if (renormalise) x /= sum;
    // Most outcomes of a wide result round to no count; only the rest need
    // the full rounding.
    if (!(x * shots_f >= 0.5)) continue;
    if (const std::uint64_t count = shot_count(x, shots); count > 0)
      out.emplace(key_of(state, n), count);
  }
  return out;
}

}  // namespace

Result<Counts, MitigationError> mitigate_counts(const Counts& counts, std::span<const Qubit> qubits,
                                                std::uint64_t shots,
                                                const ReadoutFidelityMap& fidelities,
                                                std::pmr::memory_resource* memory) {
  const std::size_t n = qubits.size();
  if (n > kMaxMitigatedQubits) return err(MitigationError{MitigationError::Kind::TooManyQubits, n});
  try {
    return corrected(counts, qubits, shots, fidelities, memory);
  } catch (const std::bad_alloc&) {
    return err(MitigationError{MitigationError::Kind::OutOfMemory, n});
  }
}

}  // namespace vemra::norvale
