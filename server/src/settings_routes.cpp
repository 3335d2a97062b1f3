// /autoreplies and the speech-to-text paths.
#include "api_access.h"
#include "api_json.h"
#include "api_routes.h"

namespace velmor::server {

namespace {

// Answers every speech-to-text request with kUnavailable, whatever it carries. It is registered
// without signed_in(), so no token is checked first.
Response no_speech_recognition(const Request&, const PathParams&) {
  return failure_response({Fault::kUnavailable, "Not implemented", "Speech recognition is not available here"});
}

}  // namespace

// The handlers reach settings and sessions by reference, so services must outlive every use of the
// router.
void add_settings_routes(ApiRouter& router, const ApiServices& services) {
  auto& settings = services.settings;
  auto& sessions = services.sessions;

  router.add("GET", "/v1/autoreplies",
             signed_in(sessions, [&](const Request&, const PathParams&, const Caller& caller) {
               return json_response(settings.autoreply(caller.account_id));
             }));

  router.add("PUT", "/v1/autoreplies",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               const auto body = parse_object(request);
               // A failed parse is answered with its own failure, and set_autoreply is never
               // reached.
               if (!body) return failure_response(body.failure());
               const auto saved = settings.set_autoreply(caller.account_id, *body);
               // Answers with the plain success response, or with set_autoreply's own failure.
               return saved ? success_response() : failure_response(saved.failure());
             }));

  // The speech-to-text client sends no token; this server has no recogniser.
  router.add("POST", "/aimlapi/v1/stt/create", no_speech_recognition);
  router.add("GET", "/aimlapi/v1/stt/{id}", no_speech_recognition);
}

}  // namespace velmor::server
