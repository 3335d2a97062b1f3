// JSON bodies and answers of the /v1 handlers, and the one mapping of domain failures to HTTP errors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "http_types.h"
#include "outcome.h"

namespace velmor::server {

// A JSON answer, never cached.
Response json_response(const nlohmann::json& body, int status = 200);

// {"success": true}
Response success_response();

// The error answer of a failure: its status from the fault, "code" naming the fault ("AlreadyExists"
// for a conflict).
Response failure_response(const Failure& failure);

// The body as a JSON object; kInvalid when it is not one. An empty body counts as {}.
Outcome<nlohmann::json> parse_object(const Request& request);

// Reads typed fields of a JSON object. The first field that is missing or has the wrong type is
// remembered as the failure and later reads return empty values, so a handler reads all its fields
// and then checks failure() once. Texts are limited to max_bytes.
class Fields {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 4096;

  explicit Fields(const nlohmann::json& object) : object_(object) {}

  std::string text(const char* name, std::size_t max_bytes = kDefaultMaxBytes);
  // Absent or null: nullopt.
  std::optional<std::string> optional_text(const char* name, std::size_t max_bytes = kDefaultMaxBytes);
  std::optional<bool> optional_boolean(const char* name);
  std::int64_t integer(const char* name, std::int64_t min, std::int64_t max);
  // Absent or null: nullopt; a list whose items are all texts otherwise.
  std::optional<std::vector<std::string>> optional_text_list(const char* name,
                                                             std::size_t max_bytes = kDefaultMaxBytes);
  bool has(const char* name) const;

  const std::optional<Failure>& failure() const { return failure_; }

 private:
  const nlohmann::json* find(const char* name) const;
  void fail(const char* name, const std::string& expected);

  const nlohmann::json& object_;
  std::optional<Failure> failure_;
};

}  // namespace velmor::server
