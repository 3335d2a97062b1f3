// Errors as values for the service's domain: an Outcome is either a value or the Failure that
// prevented it. Handlers turn failures into HTTP answers in one place (api_response.h).
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace velmor::server {

enum class Fault {
  kInvalid,       // the request breaks a rule (400)
  kUnauthorized,  // wrong credentials or no valid token (401)
  kForbidden,     // not allowed for this account (403)
  kNotFound,      // no such record, or not the caller's (404)
  kConflict,      // the name is taken (409)
  kTooMany,       // past a rate limit (429)
  kUnavailable,   // a feature this server does not offer (501)
};

struct Failure {
  Fault fault = Fault::kInvalid;
  std::string error;    // short text the client may compare verbatim, e.g. "Bad signature"
  std::string message;  // detail for people; never secrets, raw database or exception text
};

// The value of an Outcome<Done>: the operation only succeeds or fails.
struct Done {};

template <class T>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Outcome(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only on success.
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Only on failure.
  const Failure& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

inline Failure invalid(std::string message) { return {Fault::kInvalid, "Invalid request", std::move(message)}; }
inline Failure not_found(std::string message) { return {Fault::kNotFound, "Not found", std::move(message)}; }

}  // namespace velmor::server
