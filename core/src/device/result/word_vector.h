#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vemra {

// A fixed-length list of 64-bit words that keeps up to four words inside the
// value and only longer lists on the heap: counts maps hold many short keys,
// and those must not cost an allocation each. The length is set when the list
// is made; the words themselves can change.
class WordVector {
 public:
  static constexpr std::size_t kInlineWords = 4;

  WordVector() = default;
  // `size` words, all zero.
  explicit WordVector(std::size_t size);
  explicit WordVector(std::span<const std::uint64_t> words);

  WordVector(const WordVector& other);
  WordVector(WordVector&& other) noexcept;
  WordVector& operator=(const WordVector& other);
  WordVector& operator=(WordVector&& other) noexcept;
  ~WordVector();

  std::size_t size() const { return size_; }
  bool is_inline() const { return size_ <= kInlineWords; }

  std::uint64_t* data() { return is_inline() ? inline_ : heap_; }
  const std::uint64_t* data() const { return is_inline() ? inline_ : heap_; }
  std::uint64_t& operator[](std::size_t i) { return data()[i]; }
  std::uint64_t operator[](std::size_t i) const { return data()[i]; }
  std::span<const std::uint64_t> words() const { return {data(), size_}; }

  friend bool operator==(const WordVector& a, const WordVector& b);

 private:
  // Leaves room for `size` words without setting them; the list must be empty.
  void allocate(std::size_t size);
  // Moves the words of `other`, which is left empty, into this empty list.
  void take(WordVector& other);
  void release();

  std::size_t size_ = 0;
  union {
    std::uint64_t inline_[kInlineWords];
    std::uint64_t* heap_;
  };
};

}  // namespace vemra
