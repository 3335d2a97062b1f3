// Adapter: checks captcha answers with the provider's verification endpoint over HTTP(S).
#pragma once

#include <string>
#include <string_view>

#include "captcha.h"

namespace velmor::server {

// POSTs the form "secret=...&response=...&remoteip=..." to the verification address and accepts the
// answer when its JSON says "success": true. An empty answer token, a network failure or any other
// answer counts as refused.
//
// Thread-safety: verify() opens its own connection each time and may run on many threads at once.
class HttpCaptchaVerifier final : public CaptchaVerifier {
 public:
  HttpCaptchaVerifier(std::string verify_url, std::string secret);

  bool verify(std::string_view token, std::string_view client_address) const override;

 private:
  std::string origin_;  // scheme://host[:port]
  std::string path_;
  std::string secret_;
};

}  // namespace velmor::server
