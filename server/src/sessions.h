// Signed-in sessions and the bearer check. A session's token is 256 random bits, given to the client
// once and stored only as its SHA-256; the session id is a separate, non-secret handle for listing and
// ending sessions.
//
// Thread-safety: every method may be called from many threads at once.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outcome.h"
#include "store.h"

namespace velmor::server {

// Who is calling: the account and session of a valid bearer token.
struct Caller {
  AccountId account_id = 0;
  std::string session_id;
};

struct NewSignIn {
  std::string access_token;
  std::string session_id;
};

class Sessions {
 public:
  // Sessions end `lifetime` after they start.
  Sessions(Store& store, std::chrono::seconds lifetime);

  NewSignIn start(AccountId account_id, std::string_view user_agent, std::string_view client_address);

  // The caller of an "Authorization: Bearer <token>" value; kUnauthorized for a missing, malformed,
  // unknown, expired or ended token. Records the session's activity at most once a minute.
  Outcome<Caller> authenticate(std::optional<std::string_view> authorization) const;

  // Records activity now.
  void touch(const Caller& caller) const;

  std::vector<Session> list(AccountId account_id) const;

  // Ends those of the sessions that belong to the account; other ids are ignored.
  void end(AccountId account_id, const std::vector<std::string>& session_ids) const;

 private:
  Store& store_;
  std::chrono::seconds lifetime_;
};

}  // namespace velmor::server
