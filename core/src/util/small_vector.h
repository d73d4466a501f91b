#pragma once

// A list of plain values whose first N elements live inside the object; only
// longer lists allocate.

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "debug/debug_writer.h"

namespace vemra {

template <class T, std::size_t N>
  requires std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>
class SmallVector {
 public:
  SmallVector() = default;
  SmallVector(std::initializer_list<T> values) {
    for (const T& value : values) push_back(value);
  }

  void push_back(const T& value) {
    if (size_ < N) {
      inline_[size_] = value;
    } else {
      if (size_ == N) heap_.assign(inline_.begin(), inline_.end());
      heap_.push_back(value);
    }
    ++size_;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool is_inline() const { return size_ <= N; }

  const T* data() const { return is_inline() ? inline_.data() : heap_.data(); }
  T* data() { return is_inline() ? inline_.data() : heap_.data(); }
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
  std::array<T, N> inline_{};
  std::size_t size_ = 0;
  std::vector<T> heap_;  // holds every element once there are more than N
};

// Written as a list: "[a, b]".
template <class T, std::size_t N>
void write_debug(DebugWriter& w, const SmallVector<T, N>& values) {
  w.list().entries(values).finish();
}

}  // namespace vemra
