#pragma once

#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace velmor::server::testing {

struct ApiAnswer {
  int status = 0;  // 0: no answer at all
  nlohmann::json body;
  httplib::Headers headers;

  std::string error() const { return body.is_object() ? body.value("error", "") : ""; }
  std::string code() const { return body.is_object() ? body.value("code", "") : ""; }
};

// JSON requests to the service, with "Authorization: Bearer <token>" ("Bearer null" without a token,
// as the web client sends it before sign-in).
class ApiClient {
 public:
  explicit ApiClient(int port) : port_(port) {}

  ApiAnswer get(const std::string& path, const std::optional<std::string>& token = std::nullopt) const;
  ApiAnswer post(const std::string& path, const nlohmann::json& body,
                 const std::optional<std::string>& token = std::nullopt) const;
  ApiAnswer put(const std::string& path, const nlohmann::json& body, const std::string& token) const;
  ApiAnswer patch(const std::string& path, const nlohmann::json& body, const std::string& token) const;
  ApiAnswer del(const std::string& path, const std::string& token, const nlohmann::json& body = nullptr) const;

  // Any method with exactly these headers (no Authorization added).
  ApiAnswer send(const std::string& method, const std::string& path, const httplib::Headers& headers,
                 const std::string& body = "") const;

 private:
  int port_;
};

// An account made from a fixed phrase with the crypto library, as the web client makes it.
struct TestAccount {
  std::string username;
  std::string password;
  std::string phrase;

  std::string digest() const;
  std::string public_key() const;
  std::string encrypted_phrase() const;
  // The account signature of text by the phrase's main key.
  std::string sign(const std::string& text) const;

  nlohmann::json sign_up_body() const;
};

// BIP-39 phrases with published vectors, so every run uses the same keys.
inline constexpr const char* kPhraseA =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";
inline constexpr const char* kPhraseB = "legal winner thank year wave sausage worth useful legal winner thank yellow";
inline constexpr const char* kPhraseC =
    "letter advice cage absurd amount doctor acoustic avoid letter advice cage above";

// Signs the account up (expecting success) and signs it in; the access token and session id.
struct SignedIn {
  std::string token;
  std::string session_id;
};
SignedIn sign_up_and_in(const ApiClient& api, const TestAccount& account);
SignedIn sign_in(const ApiClient& api, const TestAccount& account, const std::string& user_agent = "test agent");

}  // namespace velmor::server::testing
