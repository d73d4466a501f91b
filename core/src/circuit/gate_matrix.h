#pragma once

#include <complex>
#include <cstddef>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "circuit/parameter.h"
#include "debug/debug_writer.h"

namespace vemra {

// A rows x columns array stored row by row.
template <class T>
class Array2 {
 public:
  Array2() = default;

  // The array, or nothing when `row_major` does not hold exactly
  // rows x columns values; the element reads rely on that.
  static std::optional<Array2> create(std::size_t rows, std::size_t columns,
                                      std::vector<T> row_major) {
    if (columns != 0 && rows > std::numeric_limits<std::size_t>::max() / columns) return {};
    if (row_major.size() != rows * columns) return {};
    return Array2(rows, columns, std::move(row_major));
  }

  std::size_t rows() const { return rows_; }
  std::size_t columns() const { return columns_; }
  const T& operator()(std::size_t row, std::size_t column) const {
    return data_[row * columns_ + column];
  }

 private:
  Array2(std::size_t rows, std::size_t columns, std::vector<T> row_major)
      : rows_(rows), columns_(columns), data_(std::move(row_major)) {}

  std::size_t rows_ = 0;
  std::size_t columns_ = 0;
  std::vector<T> data_;
};

// One row of an array, for its debug text.
template <class T>
struct Array2Row {
  const Array2<T>& array;
  std::size_t row;
};

template <class T>
void write_debug(DebugWriter& w, const Array2Row<T>& view) {
  auto row = w.list();
  for (std::size_t c = 0; c < view.array.columns(); ++c) row.entry(view.array(view.row, c));
  row.finish();
}

// Written as a list of rows: "[[a, b], [c, d]]".
template <class T>
void write_debug(DebugWriter& w, const Array2<T>& array) {
  auto rows = w.list();
  for (std::size_t r = 0; r < array.rows(); ++r) rows.entry(Array2Row<T>{array, r});
  rows.finish();
}

// The matrix of a unitary gate.
struct GateMatrix {
  struct Symbolic {
    Array2<SymbolicComplex> values;
  };
  struct Numeric {
    Array2<std::complex<double>> values;
  };
  std::variant<Symbolic, Numeric> kind;
};

// "Numeric([[Complex { re: 1.0, im: 0.0 }, ...], ...])"
void write_debug(DebugWriter& w, const GateMatrix& matrix);

}  // namespace vemra
