#pragma once

// A list of plain values whose first N elements live inside the object; only
// a longer list takes an allocation of its own. The inline elements and the
// heap pointer share their storage, so a vector of four 64-bit words is no
// larger than the words and the length.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "debug/debug_writer.h"

namespace vemra {

template <class T, std::size_t N>
  requires std::is_trivially_copyable_v<T> && (N > 0)
class SmallVector {
 public:
  SmallVector() noexcept {}
  // `count` value-initialised elements (zeros for numbers).
  explicit SmallVector(std::size_t count) {
    std::uninitialized_value_construct_n(make_room(count), count);
  }
  explicit SmallVector(std::span<const T> values) {
    std::uninitialized_copy(values.begin(), values.end(), make_room(values.size()));
  }
  SmallVector(std::initializer_list<T> values)
      : SmallVector(std::span<const T>(values.begin(), values.size())) {}

  SmallVector(const SmallVector& other)
      : SmallVector(std::span<const T>(other.data(), other.size())) {}
  SmallVector(SmallVector&& other) noexcept { take(other); }
  SmallVector& operator=(const SmallVector& other) {
    if (this != &other) {
      SmallVector copy(other);
      release();
      take(copy);
    }
    return *this;
  }
  SmallVector& operator=(SmallVector&& other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }
  ~SmallVector() { release(); }

  void push_back(const T& value) {
    if (size_ == capacity()) return grow_and_append(value);
    std::construct_at(data() + size_, value);
    ++size_;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Whether the elements live inside the object; true exactly up to N.
  bool is_inline() const { return size_ <= N; }

  const T* data() const { return is_inline() ? inline_data() : heap_.data; }
  T* data() { return is_inline() ? inline_data() : heap_.data; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T& operator[](std::size_t i) { return data()[i]; }

  friend bool operator==(const SmallVector& a, const SmallVector& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  struct Heap {
    T* data;
    std::size_t capacity;
  };

  T* inline_data() { return reinterpret_cast<T*>(inline_); }
  const T* inline_data() const { return reinterpret_cast<const T*>(inline_); }
  std::size_t capacity() const { return is_inline() ? N : heap_.capacity; }

  static T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }

  // Storage for `count` elements, not yet constructed, in this empty vector.
  T* make_room(std::size_t count) {
    if (count > N) heap_ = Heap{allocate(count), count};
    size_ = count;
    return data();
  }

  // Appends to a full vector in twice the room; inline elements move to the
  // heap. `value` may be one of the elements, so the old storage goes last.
  void grow_and_append(const T& value) {
    const std::size_t capacity = size_ * 2;
    T* moved = allocate(capacity);
    std::uninitialized_copy_n(data(), size_, moved);
    std::construct_at(moved + size_, value);
    if (!is_inline()) std::allocator<T>().deallocate(heap_.data, heap_.capacity);
    heap_ = Heap{moved, capacity};  // overwrites the inline elements, now copied
    ++size_;
  }

  // Moves the elements of `other`, which is left empty, into this empty vector.
  void take(SmallVector& other) noexcept {
    if (other.is_inline()) {
      std::uninitialized_copy_n(other.inline_data(), other.size_, inline_data());
    } else {
      heap_ = other.heap_;
    }
    size_ = std::exchange(other.size_, 0);
  }

  void release() noexcept {
    if (!is_inline()) std::allocator<T>().deallocate(heap_.data, heap_.capacity);
    size_ = 0;
  }

  std::size_t size_ = 0;
  union {
    alignas(T) unsigned char inline_[N * sizeof(T)];
    Heap heap_;
  };
};

// Written as a list: "[a, b]".
template <class T, std::size_t N>
void write_debug(DebugWriter& w, const SmallVector<T, N>& values) {
  w.list().entries(values).finish();
}

}  // namespace vemra
