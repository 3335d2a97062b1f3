#include "contacts.h"

#include <algorithm>

#include "address_names.h"

namespace velmor::server {

std::vector<Correspondent> Contacts::suggestions(AccountId account_id, const std::string& prefix, int limit) {
  std::vector<std::string> own;
  for (const auto& address : store_.list_addresses(account_id)) {
    own.push_back(ascii_lower(address.local_part + "@" + mail_domain_));
  }
  // Asks for as many more as the caller has addresses, so that leaving them out still fills the page.
  auto found = mail_.suggestions(account_id, prefix, limit + static_cast<int>(own.size()));
  std::erase_if(found, [&own](const Correspondent& person) {
    return std::find(own.begin(), own.end(), ascii_lower(person.address)) != own.end();
  });
  if (found.size() > static_cast<std::size_t>(limit)) found.resize(static_cast<std::size_t>(limit));
  return found;
}

}  // namespace velmor::server
