/*
 * Carries out the address operations behind the /addresses routes on top of the Store: creating
 * free aliases, renaming and switching addresses, deleting them, and looking up the key a sender
 * encrypts for. Inputs are checked before the store is written: alias names are lower-cased and
 * checked against the alias rules, and names and notes are measured in visible characters. Changes
 * to the main address are refused only after the current record is read.
 */
#include "addresses.h"

#include "address_names.h"
#include "field_rules.h"
#include "iso_time.h"

namespace velmor::server {

namespace {

constexpr std::size_t kMaxNameLength = 100;
constexpr std::size_t kMaxNoteLength = 1000;

Failure taken() { return {Fault::kConflict, "Address already exists", "This address is already taken"}; }
Failure unknown_address() { return not_found("No such address"); }

// A nullopt length, meaning text that visible_text_length cannot measure, fails like an
// out-of-range one. For example, with min 1 and max 100, an empty name fails and a 100-character
// name passes.
std::optional<Failure> length_problem(std::string_view text, std::size_t min, std::size_t max, const char* what) {
  const auto length = visible_text_length(text);
  if (!length || *length < min || *length > max) {
    return invalid(std::string(what) + " must be " + std::to_string(min) + " to " + std::to_string(max) +
                   " characters of text");
  }
  return std::nullopt;
}

}  // namespace

Addresses::Addresses(Store& store, std::string mail_domain, const CaptchaVerifier* captcha)
    : store_(store), mail_domain_(std::move(mail_domain)), captcha_(captcha) {}

std::vector<Address> Addresses::list(AccountId account_id) { return store_.list_addresses(account_id); }

Outcome<Address> Addresses::create_alias(AccountId account_id, const NewAliasRequest& request) {
  // The captcha is checked before any other work, and a null verifier skips it.
  if (captcha_ && !captcha_->verify(request.captcha, request.client_address)) {
    return Failure{Fault::kForbidden, "Invalid captcha token", "The captcha was not solved"};
  }
  const auto local_part = ascii_lower(request.username);
  if (auto problem = alias_name_problem(local_part)) return invalid(*problem);
  if (auto problem = length_problem(request.name, 1, kMaxNameLength, "name")) return *problem;
  const auto public_key = compressed_public_key(request.public_key);
  if (!public_key) return invalid("publicKey is not a secp256k1 public key");

  // The store both claims the name and applies the kFreeAliases cap, and its result says which
  // case happened.
  const auto claim = store_.create_alias(
      NewAlias{account_id, local_part, request.name, *public_key, request.derive_path, kFreeAliases}, unix_now());
  switch (claim.result) {
    case NameClaim::kTaken:
      return taken();
    case NameClaim::kLimitReached:
      return Failure{Fault::kForbidden, "Alias limit reached",
                     "All " + std::to_string(kFreeAliases) + " free aliases are used"};
    case NameClaim::kClaimed:
      break;
  }
  // The new address is read back so the answer carries its stored fields.
  auto address = store_.find_address(account_id, claim.address_id);
  if (!address) return unknown_address();
  return std::move(*address);
}

Outcome<Address> Addresses::update(AccountId account_id, const std::string& id, const AddressChange& change) {
  if (change.name) {
    if (auto problem = length_problem(*change.name, 1, kMaxNameLength, "name")) return *problem;
  }
  // The outer optional being empty means no change and the inner one being empty means null, so
  // only actual text is length-checked. A minimum of 0 allows an empty note.
  if (change.note && *change.note) {
    if (auto problem = length_problem(**change.note, 0, kMaxNoteLength, "note")) return *problem;
  }
  const auto current = store_.find_address(account_id, id);
  if (!current) return unknown_address();
  // This comparison is true only when active was given as false; an absent value compares unequal
  // to false.
  if (current->main && change.active == false) return invalid("The main address cannot be switched off");
  auto updated = store_.update_address(account_id, id, change);
  if (!updated) return unknown_address();
  return std::move(*updated);
}

Outcome<Done> Addresses::remove(AccountId account_id, const std::string& id) {
  const auto current = store_.find_address(account_id, id);
  if (!current) return unknown_address();
  if (current->main) return invalid("The main address cannot be deleted");
  if (!store_.delete_address(account_id, id)) return unknown_address();
  return Done{};
}

Outcome<std::string> Addresses::public_key_of(std::string_view address) {
  const auto at = address.rfind('@');
  // rfind splits at the last '@'. Both sides are compared lower-cased, so "Ann@" plus the domain
  // in any letter case matches, and the local part is looked up as "ann".
  if (at == std::string_view::npos || ascii_lower(address.substr(at + 1)) != ascii_lower(mail_domain_)) {
    return not_found("No key for this address");
  }
  const auto found = store_.find_address_by_local_part(ascii_lower(address.substr(0, at)));
  // Unknown and inactive addresses get the same answer as a missing owner below, so the three
  // cases look alike to the caller.
  if (!found || !found->active) return not_found("No key for this address");
  // Mail to any address of an account is encrypted for the account's main key.
  const auto owner = store_.find_account(found->account_id);
  if (!owner) return not_found("No key for this address");
  return owner->public_key;
}

}  // namespace velmor::server
