#pragma once

#include <string>
#include <utility>
#include <variant>

namespace velmor::host {

// Why an operation failed, in words fit to show the page or the log (never secrets).
struct Error {
  std::string message;
};

// A value or the reason there is none.
template <typename T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  // Precondition: ok().
  const T& value() const& { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }

  // Precondition: !ok().
  const Error& error() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

// The value of an operation that succeeds with nothing to return.
struct Done {};
using Status = Result<Done>;

}  // namespace velmor::host
