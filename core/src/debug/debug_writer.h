#pragma once

// The one debug-text form of the core model's values: records
// "Name { f: v, g: w }", variants "Name(payload)" or "Name", lists "[a, b]",
// sets "{a, b}", optional values "Some(v)" or "None", text in double quotes
// with escapes. The alternate form puts every field and element on a line of
// its own, indented by four spaces per level and followed by a comma.
//
// A type takes part by declaring `void write_debug(DebugWriter&, const T&)`
// in namespace vemra (found by argument-dependent lookup).

#include <complex>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vemra {

__extension__ typedef unsigned __int128 uint128;

enum class DebugStyle { Compact, Alternate };

class DebugWriter {
 public:
  class Composite;

  explicit DebugWriter(DebugStyle style = DebugStyle::Compact)
      : alternate_(style == DebugStyle::Alternate) {}

  bool alternate() const { return alternate_; }

  // A token without line breaks, written as it stands.
  void raw(std::string_view token) { out_ += token; }

  // "Name { field: value, ... }"; just "Name" when no field follows.
  Composite record(std::string_view name);
  // "Name(value, ...)"; just "Name" when no value follows.
  Composite tuple(std::string_view name);
  // "[value, ...]".
  Composite list();
  // "{value, ...}".
  Composite set();

  std::string take() && { return std::move(out_); }

 private:
  friend class Composite;
  std::string out_;
  bool alternate_;
  int depth_ = 0;
};

class DebugWriter::Composite {
 public:
  enum class Kind { Record, Tuple, List, Set };

  Composite(DebugWriter& writer, Kind kind, std::string_view name);
  Composite(const Composite&) = delete;
  Composite& operator=(const Composite&) = delete;

  template <class T>
  Composite& field(std::string_view name, const T& value) {
    begin(name);
    write_debug(writer_, value);
    end();
    return *this;
  }

  template <class T>
  Composite& entry(const T& value) {
    return field({}, value);
  }

  template <class Range>
  Composite& entries(const Range& range) {
    for (const auto& value : range) entry(value);
    return *this;
  }

  void finish();

 private:
  void begin(std::string_view name);
  void end();

  DebugWriter& writer_;
  Kind kind_;
  int level_;
  bool has_entries_ = false;
};

// Builtin values. Declared before the templates below so that they find them.
void write_debug(DebugWriter& w, bool value);
void write_debug(DebugWriter& w, double value);
void write_debug(DebugWriter& w, uint128 value);
void write_debug(DebugWriter& w, std::string_view text);
inline void write_debug(DebugWriter& w, const std::string& text) {
  write_debug(w, std::string_view(text));
}
void write_debug(DebugWriter& w, const std::complex<double>& value);

template <class T>
  requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) &&
           (!std::is_same_v<T, char>)
void write_debug(DebugWriter& w, T value) {
  w.raw(std::to_string(value));
}

// Text in double quotes with escapes for quotes, backslashes, control
// characters and bytes that are not UTF-8.
std::string quoted_text(std::string_view text);

template <class T>
void write_debug(DebugWriter& w, const std::optional<T>& value) {
  if (!value) {
    w.raw("None");
    return;
  }
  w.tuple("Some").entry(*value).finish();
}

template <class T>
void write_debug(DebugWriter& w, const std::vector<T>& values) {
  w.list().entries(values).finish();
}

template <class T, class Compare>
void write_debug(DebugWriter& w, const std::set<T, Compare>& values) {
  w.set().entries(values).finish();
}

// Shared values print as what they point to. The records that hold them are
// plain aggregates, so an empty pointer is possible and prints as "null".
template <class T>
void write_debug(DebugWriter& w, const std::shared_ptr<T>& value) {
  if (!value) {
    w.raw("null");
    return;
  }
  write_debug(w, *value);
}

template <class T>
std::string debug_text(const T& value, DebugStyle style = DebugStyle::Compact) {
  DebugWriter w(style);
  write_debug(w, value);
  return std::move(w).take();
}

}  // namespace vemra
