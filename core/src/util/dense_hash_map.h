#pragma once

// A hash map whose entries sit side by side in one vector, in the order their
// keys were first stored, and are found through a FlatHashMap of their
// positions: storing an entry allocates nothing once the map has room, which
// a node-based map cannot offer. Entries are never removed. Its order is not
// part of any interface.

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "util/flat_hash_map.h"

namespace vemra {

template <class K, class V, class Hash = SeededHash<K>>
class DenseHashMap {
 public:
  using value_type = std::pair<K, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  // Room for `count` entries.
  void reserve(std::size_t count) {
    entries_.reserve(count);
    positions_.reserve(count);
  }

  // Stores `value` under `key`, replacing an earlier value.
  void insert_or_assign(const K& key, V value) {
    const auto [position, added] = positions_.try_emplace(key, entries_.size());
    if (added) {
      entries_.emplace_back(key, std::move(value));
    } else {
      entries_[*position].second = std::move(value);
    }
  }

  const_iterator find(const K& key) const {
    const std::size_t* position = positions_.find(key);
    return position ? entries_.begin() + static_cast<std::ptrdiff_t>(*position) : entries_.end();
  }
  bool contains(const K& key) const { return positions_.contains(key); }
  // The value under `key`, which must be there.
  const V& at(const K& key) const {
    const auto entry = find(key);
    if (entry == end()) throw std::out_of_range("DenseHashMap::at: no such key");
    return entry->second;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::vector<value_type> entries_;
  FlatHashMap<K, std::size_t, Hash> positions_;
};

}  // namespace vemra
