#pragma once

#include <string_view>

namespace velmor::server {

// Checks a captcha response with the captcha provider.
//
// Thread-safety: implementations allow concurrent calls.
class CaptchaVerifier {
 public:
  virtual ~CaptchaVerifier() = default;

  // Whether the provider accepts the response token sent from this client address.
  virtual bool verify(std::string_view token, std::string_view client_address) const = 0;
};

}  // namespace velmor::server
