#pragma once

// A value or an error, as a plain return value: the project's errors travel
// this way until the Python boundary. (std::expected arrives only with C++23.)

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace vemra {

// Tags an error so that Result<T, E> can be built from it even when T and E
// are the same type.
template <class E>
struct Err {
  E error;
};

template <class E>
Err<std::decay_t<E>> err(E&& error) {
  return Err<std::decay_t<E>>{std::forward<E>(error)};
}

template <class T, class E>
class [[nodiscard]] Result {
 public:
  using value_type = T;
  using error_type = E;

  template <class U = T>
    requires std::is_constructible_v<T, U&&> &&
             (!std::is_same_v<std::decay_t<U>, Result>) &&
             (!std::is_same_v<std::decay_t<U>, Err<E>>)
  Result(U&& value) : v_(std::in_place_index<0>, std::forward<U>(value)) {}

  template <class G>
    requires std::is_constructible_v<E, G&&>
  Result(Err<G> e) : v_(std::in_place_index<1>, std::move(e.error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { assert(ok()); return std::get<0>(v_); }
  const T& value() const& { assert(ok()); return std::get<0>(v_); }
  T&& value() && { assert(ok()); return std::get<0>(std::move(v_)); }

  E& error() & { assert(!ok()); return std::get<1>(v_); }
  const E& error() const& { assert(!ok()); return std::get<1>(v_); }
  E&& error() && { assert(!ok()); return std::get<1>(std::move(v_)); }

  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }

 private:
  std::variant<T, E> v_;
};

// An operation that yields nothing on success.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  using value_type = void;
  using error_type = E;

  Result() = default;
  template <class G>
    requires std::is_constructible_v<E, G&&>
  Result(Err<G> e) : v_(std::in_place_index<1>, std::move(e.error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  E& error() & { assert(!ok()); return std::get<1>(v_); }
  const E& error() const& { assert(!ok()); return std::get<1>(v_); }
  E&& error() && { assert(!ok()); return std::get<1>(std::move(v_)); }

 private:
  std::variant<std::monostate, E> v_;
};

}  // namespace vemra

// Propagates the error of `expr` out of the enclosing function, which must
// return a Result with a compatible error type; otherwise binds its value.
//   VEMRA_TRY(auto token, client.access_token());
#define VEMRA_TRY_CONCAT_(a, b) a##b
#define VEMRA_TRY_NAME_(line) VEMRA_TRY_CONCAT_(vemra_try_result_, line)
#define VEMRA_TRY(decl, expr) VEMRA_TRY_IMPL_(VEMRA_TRY_NAME_(__LINE__), decl, expr)
#define VEMRA_TRY_IMPL_(tmp, decl, expr)                \
  auto tmp = (expr);                                    \
  if (!tmp.ok()) return ::vemra::err(std::move(tmp).error()); \
  decl = std::move(tmp).value()

// The same for an operation without a value.
#define VEMRA_TRY_VOID(expr)                                        \
  do {                                                              \
    auto vemra_try_status_ = (expr);                                \
    if (!vemra_try_status_.ok())                                    \
      return ::vemra::err(std::move(vemra_try_status_).error());    \
  } while (0)
