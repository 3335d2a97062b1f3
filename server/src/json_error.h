// The one JSON shape of every error answer, and the one place where errors become responses:
//   {"error": short text the client may compare verbatim, "code": machine-readable name, "message": detail}
#pragma once

#include <string>

#include "http_types.h"

namespace velmor::server {

struct ApiError {
  int status = 500;
  std::string error;    // e.g. "Not found"; some texts are matched by the client, keep them stable
  std::string code;     // e.g. "NotFound", "AlreadyExists"
  std::string message;  // human-readable detail; never raw exception or database text
};

// The generic error for an HTTP status (400, 403, 404, 405, 413, 414, 416, 500, ...). An empty message
// takes the status's default one.
ApiError status_error(int status, std::string message = {});

// A JSON answer with the error's status, never cached.
Response error_response(const ApiError& error);

}  // namespace velmor::server
