/*
 * Runs two-factor set-up, switch-on, switch-off and the sign-in check on top of the store, the
 * sealing box and the rate limiter. Secrets are sealed before storage and opened only inside
 * matching_step. verify and check_sign_in both ask the limiter first and charge a failure through
 * spend_failure when the code is wrong. set_up must come before verify, which needs a pending
 * secret.
 */
#include "two_factor.h"

#include <velmor/crypto/signature.h>

#include "iso_time.h"
#include "qr_image.h"
#include "totp.h"

namespace velmor::server {

namespace {

constexpr const char* kIssuer = "Velmor Mail";
// Wrong codes per account: 5 at once, 5 more an hour.
const RateLimit kCodeFailures{5, std::chrono::hours(1)};

// One limiter bucket per account, shared by verify and check_sign_in, so wrong codes in either
// count together.
std::string failure_key(AccountId account_id) { return "2fa-failure " + std::to_string(account_id); }

Failure too_many() { return {Fault::kTooMany, "Too many requests", "Too many wrong codes; try again later"}; }

}  // namespace

TwoFactor::TwoFactor(Store& store, const SecretBox& box, RateLimiter& limiter, std::string mail_domain)
    : store_(store), box_(box), limiter_(limiter), mail_domain_(std::move(mail_domain)) {}

Outcome<TotpSetup> TwoFactor::set_up(AccountId account_id) {
  const auto account = store_.find_account(account_id);
  if (!account) return not_found("No such account");
  const auto secret = generate_totp_secret();
  store_.set_totp_pending(account_id, box_.seal(secret));
  const auto uri = totp_uri(kIssuer, account->username + "@" + mail_domain_, secret);
  return TotpSetup{secret, qr_svg_data_url(uri)};
}

// A sealed secret that cannot be opened gives nullopt and is treated like a wrong code.
std::optional<std::int64_t> TwoFactor::matching_step(const std::string& sealed_secret, std::string_view code) const {
  const auto secret = box_.open(sealed_secret);
  if (!secret) return std::nullopt;
  return match_totp(*secret, code, unix_now());
}

// Takes one unit from the account's bucket and always returns the same Forbidden answer.
Outcome<Done> TwoFactor::spend_failure(AccountId account_id) {
  limiter_.take(failure_key(account_id), kCodeFailures);
  return Failure{Fault::kForbidden, kInvalid, "The code does not match"};
}

Outcome<Done> TwoFactor::verify(AccountId account_id, std::string_view code) {
  // The limit is checked before the account is looked up, so an unknown account or a missing
  // set-up spends nothing.
  if (!limiter_.allows(failure_key(account_id), kCodeFailures)) return too_many();
  const auto account = store_.find_account(account_id);
  if (!account) return not_found("No such account");
  if (account->totp_pending_secret.empty()) {
    return Failure{Fault::kInvalid, "Two-factor set-up not started", "Start the set-up first"};
  }
  const auto step = matching_step(account->totp_pending_secret, code);
  if (!step) return spend_failure(account_id);
  // The matched step goes to enable_totp along with the switch-on.
  store_.enable_totp(account_id, *step);
  return Done{};
}

Outcome<Done> TwoFactor::switch_off(AccountId account_id, std::string_view username, std::string_view signature) {
  const auto account = store_.find_account(account_id);
  if (!account) return not_found("No such account");
  // The name must equal the stored one byte for byte before the signature over it is checked.
  if (username != account->username || !crypto::verify_signature(account->public_key, username, signature)) {
    return Failure{Fault::kInvalid, "Bad signature", "The signature does not match the account"};
  }
  store_.disable_totp(account_id);
  return Done{};
}

Outcome<Done> TwoFactor::check_sign_in(const Account& account, const std::optional<std::string>& code) {
  // A missing code gets kRequired without spending a failure, so a first attempt without a code
  // only reports that one is needed.
  if (!account.required_2fa) return Done{};
  if (!code) return Failure{Fault::kForbidden, kRequired, "Enter the code from your authenticator app"};
  if (!limiter_.allows(failure_key(account.id), kCodeFailures)) return too_many();
  const auto step = matching_step(account.totp_secret, *code);
  // A code counts once: a step at or before the last accepted one is refused.
  if (!step || !store_.use_totp_step(account.id, *step)) return spend_failure(account.id);
  return Done{};
}

}  // namespace velmor::server
