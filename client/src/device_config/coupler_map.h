#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/read.h"

namespace vemra::norvale {

// The overview's "coupler_map": coupler name -> the names of the qubits it
// couples. Held in ascending byte order of the coupler names, so that a walk
// over it, and whatever is built in that order, is the same on every run
// whatever order the document wrote; a name given twice keeps its last list.
// The lists share one store, so that a map of thousands of couplers takes a
// handful of allocations.
class CouplerMap {
 public:
  struct Coupler {
    std::string_view name;
    std::span<const std::string> qubits;
  };

  CouplerMap() = default;
  CouplerMap(std::initializer_list<std::pair<std::string, std::vector<std::string>>> couplers);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The coupler at `position` in name order.
  Coupler operator[](std::size_t position) const;

  // Adds a coupler in any order; settle() restores the map's order after.
  void append(std::string name, std::span<const std::string> qubits);
  // Sorts by name and keeps, of equal names, the one appended last.
  void settle();

 private:
  struct Entry {
    std::string name;
    std::size_t first = 0;  // the qubit names are qubits_[first, first + count)
    std::size_t count = 0;
  };

  std::vector<Entry> entries_;
  std::vector<std::string> qubits_;
};

// A JSON object whose values are lists of texts; anything else fails with
// "invalid type: {found}, expected a map", a value as a list of texts does.
Result<void, JsonError> read_into(json::Source& source, const json::Token& first, CouplerMap& out);

}  // namespace vemra::norvale
