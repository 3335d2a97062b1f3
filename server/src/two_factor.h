// Two-factor sign-in with time-based codes: set-up hands out a fresh secret, a verified code switches
// it on, and a signature by the account's main key switches it off. Secrets are kept sealed.
//
// Thread-safety: every method may be called from many threads at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "outcome.h"
#include "rate_limiter.h"
#include "secret_box.h"
#include "store.h"

namespace velmor::server {

struct TotpSetup {
  std::string secret;  // base32, for typing into an authenticator app
  std::string qrcode;  // an SVG image address of the otpauth:// address
};

class TwoFactor {
 public:
  static constexpr const char* kRequired = "2fa token is required";
  static constexpr const char* kInvalid = "Invalid 2fa token";

  TwoFactor(Store& store, const SecretBox& box, RateLimiter& limiter, std::string mail_domain);

  // A new secret awaiting verification; an earlier unverified one is replaced.
  Outcome<TotpSetup> set_up(AccountId account_id);

  // Switches two-factor on when the code matches the secret being set up.
  Outcome<Done> verify(AccountId account_id, std::string_view code);

  // Switches two-factor off. The signature must be the main key's over `username`, the account's
  // user name.
  Outcome<Done> switch_off(AccountId account_id, std::string_view username, std::string_view signature);

  // At sign-in: passes accounts without two-factor; otherwise the code must match and be unused.
  Outcome<Done> check_sign_in(const Account& account, const std::optional<std::string>& code);

 private:
  std::optional<std::int64_t> matching_step(const std::string& sealed_secret, std::string_view code) const;
  Outcome<Done> spend_failure(AccountId account_id);

  Store& store_;
  const SecretBox& box_;
  RateLimiter& limiter_;
  std::string mail_domain_;
};

}  // namespace velmor::server
