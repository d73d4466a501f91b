#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "circuit/qubit.h"

namespace vemra {

// A set of qubits, walked in ascending qubit number: one sorted vector
// without repeats, so that a set made from a list takes one allocation and
// one sort, and a lookup is a binary search.
class QubitSet {
 public:
  using value_type = PhysicalQubit;
  using const_iterator = std::vector<PhysicalQubit>::const_iterator;
  using iterator = const_iterator;

  QubitSet() = default;
  // The qubits of a list in any order; repeats count once.
  explicit QubitSet(std::vector<PhysicalQubit> qubits) : qubits_(std::move(qubits)) {
    if (!std::is_sorted(qubits_.begin(), qubits_.end())) std::sort(qubits_.begin(), qubits_.end());
    qubits_.erase(std::unique(qubits_.begin(), qubits_.end()), qubits_.end());
  }
  QubitSet(std::initializer_list<PhysicalQubit> qubits)
      : QubitSet(std::vector<PhysicalQubit>(qubits)) {}
  template <class It>
  QubitSet(It first, It last) : QubitSet(std::vector<PhysicalQubit>(first, last)) {}

  // Whether the qubit was new. Quick at the end; elsewhere the qubits above
  // it move up, so a set of many is better made from its list.
  bool insert(PhysicalQubit qubit) {
    const auto at = std::lower_bound(qubits_.begin(), qubits_.end(), qubit);
    if (at != qubits_.end() && *at == qubit) return false;
    qubits_.insert(at, qubit);
    return true;
  }
  bool contains(PhysicalQubit qubit) const {
    return std::binary_search(qubits_.begin(), qubits_.end(), qubit);
  }

  std::size_t size() const { return qubits_.size(); }
  bool empty() const { return qubits_.empty(); }
  const_iterator begin() const { return qubits_.begin(); }
  const_iterator end() const { return qubits_.end(); }

  friend bool operator==(const QubitSet&, const QubitSet&) = default;

 private:
  std::vector<PhysicalQubit> qubits_;  // ascending, each once
};

}  // namespace vemra
