// Settings records of an account: the automatic reply, stored whole as the client sends it (fields
// this service does not know are kept), and the devices registered for push messages.
//
// Thread-safety: every method may be called from many threads at once.
#pragma once

#include <nlohmann/json.hpp>

#include "outcome.h"
#include "store.h"

namespace velmor::server {

class AccountSettings {
 public:
  explicit AccountSettings(Store& store) : store_(store) {}

  // The stored record, or one that is switched off when none was saved yet.
  nlohmann::json autoreply(AccountId account_id);

  // Checks the known fields (enabled, start, end, addresses, subject, html) and stores the record.
  Outcome<Done> set_autoreply(AccountId account_id, const nlohmann::json& record);

  Outcome<Done> register_device(AccountId account_id, const Device& device);

 private:
  Store& store_;
};

}  // namespace velmor::server
