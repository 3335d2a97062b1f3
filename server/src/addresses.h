// The account's addresses: the main address, free aliases (each with its own public key and child
// index) and paid short addresses, and the public-key lookup for senders.
//
// Thread-safety: every method may be called from many threads at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "captcha.h"
#include "outcome.h"
#include "store.h"

namespace velmor::server {

struct NewAliasRequest {
  std::string name;
  std::string username;  // the local part wanted
  std::string public_key;
  std::int64_t derive_path = 0;
  std::string captcha;
  std::string client_address;
};

class Addresses {
 public:
  // Free aliases an account may create in its lifetime; deleted ones still count.
  static constexpr int kFreeAliases = 10;

  // captcha may be null: then alias creation asks for no captcha.
  Addresses(Store& store, std::string mail_domain, const CaptchaVerifier* captcha);

  const std::string& mail_domain() const { return mail_domain_; }
  std::string full_address(const std::string& local_part) const { return local_part + "@" + mail_domain_; }

  std::vector<Address> list(AccountId account_id);
  Outcome<Address> create_alias(AccountId account_id, const NewAliasRequest& request);
  // The main address cannot be switched off.
  Outcome<Address> update(AccountId account_id, const std::string& id, const AddressChange& change);
  // The main address cannot be deleted.
  Outcome<Done> remove(AccountId account_id, const std::string& id);

  // The main public key of the account that owns an active address of the mail domain; kNotFound for
  // any other address.
  Outcome<std::string> public_key_of(std::string_view address);

 private:
  Store& store_;
  std::string mail_domain_;
  const CaptchaVerifier* captcha_;
};

}  // namespace velmor::server
