#pragma once

// A hash map of small plain keys and values that are only ever added: open
// addressing with linear probing in one array, a power of two in size and at
// most half full, so that a lookup is one hash and a probe or two and filling
// the map takes a few allocations instead of one per entry. Keys are hashed
// under the process key (seeded_hash.h), so keys chosen by outside data cannot
// be aimed at one run of slots. It has no iteration, so nothing can depend on
// the order of its entries.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/seeded_hash.h"

namespace vemra {

template <class K, class V, class Hash = SeededHash<K>, class Equal = std::equal_to<K>>
  requires std::is_trivially_destructible_v<K> && std::is_trivially_destructible_v<V> &&
           std::copyable<K> && std::copyable<V>
class FlatHashMap {
 public:
  FlatHashMap() = default;
  // Room for `count` entries before the table grows.
  explicit FlatHashMap(std::size_t count) { reserve(count); }
  // The entries given; of a key given twice, the last value.
  FlatHashMap(std::initializer_list<std::pair<K, V>> entries) : FlatHashMap(entries.size()) {
    for (const auto& [key, value] : entries) insert_or_assign(key, value);
  }

  void reserve(std::size_t count) {
    std::size_t slots = kMinSlots;
    while (slots < 2 * count) slots *= 2;
    if (slots > slots_.size()) rehash(slots);
  }

  // The value stored under `key`, or null.
  const V* find(const K& key) const {
    if (size_ == 0) return nullptr;
    const Slot& slot = slots_[slot_of(key)];
    return slot.used ? &slot.value : nullptr;
  }
  V* find(const K& key) { return const_cast<V*>(std::as_const(*this).find(key)); }
  bool contains(const K& key) const { return find(key) != nullptr; }

  // Stores `value` under `key` unless the key has a value already; gives the
  // key's value and whether it was stored now.
  std::pair<V*, bool> try_emplace(const K& key, const V& value) {
    if (2 * (size_ + 1) > slots_.size()) rehash(std::max(kMinSlots, 2 * slots_.size()));
    Slot& slot = slots_[slot_of(key)];
    if (slot.used) return {&slot.value, false};
    // Member by member, not as a Slot made aside (see device_config_bench.cc).
    slot.key = key;
    slot.value = value;
    slot.used = true;
    ++size_;
    return {&slot.value, true};
  }

  // Stores `value` under `key`, replacing an earlier value.
  void insert_or_assign(const K& key, const V& value) {
    const auto [stored, added] = try_emplace(key, value);
    if (!added) *stored = value;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // The same keys, each with an equal value.
  friend bool operator==(const FlatHashMap& a, const FlatHashMap& b) {
    if (a.size_ != b.size_) return false;
    for (const Slot& slot : a.slots_) {
      if (!slot.used) continue;
      const V* other = b.find(slot.key);
      if (other == nullptr || !(*other == slot.value)) return false;
    }
    return true;
  }

 private:
  struct Slot {
    K key{};
    V value{};
    bool used = false;
  };
  static constexpr std::size_t kMinSlots = 16;

  // The slot that holds `key`, or the empty slot where it would go.
  std::size_t slot_of(const K& key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash{}(key) & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (!slot.used || Equal{}(slot.key, key)) return i;
    }
  }

  void rehash(std::size_t slots) {
    const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots));
    for (const Slot& slot : old) {
      if (slot.used) slots_[slot_of(slot.key)] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

// The same as a set of keys.
template <class K, class Hash = SeededHash<K>>
class FlatHashSet {
 public:
  FlatHashSet() = default;
  explicit FlatHashSet(std::size_t count) : keys_(count) {}

  // Whether `key` was new.
  bool insert(const K& key) { return keys_.try_emplace(key, Present{}).second; }
  bool contains(const K& key) const { return keys_.contains(key); }
  std::size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }

 private:
  struct Present {};
  FlatHashMap<K, Present, Hash> keys_;
};

}  // namespace vemra
