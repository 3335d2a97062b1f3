/*
 * Issues and checks bearer tokens for sessions kept in the Store. start() draws a random token and
 * a random session id, and stores only the token's SHA-256, together with the user agent cut to
 * 512 bytes, the client's country, and an expiry of now plus the lifetime. authenticate() hashes
 * the presented token and looks it up with the current time, so a token is never compared in the
 * clear. list(), touch() and end() pass through to the store with the current time or the account.
 */
#include "sessions.h"

#include "client_country.h"
#include "iso_time.h"
#include "random_token.h"

namespace velmor::server {

namespace {

constexpr std::size_t kTokenBytes = 32;
// 16 random bytes give the non-secret session id, half the size of the token.
constexpr std::size_t kSessionIdBytes = 16;
constexpr std::size_t kMaxUserAgent = 512;
// In seconds. Activity is written back only once the stored value is at least this old. For
// example, with last_activity 1000, a request at 1059 writes nothing and a request at 1060 writes.
constexpr std::int64_t kActivityResolution = 60;

Failure unauthorized() { return {Fault::kUnauthorized, "Unauthorized", "Sign in to continue"}; }

bool is_hex_token(std::string_view token) {
  // Only 32 * 2 = 64 characters, each 0-9 or a-f, pass. Anything else is refused before it is
  // hashed or looked up.
  if (token.size() != kTokenBytes * 2) return false;
  for (const char c : token) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

Sessions::Sessions(Store& store, std::chrono::seconds lifetime) : store_(store), lifetime_(lifetime) {}

NewSignIn Sessions::start(AccountId account_id, std::string_view user_agent, std::string_view client_address) {
  NewSignIn sign_in{random_hex(kTokenBytes), random_hex(kSessionIdBytes)};
  const auto now = unix_now();
  store_.create_session(NewSession{sign_in.session_id, sha256_hex(sign_in.access_token), account_id,
                                   std::string(user_agent.substr(0, kMaxUserAgent)), client_country(client_address),
                                   now, now + lifetime_.count()});
  return sign_in;
}

Outcome<Caller> Sessions::authenticate(std::optional<std::string_view> authorization) const {
  constexpr std::string_view kScheme = "Bearer ";
  if (!authorization || !authorization->starts_with(kScheme)) return unauthorized();
  const auto token = authorization->substr(kScheme.size());
  if (!is_hex_token(token)) return unauthorized();
  const auto now = unix_now();
  const auto session = store_.find_session(sha256_hex(token), now);
  if (!session) return unauthorized();
  // This write is skipped for requests within a minute of the last recorded one, so a burst of
  // calls costs one store write.
  if (now - session->last_activity >= kActivityResolution) store_.touch_session(session->id, now);
  return Caller{session->account_id, session->id};
}

void Sessions::touch(const Caller& caller) const { store_.touch_session(caller.session_id, unix_now()); }

std::vector<Session> Sessions::list(AccountId account_id) const { return store_.list_sessions(account_id, unix_now()); }

void Sessions::end(AccountId account_id, const std::vector<std::string>& session_ids) const {
  store_.delete_sessions(account_id, session_ids);
}

}  // namespace velmor::server
