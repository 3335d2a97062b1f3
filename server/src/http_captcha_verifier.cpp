/*
 * Checks a captcha answer against the provider: the constructor splits the verify address once
 * into origin and path, and each verify() opens a fresh client with 5-second timeouts, posts the
 * form, and accepts only a 200 reply whose JSON holds a boolean success of true.
 */
#include "http_captcha_verifier.h"

#include <chrono>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace velmor::server {

namespace {

constexpr auto kTimeout = std::chrono::seconds(5);

}  // namespace

HttpCaptchaVerifier::HttpCaptchaVerifier(std::string verify_url, std::string secret) : secret_(std::move(secret)) {
  const auto authority = verify_url.find("://");
  const auto slash = verify_url.find('/', authority == std::string::npos ? 0 : authority + 3);
  origin_ = verify_url.substr(0, slash);
  path_ = slash == std::string::npos ? "/" : verify_url.substr(slash);
}

bool HttpCaptchaVerifier::verify(std::string_view token, std::string_view client_address) const {
  if (token.empty()) return false;
  httplib::Client client(origin_);
  client.set_connection_timeout(kTimeout);
  client.set_read_timeout(kTimeout);
  const httplib::Params form{
      {"secret", secret_}, {"response", std::string(token)}, {"remoteip", std::string(client_address)}};
  const auto result = client.Post(path_, form);
  if (!result || result->status != 200) return false;
  const auto answer = nlohmann::json::parse(result->body, nullptr, false);
  if (!answer.is_object()) return false;
  const auto success = answer.find("success");
  return success != answer.end() && success->is_boolean() && success->get<bool>();
}

}  // namespace velmor::server
