// Contact suggestions from the account's correspondents: everyone it wrote to or heard from.
//
// Thread-safety: every method may be called from many threads at once.
#pragma once

#include <string>
#include <vector>

#include "mail_store.h"
#include "store.h"

namespace velmor::server {

class Contacts {
 public:
  Contacts(Store& store, MailStore& mail, std::string mail_domain)
      : store_(store), mail_(mail), mail_domain_(std::move(mail_domain)) {}

  // Correspondents whose address or name begins with the prefix, without the caller's own addresses.
  std::vector<Correspondent> suggestions(AccountId account_id, const std::string& prefix, int limit);

 private:
  Store& store_;
  MailStore& mail_;
  std::string mail_domain_;
};

}  // namespace velmor::server
