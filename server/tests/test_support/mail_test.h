#pragma once

#include <string>

#include "test_support/api_test.h"

namespace velmor::server::testing {

// Three signed-up accounts on a running server, and short ways to send and read their mail.
class MailTest : public ApiTest {
 protected:
  struct User {
    TestAccount account;
    std::string token;
    std::string address() const { return account.username + "@velmor.test"; }
  };

  void SetUp() override;

  // The id of the user's mailbox with this path.
  std::string mailbox(const User& user, const std::string& path) const;
  nlohmann::json mailbox_record(const User& user, const std::string& path) const;
  // One page of a mailbox; query as sent ("?cursor=...", "?search=...").
  ApiAnswer list(const User& user, const std::string& path, const std::string& query = "") const;
  // The newest message of the mailbox, read in full.
  nlohmann::json newest(const User& user, const std::string& path) const;

  // A plain message from the user's main address; extra fields replace the defaults.
  nlohmann::json message_body(const User& from, const std::vector<const User*>& to, const std::string& subject,
                              const nlohmann::json& extra = nlohmann::json::object()) const;
  ApiAnswer submit(const User& from, const nlohmann::json& body) const;

  User alice_user_{alice_, ""};
  User bob_user_{bob_, ""};
  User carol_user_{{"carol", "Carol-passw0rd", kPhraseC}, ""};
};

}  // namespace velmor::server::testing
