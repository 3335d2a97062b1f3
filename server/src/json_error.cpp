/*
 * Turns an HTTP status into the service's three-text error, taken from a fixed table with a
 * generic fallback, and renders any ApiError as an uncacheable JSON response.
 */
#include "json_error.h"

#include <array>

#include <nlohmann/json.hpp>

namespace velmor::server {

namespace {

struct StatusText {
  int status;
  const char* error;
  const char* code;
  const char* message;
};

constexpr std::array kStatusTexts{
    StatusText{400, "Bad request", "BadRequest", "The request is malformed"},
    StatusText{403, "Forbidden", "Forbidden", "Not allowed"},
    StatusText{404, "Not found", "NotFound", "No such endpoint"},
    StatusText{405, "Method not allowed", "MethodNotAllowed", "This method is not allowed here"},
    StatusText{413, "Payload too large", "PayloadTooLarge", "The request body is too large"},
    StatusText{414, "URI too long", "UriTooLong", "The request address is too long"},
    StatusText{416, "Range not satisfiable", "RangeNotSatisfiable", "The requested range is not available"},
    StatusText{500, "Internal server error", "InternalError", "Something went wrong on the server"},
};

}  // namespace

ApiError status_error(int status, std::string message) {
  // A status missing from the table, such as 409, keeps its number but gets the generic texts.
  ApiError result{status, "Request failed", "RequestFailed", "The request failed"};
  for (const auto& text : kStatusTexts) {
    if (text.status == status) {
      result = ApiError{status, text.error, text.code, text.message};
      break;
    }
  }
  // A caller's message replaces only the detail; error and code stay as the table gives them.
  if (!message.empty()) result.message = std::move(message);
  return result;
}

Response error_response(const ApiError& error) {
  const nlohmann::json body{{"error", error.error}, {"code", error.code}, {"message", error.message}};
  Response response;
  response.status = error.status;
  response.headers["Content-Type"] = "application/json; charset=utf-8";
  response.headers["Cache-Control"] = "no-store";
  // Non-ASCII is written as UTF-8, and invalid UTF-8 bytes are replaced instead of making dump
  // throw.
  response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return response;
}

}  // namespace velmor::server
