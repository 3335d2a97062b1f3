/*
 * Turns JSON bodies into typed request fields and domain outcomes into JSON answers. A handler
 * calls parse_object, reads through Fields and answers with json_response, success_response or
 * failure_response. failure_response looks up the fault in a table to pick the status and code.
 * Fields keeps a single failure slot across all its reads, so the first problem wins.
 */
#include "api_json.h"

#include <algorithm>

namespace velmor::server {

namespace {

struct FaultStatus {
  Fault fault;
  int status;
  const char* code;
};

// A fault missing from this table answers 500 with code "InternalError". kUnavailable maps to 501.
constexpr FaultStatus kFaultStatuses[] = {
    {Fault::kInvalid, 400, "BadRequest"},         {Fault::kUnauthorized, 401, "Unauthorized"},
    {Fault::kForbidden, 403, "Forbidden"},        {Fault::kNotFound, 404, "NotFound"},
    {Fault::kConflict, 409, "AlreadyExists"},     {Fault::kTooMany, 429, "TooManyRequests"},
    {Fault::kUnavailable, 501, "NotImplemented"},
};

}  // namespace

Response json_response(const nlohmann::json& body, int status) {
  Response response;
  response.status = status;
  response.headers["Content-Type"] = "application/json; charset=utf-8";
  response.headers["Cache-Control"] = "no-store";
  // With indent -1 the output is compact. error_handler_t::replace swaps invalid UTF-8 in strings
  // for U+FFFD instead of throwing, so an answer is always produced.
  response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return response;
}

Response success_response() { return json_response({{"success", true}}); }

Response failure_response(const Failure& failure) {
  int status = 500;
  const char* code = "InternalError";
  for (const auto& entry : kFaultStatuses) {
    if (entry.fault == failure.fault) {
      status = entry.status;
      code = entry.code;
    }
  }
  auto response = json_response({{"error", failure.error}, {"code", code}, {"message", failure.message}}, status);
  // Every 429 answer tells the client to wait a fixed 60 seconds.
  if (failure.fault == Fault::kTooMany) response.headers["Retry-After"] = "60";
  return response;
}

Outcome<nlohmann::json> parse_object(const Request& request) {
  // An empty body reads as {}, so routes whose fields are all optional accept no body.
  if (request.body.empty()) return nlohmann::json::object();
  // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing.
  auto body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return invalid("The body must be a JSON object");
  return body;
}

const nlohmann::json* Fields::find(const char* name) const {
  const auto found = object_.find(name);
  return found == object_.end() ? nullptr : &*found;
}

bool Fields::has(const char* name) const { return find(name) != nullptr; }

void Fields::fail(const char* name, const std::string& expected) {
  // Only the first failure is kept; later calls leave it unchanged.
  if (!failure_) failure_ = invalid(std::string(name) + " must be " + expected);
}

std::string Fields::text(const char* name, std::size_t max_bytes) {
  auto value = optional_text(name, max_bytes);
  if (!value) {
    fail(name, "text");
    return {};
  }
  return std::move(*value);
}

std::optional<std::string> Fields::optional_text(const char* name, std::size_t max_bytes) {
  const auto* value = find(name);
  // Once a failure has been recorded, later reads return nullopt without looking at their field. A
  // null value counts as absent.
  if (failure_ || value == nullptr || value->is_null()) return std::nullopt;
  // max_bytes counts bytes of the UTF-8 text, not characters. A value that is not a string gets
  // the same message.
  if (!value->is_string() || value->get_ref<const std::string&>().size() > max_bytes) {
    fail(name, "text of at most " + std::to_string(max_bytes) + " bytes");
    return std::nullopt;
  }
  return value->get<std::string>();
}

std::optional<bool> Fields::optional_boolean(const char* name) {
  const auto* value = find(name);
  if (failure_ || value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_boolean()) {
    fail(name, "true or false");
    return std::nullopt;
  }
  return value->get<bool>();
}

std::int64_t Fields::integer(const char* name, std::int64_t min, std::int64_t max) {
  const auto* value = find(name);
  // Unlike the optional readers, an absent field fails here. For example, with min 0 and max 10,
  // the value 11 records a failure and the read returns 0.
  if (failure_) return 0;
  if (value == nullptr || !value->is_number_integer() || value->get<std::int64_t>() < min ||
      value->get<std::int64_t>() > max) {
    fail(name, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return 0;
  }
  return value->get<std::int64_t>();
}

std::optional<std::vector<std::string>> Fields::optional_text_list(const char* name, std::size_t max_bytes) {
  const auto* value = find(name);
  if (failure_ || value == nullptr || value->is_null()) return std::nullopt;
  std::vector<std::string> list;
  // The whole list is checked before any item is copied, so one bad item yields nullopt and never
  // a partial list.
  const bool ok = value->is_array() && std::all_of(value->begin(), value->end(), [&](const nlohmann::json& item) {
                    return item.is_string() && item.get_ref<const std::string&>().size() <= max_bytes;
                  });
  if (!ok) {
    fail(name, "a list of texts");
    return std::nullopt;
  }
  for (const auto& item : *value) list.push_back(item.get<std::string>());
  return list;
}

}  // namespace velmor::server
