// /auth: name check, sign-up, sign-in, recovery, two-factor, sessions and logout.
#include "api_access.h"
#include "api_json.h"
#include "api_routes.h"
#include "iso_time.h"

namespace velmor::server {

namespace {

// Cap passed to fields.text for every signature field read below: seed sign-in, recovery and
// switching off two-factor.
constexpr std::size_t kMaxSignature = 200;
// Upper bound on the ids one logout call may name; a longer list is answered as invalid before
// Sessions is touched.
constexpr std::size_t kMaxSessionIds = 1000;

// A request without a User-Agent header yields an empty agent string; the address comes from the
// connection, not from a header.
ClientInfo client_of(const Request& request) {
  return ClientInfo{std::string(request.header("User-Agent").value_or("")), request.remote_address};
}

// Runs a domain call on the body's fields once they were all read without a failure.
template <class Read, class Act>
Response with_fields(const Request& request, Read read, Act act) {
  // A body that does not parse as a JSON object ends here, so read never runs on it.
  const auto body = parse_object(request);
  if (!body) return failure_response(body.failure());
  Fields fields(*body);
  auto values = read(fields);
  // read runs every field access before this check, so one failure response covers whichever field
  // failed; act never sees values from a failed read.
  if (fields.failure()) return failure_response(*fields.failure());
  return act(values);
}

// Both password and seed sign-in answer through here, so the two share one response shape:
// accessToken, encryptedSeedPhrase and sessionId.
Response sign_in_response(const Outcome<SignInAnswer>& answer) {
  if (!answer) return failure_response(answer.failure());
  return json_response({{"accessToken", answer->access_token},
                        {"encryptedSeedPhrase", answer->encrypted_seed_phrase},
                        {"sessionId", answer->session_id}});
}

Response done_response(const Outcome<Done>& outcome) {
  return outcome ? success_response() : failure_response(outcome.failure());
}

// lastActivity is written as ISO time, and location is an object that carries only the country.
nlohmann::json session_json(const Session& session) {
  return {{"id", session.id},
          {"userAgent", session.user_agent},
          {"lastActivity", iso_time(session.last_activity)},
          {"location", {{"country", session.country}}}};
}

}  // namespace

// Every handler keeps references to the service objects, so those must outlive the router.
// Handlers wrapped in limit share a limiter group per name: "sign-up" covers both sign-up and
// captcha verification, and "sign-in" covers both password and seed sign-in. The session list and
// logout are not limited.
void add_auth_routes(ApiRouter& router, const ApiServices& services) {
  auto& accounts = services.accounts;
  auto& two_factor = services.two_factor;
  auto& sessions = services.sessions;
  const auto limit = [&](const char* group, ApiHandler handler) {
    return limited(services.limiter, services.client_limit, group, std::move(handler));
  };

  router.add("POST", "/v1/auth/sign-up/check", limit("name-check", [&](const Request& request, const PathParams&) {
               return with_fields(
                   request, [](Fields& fields) { return fields.text("username"); },
                   [&](const std::string& username) { return done_response(accounts.check_name(username)); });
             }));

  router.add("POST", "/v1/auth/sign-up", limit("sign-up", [&](const Request& request, const PathParams&) {
               return with_fields(
                   request,
                   [](Fields& fields) {
                     SignUp sign_up;
                     sign_up.name = fields.text("name");
                     sign_up.password = fields.text("password");
                     sign_up.username = fields.text("username");
                     sign_up.encrypted_seed_phrase = fields.text("encryptedSeedPhrase");
                     sign_up.public_key = fields.text("publicKey");
                     // Captcha is optional in the body; its absence reaches sign_up as an empty
                     // string.
                     sign_up.captcha = fields.optional_text("captcha").value_or("");
                     return sign_up;
                   },
                   [&](const SignUp& sign_up) { return done_response(accounts.sign_up(sign_up, client_of(request))); });
             }));

  router.add("POST", "/v1/auth/sign-in", limit("sign-in", [&](const Request& request, const PathParams&) {
               return with_fields(
                   request,
                   [](Fields& fields) {
                     PasswordSignIn sign_in;
                     sign_in.username = fields.text("username");
                     sign_in.password = fields.text("password");
                     // Stays an optional, so sign_in can tell a missing two-factor code from an
                     // empty one.
                     sign_in.token2fa = fields.optional_text("token2fa");
                     return sign_in;
                   },
                   [&](const PasswordSignIn& sign_in) {
                     return sign_in_response(accounts.sign_in(sign_in, client_of(request)));
                   });
             }));

  router.add("POST", "/v1/auth/sign-in-seed", limit("sign-in", [&](const Request& request, const PathParams&) {
               return with_fields(
                   request,
                   [](Fields& fields) {
                     // The braced list fills the struct's members in declaration order, so the
                     // order of these reads must match it; the same holds for Recovery below.
                     return SeedSignIn{fields.text("signature", kMaxSignature), fields.text("mainPublicKey")};
                   },
                   [&](const SeedSignIn& sign_in) {
                     return sign_in_response(accounts.sign_in_with_seed(sign_in, client_of(request)));
                   });
             }));

  router.add("POST", "/v1/auth/recovery", limit("recovery", [&](const Request& request, const PathParams&) {
               return with_fields(
                   request,
                   [](Fields& fields) {
                     return Recovery{fields.text("username"), fields.text("newPassword"),
                                     fields.text("encryptedSeedPhrase"), fields.text("signature", kMaxSignature)};
                   },
                   [&](const Recovery& recovery) { return done_response(accounts.recover(recovery)); });
             }));

  // Captures the verifier pointer by value. With no verifier configured, every token, even a
  // missing one, is answered with success true.
  router.add("POST", "/v1/auth/captcha/verify",
             limit("sign-up", [captcha = services.captcha](const Request& request, const PathParams&) {
               return with_fields(
                   request, [](Fields& fields) { return fields.optional_text("token").value_or(""); },
                   [&](const std::string& token) {
                     const bool ok = !captcha || captcha->verify(token, request.remote_address);
                     return json_response({{"success", ok}});
                   });
             }));

  // The limit wraps the signed-in check, so the request passes the "2fa" limiter before its
  // session is checked. The answer carries the QR code and the secret from set_up.
  router.add("POST", "/v1/auth/2fa/totp",
             limit("2fa", signed_in(sessions, [&](const Request&, const PathParams&, const Caller& caller) {
                     const auto setup = two_factor.set_up(caller.account_id);
                     if (!setup) return failure_response(setup.failure());
                     return json_response({{"qrcode", setup->qrcode}, {"secret", setup->secret}});
                   })));

  router.add(
      "PUT", "/v1/auth/2fa/totp",
      limit("2fa", signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
              // The code is read with a cap of 16 and then checked by TwoFactor for the caller's
              // account.
              return with_fields(
                  request, [](Fields& fields) { return fields.text("token", 16); },
                  [&](const std::string& code) { return done_response(two_factor.verify(caller.account_id, code)); });
            })));

  router.add("DELETE", "/v1/auth/2fa/totp",
             limit("2fa", signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
                     return with_fields(
                         request,
                         [](Fields& fields) {
                           // Switching two-factor off needs the username and a signature as well
                           // as a valid session.
                           return std::pair{fields.text("username"), fields.text("signature", kMaxSignature)};
                         },
                         [&](const std::pair<std::string, std::string>& values) {
                           return done_response(two_factor.switch_off(caller.account_id, values.first, values.second));
                         });
                   })));

  router.add("GET", "/v1/auth/sessions",
             signed_in(sessions, [&](const Request&, const PathParams&, const Caller& caller) {
               auto list = nlohmann::json::array();
               for (const auto& session : sessions.list(caller.account_id)) list.push_back(session_json(session));
               return json_response({{"sessions", list}});
             }));

  router.add("POST", "/v1/auth/logout",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               return with_fields(
                   request, [](Fields& fields) { return fields.optional_text_list("sessions", 64); },
                   [&](const std::optional<std::vector<std::string>>& ids) {
                     // A body without a sessions list, or with more than kMaxSessionIds entries,
                     // is rejected, so a missing list never means "end every session".
                     if (!ids || ids->size() > kMaxSessionIds) {
                       return failure_response(invalid("sessions must be a list of session ids"));
                     }
                     sessions.end(caller.account_id, *ids);
                     return success_response();
                   });
             }));
}

}  // namespace velmor::server
