#pragma once

// Hashing for maps whose iteration order is not part of any interface: each
// process draws its own random key once, so no caller can come to rely on an
// order, and keys chosen by outside data cannot be aimed at one bucket.
//
// The policy: every table keyed by what comes from outside the process (a
// reply, a document, a file) hashes under the process key. FlatHashMap and
// DenseHashMap do so by default; a std::unordered_map is given SeededHash, as
// SeededStringMap does for text keys, unless its key's own hash is keyed, as
// BitString's is. With an unseeded hash a sender could choose keys that all
// land in one bucket and make every insertion walk all the earlier ones.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vemra {

// A fresh random key; process_hash_key draws it once.
std::uint64_t draw_hash_key();

// The process-wide random key, drawn on first use. Defined here, so that a
// hash costs no call.
inline std::uint64_t process_hash_key() {
  static const std::uint64_t key = draw_hash_key();
  return key;
}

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

// Text by its bytes, eight at a time, then the last one to eight bytes as
// one word, and the length, which tells apart texts that a word leaves alike.
template <>
struct SeededHash<std::string_view> {
  std::size_t operator()(std::string_view text) const {
    SeededHasher hasher;
    const char* at = text.data();
    std::size_t left = text.size();
    for (; left > 8; at += 8, left -= 8) hasher.add(word<std::uint64_t>(at));
    std::uint64_t rest = 0;
    if (left >= 4) {
      // Two four-byte reads, overlapping when fewer than eight bytes are left.
      rest = word<std::uint32_t>(at) | std::uint64_t{word<std::uint32_t>(at + left - 4)} << 32;
    } else {
      for (std::size_t i = 0; i < left; ++i) rest = rest << 8 | static_cast<unsigned char>(at[i]);
    }
    hasher.add(rest);
    hasher.add(text.size());
    return hasher.finish();
  }

 private:
  template <class W>
  static W word(const char* at) {
    W w;
    std::memcpy(&w, at, sizeof w);
    return w;
  }
};

template <>
struct SeededHash<std::string> : SeededHash<std::string_view> {};

// A map from text to V under the seeded hash.
template <class V>
using SeededStringMap = std::unordered_map<std::string, V, SeededHash<std::string>>;

}  // namespace vemra
