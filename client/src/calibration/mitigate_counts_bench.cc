// Readout-error mitigation at growing widths, next to the dense product it
// replaces and to the memory-bandwidth bound of its passes, then the fidelity
// map built from qubit names chosen to collide against one built from random
// ones. Prints one table and one line; the figures compare runs with each
// other, so one program times them all rather than the benchmark library.
//
//   build/client/vemra_calibration_bench

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

#include <string>

#include "calibration/mitigate_counts.h"
#include "calibration/readout_fidelity_map.h"
#include "calibration/testing/dense_mitigation.h"

// Every allocation of the program is counted, so that a run's peak extra
// memory is what it held at most above what was held when it began.
namespace {
std::atomic<std::size_t> held_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

void* counted(void* p) {
  if (!p) throw std::bad_alloc();
  const std::size_t now = held_bytes += malloc_usable_size(p);
  std::size_t peak = peak_bytes.load();
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void uncounted(void* p) {
  if (!p) return;
  held_bytes -= malloc_usable_size(p);
  std::free(p);
}
void* aligned(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::size_t>(align);
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}
}  // namespace

void* operator new(std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void* operator new[](std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void* operator new(std::size_t size, std::align_val_t a) { return counted(aligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return counted(aligned(size, a)); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }

namespace vemra::norvale {
namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double seconds;           // the fastest of the repeats
  std::size_t extra_bytes;  // the most held above the start, in any repeat
};

// Repeats `work` until it has run at least `min_repeats` times and for at
// least a quarter of a second in all.
template <class Work>
Run measure(Work work, int min_repeats = 3) {
  Run run{1e300, 0};
  double spent = 0;
  for (int repeat = 0; repeat < min_repeats || spent < 0.25; ++repeat) {
    const std::size_t before = held_bytes.load();
    peak_bytes = before;
    const auto start = Clock::now();
    work();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.seconds = std::min(run.seconds, seconds);
    run.extra_bytes = std::max(run.extra_bytes, peak_bytes.load() - before);
    spent += seconds;
  }
  return run;
}

// Bytes per second that memcpy moves between two buffers far larger than
// the caches: the speed of one read-and-write pass.
double copy_speed() {
  const std::size_t bytes = std::size_t{256} << 20;
  std::vector<char> from(bytes, 1), to(bytes, 0);
  const Run run = measure([&] {
    std::memcpy(to.data(), from.data(), bytes);
    std::swap(from, to);
  });
  return static_cast<double>(bytes) / run.seconds;
}

struct Input {
  std::vector<Qubit> qubits;
  ReadoutFidelityMap fidelities;
  Counts counts;
  std::uint64_t shots = 10000;
};

// Every measured qubit calibrated; the shots fall around a few outcomes.
Input input(std::size_t n) {
  std::mt19937_64 rng(n);
  std::uniform_real_distribution<double> fidelity(0.85, 0.99);
  Input in;
  for (std::uint32_t q = 0; q < n; ++q) {
    in.qubits.push_back(Qubit{q});
    in.fidelities.insert_or_assign(q, {fidelity(rng), fidelity(rng)});
  }
  const std::uint64_t mask = (std::uint64_t{1} << n) - 1;
  const std::uint64_t peaks[] = {rng() & mask, rng() & mask, rng() & mask, rng() & mask};
  for (std::uint64_t shot = 0; shot < in.shots; ++shot) {
    std::uint64_t state = peaks[shot % 4];
    for (std::size_t bit = 0; bit < n; ++bit)
      if (rng() % 16 == 0) state ^= std::uint64_t{1} << bit;
    ++in.counts[BitString{state}];
  }
  return in;
}

// A calibration naming `count` qubits, the k-th by number(k).
template <class Number>
ReadoutCalibration calibration_naming(std::uint32_t count, Number number) {
  ReadoutCalibration calibration;
  for (std::uint32_t k = 0; k < count; ++k) {
    calibration.qubits.push_back("Q" + std::to_string(number(k)));
    calibration.fidelity_0.push_back(0.95);
    calibration.fidelity_1.push_back(0.9);
  }
  return calibration;
}

// Whether names chosen to share one bucket of a table hashed by identity
// (multiples of 42043, a bucket count such a table takes for 40000 entries)
// build the map about as fast as random names do.
bool fidelity_map_resists_chosen_names() {
  constexpr std::uint32_t kNames = 40000;
  std::mt19937 rng(1);
  const ReadoutCalibration chosen =
      calibration_naming(kNames, [](std::uint32_t k) { return k * 42043u; });
  const ReadoutCalibration random =
      calibration_naming(kNames, [&](std::uint32_t) { return static_cast<std::uint32_t>(rng()); });
  std::size_t entries = 0;
  const Run chosen_run = measure([&] { entries += fidelity_map(chosen).size(); });
  const Run random_run = measure([&] { entries += fidelity_map(random).size(); });
  const double ratio = chosen_run.seconds / random_run.seconds;
  const bool met = ratio <= 3 && entries > 0;
  std::printf(
      "\nfidelity map of %u names: chosen to collide %.3fms, random %.3fms, ratio %.2f "
      "(target at most 3): %s\n",
      kNames, chosen_run.seconds * 1e3, random_run.seconds * 1e3, ratio, met ? "met" : "MISSED");
  return met;
}

double mib(std::size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

int run() {
  constexpr std::size_t kDenseUpTo = 12;  // 8 * 4^12 bytes = 128 MiB for its matrix
  const double speed = copy_speed();
  std::printf("copy speed: %.2f GB/s (one read-and-write pass of a buffer)\n\n", speed / 1e9);
  std::printf("%3s %12s %12s %12s %12s %12s %12s %9s\n", "n", "in place", "extra MiB", "dense",
              "dense MiB", "dense/in", "bound", "in/bound");

  bool met = true;
  double dense_last = 0;
  std::size_t dense_last_n = 0;
  for (const std::size_t n : {4, 8, 10, 12, 14, 16, 20, 24}) {
    const Input in = input(n);
    Counts out;
    const Run fast = measure(
        [&] { out = mitigate_counts(in.counts, in.qubits, in.shots, in.fidelities).value(); });
    const double bound =
        static_cast<double>(n) * sizeof(double) * static_cast<double>(1ull << n) / speed;
    std::printf("%3zu %10.3fms %12.3f", n, fast.seconds * 1e3, mib(fast.extra_bytes));

    if (n <= kDenseUpTo) {
      Counts dense_out;
      const Run dense = measure(
          [&] {
            dense_out =
                testing::dense_mitigate_counts(in.counts, in.qubits, in.shots, in.fidelities);
          },
          1);
      if (dense_out != out) {
        std::printf("\nthe in-place and dense corrections differ at n = %zu\n", n);
        return 1;
      }
      dense_last = dense.seconds;
      dense_last_n = n;
      std::printf(" %10.3fms %12.3f %12.0f", dense.seconds * 1e3, mib(dense.extra_bytes),
                  dense.seconds / fast.seconds);
    } else if (n == 14) {
      // The dense product grows as 4^n: scaled up from the widest one timed.
      const double extrapolated =
          dense_last * static_cast<double>(1ull << (2 * (n - dense_last_n)));
      const double ratio = extrapolated / fast.seconds;
      met = met && ratio >= 1000;
      std::printf(" %9.0fms* %12.0f %12.0f", extrapolated * 1e3, mib(sizeof(double) << (2 * n)),
                  ratio);
    } else {
      std::printf(" %12s %12s %12s", "-", "-", "-");
    }
    if (n >= 20) met = met && fast.seconds <= 3 * bound;
    std::printf(" %10.3fms %9.2f\n", bound * 1e3, fast.seconds / bound);
  }
  std::printf(
      "\n* extrapolated: the widest dense time times 4 per qubit; its MiB are the matrix alone.\n"
      "bound: n passes over 8 * 2^n bytes at the copy speed.\n"
      "targets (at 14 qubits at least 1000 times faster than dense; at 20 to 24 within 3 times "
      "the bound): %s\n",
      met ? "met" : "MISSED");
  met = fidelity_map_resists_chosen_names() && met;
  return met ? 0 : 1;
}

}  // namespace
}  // namespace vemra::norvale

int main() { return vemra::norvale::run(); }
