/*
 * Carries out account operations over Store, Sessions, TwoFactor and RateLimiter: sign-up, name
 * checks, password and seed sign-in, recovery and profile edits. User names are lower-cased with
 * ascii_lower before each check, lookup and rate-limit key. Credential checks share failure
 * budgets, keyed by user name or, for seed sign-in, by public key: allows() is asked first and
 * take() is charged only on a wrong credential, so correct attempts cost nothing. Both sign-in
 * paths end in open_session, which starts a session and returns its token with the stored
 * encrypted seed phrase.
 */
#include "accounts.h"

#include <velmor/crypto/signature.h>

#include <iterator>

#include "address_names.h"
#include "field_rules.h"
#include "iso_time.h"
#include "password_hash.h"

namespace velmor::server {

namespace {

// Failed sign-ins per account: 10 at once, regained at 10 an hour.
const RateLimit kSignInFailures{10, std::chrono::hours(1)};
// 100 + 100 + 1 = 201.
constexpr std::size_t kMaxNameLength = 201;  // first and last name of 100 each, and a space

// sign_in and recover build the same key for a user name, so failures in one count against the
// other.
std::string failure_key(std::string_view username) { return "sign-in-failure " + std::string(username); }

// The same answer whether the user name is unknown or the password is wrong, so the reply does not
// tell which.
Failure incorrect() { return {Fault::kUnauthorized, Accounts::kIncorrect, "The user name or password is wrong"}; }
Failure bad_signature() {
  return {Fault::kInvalid, Accounts::kBadSignature, "The signature does not match the account"};
}
Failure too_many_failures() {
  return {Fault::kTooMany, "Too many requests", "Too many failed sign-ins for this account; try again later"};
}

// An empty result from visible_text_length is refused along with lengths of 0 and above 201.
std::optional<Failure> name_problem(std::string_view name) {
  const auto length = visible_text_length(name);
  if (!length || *length == 0 || *length > kMaxNameLength) {
    return invalid("The name must be 1 to " + std::to_string(kMaxNameLength) + " characters of text");
  }
  return std::nullopt;
}

}  // namespace

Accounts::Accounts(Store& store, Sessions& sessions, TwoFactor& two_factor, RateLimiter& limiter,
                   const CaptchaVerifier* captcha)
    : store_(store),
      sessions_(sessions),
      two_factor_(two_factor),
      limiter_(limiter),
      captcha_(captcha),
      decoy_hash_(hash_password("decoy")) {}

Outcome<Done> Accounts::check_name(std::string_view username) {
  const auto name = ascii_lower(username);
  if (auto problem = user_name_problem(name)) return invalid(*problem);
  if (!store_.is_name_free(name, unix_now())) {
    return Failure{Fault::kConflict, "Username is taken", "This user name is already taken"};
  }
  return Done{};
}

Outcome<Done> Accounts::sign_up(const SignUp& request, const ClientInfo& client) {
  // A null verifier turns the captcha check off.
  if (captcha_ && !captcha_->verify(request.captcha, client.address)) {
    return Failure{Fault::kForbidden, kInvalidCaptcha, "The captcha was not solved"};
  }
  const auto username = ascii_lower(request.username);
  if (auto problem = user_name_problem(username)) return invalid(*problem);
  if (auto problem = name_problem(request.name)) return *problem;
  // The password arrives as a digest and is hashed again before it is stored.
  if (!is_password_digest(request.password)) return invalid("password must be a SHA-256 digest in hex");
  if (!is_encrypted_phrase(request.encrypted_seed_phrase)) return invalid("encryptedSeedPhrase is malformed");
  const auto public_key = compressed_public_key(request.public_key);
  if (!public_key) return invalid("publicKey is not a secp256k1 public key");

  NewAccount account{username,
                     request.name,
                     hash_password(request.password),
                     request.encrypted_seed_phrase,
                     *public_key,
                     {std::begin(kMainMailboxes), std::end(kMainMailboxes)}};
  // A name that passed check_name may be taken before this call; the store's refusal is reported
  // as the same conflict.
  if (!store_.create_account(account, unix_now())) {
    return Failure{Fault::kConflict, "Username is taken", "This user name is already taken"};
  }
  return Done{};
}

SignInAnswer Accounts::open_session(const Account& account, const ClientInfo& client) {
  auto session = sessions_.start(account.id, client.user_agent, client.address);
  return SignInAnswer{std::move(session.access_token), account.encrypted_seed_phrase, std::move(session.session_id)};
}

Outcome<SignInAnswer> Accounts::sign_in(const PasswordSignIn& request, const ClientInfo& client) {
  const auto username = ascii_lower(request.username);
  const auto key = failure_key(username);
  // Checked before the lookup, so once the budget is spent even a correct password is refused.
  if (!limiter_.allows(key, kSignInFailures)) return too_many_failures();

  const auto account = store_.find_account_by_username(username);
  // The decoy hash is checked when the account is missing, so the verification runs either way.
  const bool password_ok = verify_password(account ? account->password_hash : decoy_hash_, request.password);
  if (!account || !password_ok) {
    limiter_.take(key, kSignInFailures);
    return incorrect();
  }
  // A failed second factor is returned without charging the failure budget.
  if (auto second = two_factor_.check_sign_in(*account, request.token2fa); !second) return second.failure();
  // Rehashing needs the request's password, so it can only happen here, after a successful check.
  if (password_needs_rehash(account->password_hash)) {
    store_.set_password(account->id, hash_password(request.password));
  }
  return open_session(*account, client);
}

Outcome<SignInAnswer> Accounts::sign_in_with_seed(const SeedSignIn& request, const ClientInfo& client) {
  const auto public_key = compressed_public_key(request.main_public_key);
  // A key that does not parse is refused before any budget is asked or charged.
  if (!public_key) return bad_signature();
  const auto key = failure_key(*public_key);
  if (!limiter_.allows(key, kSignInFailures)) return too_many_failures();
  const auto account = store_.find_account_by_public_key(*public_key);
  // The signature covers main_public_key as the client sent it, not its compressed form.
  if (!account || !crypto::verify_signature(*public_key, request.main_public_key, request.signature)) {
    limiter_.take(key, kSignInFailures);
    return bad_signature();
  }
  return open_session(*account, client);
}

Outcome<Done> Accounts::recover(const Recovery& request) {
  const auto key = failure_key(ascii_lower(request.username));
  if (!limiter_.allows(key, kSignInFailures)) return too_many_failures();
  const auto account = store_.find_account_by_username(ascii_lower(request.username));
  // An unknown user name is reported without charging the budget.
  if (!account) return Failure{Fault::kNotFound, kUserNotFound, "No account has this user name"};
  if (!is_password_digest(request.new_password)) return invalid("newPassword must be a SHA-256 digest in hex");
  if (!is_encrypted_phrase(request.encrypted_seed_phrase)) return invalid("encryptedSeedPhrase is malformed");
  // The client signs the user name as it sent it.
  const auto text = request.username + request.new_password + request.encrypted_seed_phrase;
  if (!crypto::verify_signature(account->public_key, text, request.signature)) {
    limiter_.take(key, kSignInFailures);
    return bad_signature();
  }
  // The new password hash and seed phrase are written in one call.
  store_.set_password_and_phrase(account->id, hash_password(request.new_password), request.encrypted_seed_phrase);
  return Done{};
}

Outcome<Account> Accounts::profile(AccountId account_id) {
  auto account = store_.find_account(account_id);
  if (!account) return not_found("No such account");
  return std::move(*account);
}

Outcome<Done> Accounts::update_profile(AccountId account_id, const ProfileChange& change) {
  // Each field is checked only when the change includes it.
  if (change.name) {
    if (auto problem = name_problem(*change.name)) return *problem;
  }
  if (change.time_format && *change.time_format != "12h" && *change.time_format != "24h") {
    return invalid("timeFormat must be \"12h\" or \"24h\"");
  }
  store_.update_profile(account_id, change);
  return Done{};
}

void Accounts::delete_account(AccountId account_id) { store_.delete_account(account_id); }

}  // namespace velmor::server
