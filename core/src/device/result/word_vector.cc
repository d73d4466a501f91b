/*
 * Manages the storage of a fixed-length word list whose words live either inline or on the heap.
 * size_ decides which union member is live, so allocate, take and release each keep size_ in step
 * with the storage it describes. Copy assignment builds a full copy first and then moves it in.
 */
#include "device/result/word_vector.h"

#include <algorithm>
#include <utility>

namespace vemra {

WordVector::WordVector(std::size_t size) {
  allocate(size);
  std::fill_n(data(), size, std::uint64_t{0});
}

WordVector::WordVector(std::span<const std::uint64_t> words) {
  allocate(words.size());
  std::copy(words.begin(), words.end(), data());
}

WordVector::WordVector(const WordVector& other) : WordVector(other.words()) {}

WordVector::WordVector(WordVector&& other) noexcept { take(other); }

WordVector& WordVector::operator=(const WordVector& other) {
  if (this != &other) {
    // The new words are allocated before the old ones are released, so if the allocation throws,
    // this list keeps its words.
    WordVector copy(other);
    *this = std::move(copy);
  }
  return *this;
}

WordVector& WordVector::operator=(WordVector&& other) noexcept {
  if (this != &other) {
    release();
    take(other);
  }
  return *this;
}

WordVector::~WordVector() { release(); }

bool operator==(const WordVector& a, const WordVector& b) {
  return a.size_ == b.size_ && std::equal(a.data(), a.data() + a.size_, b.data());
}

void WordVector::allocate(std::size_t size) {
  if (size > kInlineWords) heap_ = new std::uint64_t[size];
  size_ = size;
}

void WordVector::take(WordVector& other) {
  // An inline list has no pointer to hand over, so its words are copied.
  if (other.is_inline()) {
    std::copy_n(other.inline_, other.size_, inline_);
  } else {
    heap_ = std::exchange(other.heap_, nullptr);
  }
  // Setting other's size to 0 makes it inline, so its destructor frees nothing after its pointer
  // was taken.
  size_ = std::exchange(other.size_, 0);
}

void WordVector::release() {
  // size_ is what tells which union member is live, so it is reset only after the delete.
  if (!is_inline()) delete[] heap_;
  size_ = 0;
}

}  // namespace vemra
