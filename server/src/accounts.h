// Accounts: the name check, sign-up, both ways of signing in, recovery (which is also the password
// change), and the profile.
//
// Passwords arrive as SHA-256 digests and are stored only as argon2id hashes of the digest. Failed
// sign-ins are limited per account; the limits per client address are the HTTP layer's.
//
// Thread-safety: every method may be called from many threads at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "captcha.h"
#include "outcome.h"
#include "rate_limiter.h"
#include "sessions.h"
#include "store.h"
#include "two_factor.h"

namespace velmor::server {

struct SignUp {
  std::string username;
  std::string name;
  std::string password;  // the digest
  std::string encrypted_seed_phrase;
  std::string public_key;
  std::string captcha;
};

// Where a sign-in comes from, for the session list and the limits.
struct ClientInfo {
  std::string user_agent;
  std::string address;
};

struct PasswordSignIn {
  std::string username;
  std::string password;  // the digest
  std::optional<std::string> token2fa;
};

struct SeedSignIn {
  std::string signature;
  std::string main_public_key;
};

struct SignInAnswer {
  std::string access_token;
  std::string encrypted_seed_phrase;
  std::string session_id;
};

struct Recovery {
  std::string username;
  std::string new_password;  // the digest
  std::string encrypted_seed_phrase;
  std::string signature;
};

class Accounts {
 public:
  static constexpr const char* kIncorrect = "Incorrect password or username";
  static constexpr const char* kBadSignature = "Bad signature";
  static constexpr const char* kUserNotFound = "User not found";
  static constexpr const char* kInvalidCaptcha = "Invalid captcha token";

  // The mailboxes every account starts with.
  static constexpr const char* kMainMailboxes[] = {"INBOX", "Sent Mail", "Drafts", "Trash", "Junk"};

  // captcha may be null: then sign-up asks for no captcha.
  Accounts(Store& store, Sessions& sessions, TwoFactor& two_factor, RateLimiter& limiter,
           const CaptchaVerifier* captcha);

  // Done when the name is free; kConflict when taken (in any letter case), kInvalid when it breaks the rules.
  Outcome<Done> check_name(std::string_view username);

  Outcome<Done> sign_up(const SignUp& request, const ClientInfo& client);

  Outcome<SignInAnswer> sign_in(const PasswordSignIn& request, const ClientInfo& client);

  // The signature must be the key's own over its compressed text, and the key an account's main key.
  Outcome<SignInAnswer> sign_in_with_seed(const SeedSignIn& request, const ClientInfo& client);

  // Sets a new password and encrypted phrase when the signature over username, digest and phrase is
  // the account's main key's.
  Outcome<Done> recover(const Recovery& request);

  Outcome<Account> profile(AccountId account_id);
  Outcome<Done> update_profile(AccountId account_id, const ProfileChange& change);
  void delete_account(AccountId account_id);

 private:
  SignInAnswer open_session(const Account& account, const ClientInfo& client);

  Store& store_;
  Sessions& sessions_;
  TwoFactor& two_factor_;
  RateLimiter& limiter_;
  const CaptchaVerifier* captcha_;
  // Verified against when the user name is unknown, so that both failures take as long.
  std::string decoy_hash_;
};

}  // namespace velmor::server
