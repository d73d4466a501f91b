#pragma once

#include <cstddef>
#include <initializer_list>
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
// All names share one store, so that a map of thousands of couplers takes a
// handful of allocations.
class CouplerMap {
 public:
  // The names of one coupler's qubits, views into the map.
  class QubitNames {
   public:
    std::size_t size() const { return count_; }
    std::string_view operator[](std::size_t i) const { return map_->text_of(map_->qubits_[first_ + i]); }

   private:
    friend class CouplerMap;
    QubitNames(const CouplerMap* map, std::size_t first, std::size_t count)
        : map_(map), first_(first), count_(count) {}
    const CouplerMap* map_;
    std::size_t first_;
    std::size_t count_;
  };

  struct Coupler {
    std::string_view name;
    QubitNames qubits;
  };

  CouplerMap() = default;
  CouplerMap(std::initializer_list<std::pair<std::string, std::vector<std::string>>> couplers);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The coupler at `position` in name order.
  Coupler operator[](std::size_t position) const {
    const Entry& entry = entries_[position];
    return {text_of(entry.name), QubitNames(this, entry.first_qubit, entry.qubit_count)};
  }

  // Adds a coupler in any order: its name, then its qubits' names one by one;
  // settle() restores the map's order after.
  void begin_coupler(std::string_view name);
  void add_qubit(std::string_view name);
  // Sorts by name and keeps, of equal names, the one added last.
  void settle();

 private:
  // Where a name lies in text_.
  struct Span {
    std::size_t begin = 0;
    std::size_t length = 0;
  };
  struct Entry {
    Span name;
    std::size_t first_qubit = 0;  // the qubits are qubits_[first_qubit, first_qubit + qubit_count)
    std::size_t qubit_count = 0;
  };

  std::string_view text_of(Span span) const {
    return std::string_view(text_).substr(span.begin, span.length);
  }
  Span stored(std::string_view text);

  std::string text_;  // every name, back to back
  std::vector<Entry> entries_;
  std::vector<Span> qubits_;
};

// A JSON object whose values are lists of texts; anything else fails with
// "invalid type: {found}, expected a map", a value as a list of texts does.
Result<void, JsonError> read_into(json::Source& source, const json::Token& first, CouplerMap& out);

}  // namespace vemra::norvale
