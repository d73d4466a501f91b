#pragma once

// Hashing for maps whose iteration order is not part of any interface: each
// process draws its own random key once, so no caller can come to rely on an
// order, and keys chosen by outside data cannot be aimed at one bucket.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

namespace vemra {

// The process-wide random key, drawn on first use.
std::uint64_t process_hash_key();

// A keyed finaliser that spreads every input bit over the whole result.
constexpr std::uint64_t mix_hash(std::uint64_t value, std::uint64_t key) {
  std::uint64_t z = value ^ key;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return z;
}

// Hashes a sequence of values under the process key: each value is mixed
// with the hash of those before it, so both order and count matter.
class SeededHasher {
 public:
  SeededHasher() : state_(process_hash_key()) {}
  void add(std::uint64_t value) { state_ = mix_hash(value, state_); }
  std::size_t finish() const { return static_cast<std::size_t>(state_); }

 private:
  std::uint64_t state_;
};

template <class T>
struct SeededHash {
  std::size_t operator()(const T& value) const {
    SeededHasher hasher;
    hasher.add(std::hash<T>{}(value));
    return hasher.finish();
  }
};

template <class A, class B>
struct SeededHash<std::pair<A, B>> {
  std::size_t operator()(const std::pair<A, B>& value) const {
    SeededHasher hasher;
    hasher.add(std::hash<A>{}(value.first));
    hasher.add(std::hash<B>{}(value.second));
    return hasher.finish();
  }
};

// Text by its bytes, eight at a time, and its length, so that texts that
// differ only in trailing zero bytes differ.
template <>
struct SeededHash<std::string_view> {
  std::size_t operator()(std::string_view text) const {
    SeededHasher hasher;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + at, 8);
      hasher.add(word);
    }
    std::uint64_t rest = 0;
    if (at < text.size()) std::memcpy(&rest, text.data() + at, text.size() - at);
    hasher.add(rest);
    hasher.add(text.size());
    return hasher.finish();
  }
};

}  // namespace vemra
