#pragma once

// A set that remembers the order in which its elements were first inserted;
// elements are reachable by position and found by hash.

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "debug/debug_writer.h"

namespace vemra {

template <class T, class Hash = std::hash<T>>
class InsertionOrderedSet {
 public:
  InsertionOrderedSet() = default;
  InsertionOrderedSet(std::initializer_list<T> values) {
    for (const T& value : values) insert(value);
  }

  // The element's position, and whether it was new.
  std::pair<std::size_t, bool> insert(T value) {
    if (auto found = position_of(value)) return {*found, false};
    const std::size_t position = items_.size();
    index_.emplace(value, position);
    items_.push_back(std::move(value));
    return {position, true};
  }

  std::optional<std::size_t> position_of(const T& value) const {
    auto it = index_.find(value);
    if (it == index_.end()) return std::nullopt;
    return it->second;
  }
  bool contains(const T& value) const { return index_.contains(value); }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](std::size_t position) const { return items_[position]; }
  // Null past the end.
  const T* get(std::size_t position) const {
    return position < items_.size() ? &items_[position] : nullptr;
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T> items_;
  std::unordered_map<T, std::size_t, Hash> index_;
};

// Written as a set, in insertion order: "{a, b}".
template <class T, class Hash>
void write_debug(DebugWriter& w, const InsertionOrderedSet<T, Hash>& set) {
  w.set().entries(set).finish();
}

}  // namespace vemra
