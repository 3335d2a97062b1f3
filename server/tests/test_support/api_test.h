#pragma once

#include "test_support/api_client.h"
#include "test_support/service_test.h"

namespace velmor::server::testing {

// A running server and accounts to sign up on it.
class ApiTest : public ServiceTest {
 protected:
  ApiClient api() const { return ApiClient(server_->port()); }

  const TestAccount alice_{"alice", "Alice-passw0rd", kPhraseA};
  const TestAccount bob_{"bob.smith", "Bob-passw0rd!", kPhraseB};
};

}  // namespace velmor::server::testing
