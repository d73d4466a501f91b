/*
 * Builds the readout-correction inverse as one dense matrix and applies it to counts turned into
 * probabilities, then clamps, renormalizes and turns the result back into shot counts.
 * dense_inverse feeds dense_mitigate_counts, and outcome keys pass through their n-character bit
 * text, whose first character is the highest index bit.
 */
#pragma once

// The correction done the long way, with the full 2^n x 2^n inverse built by
// Kronecker products and a dense matrix-vector product: 8 * 4^n bytes and
// 4^n steps. Tests and benchmarks hold the in-place correction against it;
// the library never uses it.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "calibration/inverse_confusion.h"
#include "calibration/readout_fidelity_map.h"
#include "calibration/shot_count.h"
#include "calibration/testing/kron.h"
#include "circuit/qubit.h"
#include "device/result/execution_result.h"

namespace vemra::norvale::testing {

inline std::vector<double> dense_inverse(std::span<const Qubit> qubits,
                                         const ReadoutFidelityMap& fidelities) {
  std::vector<double> m{1.0};
  // Walking the qubits from last to first puts qubits[0] on the lowest bit of the index, since
  // kron adds each new factor as the low bit; qubits[n-1] ends up on the highest.
  for (std::size_t i = qubits.size(); i-- > 0;) {
    const ReadoutFidelities f = fidelities_of(fidelities, qubits[i].index);
    m = kron(m, inverse_confusion_matrix(f.fidelity_0, f.fidelity_1));
  }
  return m;
}

inline Counts dense_mitigate_counts(const Counts& counts, std::span<const Qubit> qubits,
                                    std::uint64_t shots, const ReadoutFidelityMap& fidelities) {
  const std::size_t n = qubits.size();
  const std::size_t d = std::size_t{1} << n;

  std::uint64_t total = 0;
  for (const auto& [key, count] : counts) total += count;
  const double scale = 1.0 / static_cast<double>(total);
  std::map<std::string, double> by_text;
  for (const auto& [key, count] : counts)
    by_text[key.to_text(n)] += static_cast<double>(count) * scale;

  const std::vector<double> m = dense_inverse(qubits, fidelities);
  std::vector<double> p(d, 0.0);
  for (const auto& [text, probability] : by_text)
    p[n == 0 ? 0 : std::stoull(text, nullptr, 2)] = probability;

  std::vector<double> r(d);
  for (std::size_t k = 0; k < d; ++k) {
    double sum = +0.0;
    for (std::size_t j = 0; j < d; ++j) sum += m[k * d + j] * p[j];
    r[k] = sum;
  }
  for (double& x : r) x = x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x);
  double s = -0.0;
  for (const double x : r) s += x;
  // A sum at or below 1e-15 is left unscaled rather than divided by a near-zero total.
  if (s > 1e-15)
    for (double& x : r) x /= s;

  Counts out;
  for (std::size_t k = 0; k < d; ++k) {
    if (!(r[k] > 0.0)) continue;
    std::string text(n, '0');
    for (std::size_t c = 0; c < n; ++c)
      if ((k >> (n - 1 - c)) & 1) text[c] = '1';
    // Outcomes whose rounded count is zero are dropped; e.g. 0.0004 of 1000 shots gives 0.4, which
    // rounds to 0.
    if (const std::uint64_t count = shot_count(r[k], shots); count > 0)
      out[BitString::parse(text).value()] = count;
  }
  return out;
}

}  // namespace vemra::norvale::testing
