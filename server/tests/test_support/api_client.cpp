#include "test_support/api_client.h"

#include <stdexcept>

#include <velmor/crypto/digest.h>
#include <velmor/crypto/signature.h>
#include <velmor/crypto/wallet.h>

namespace velmor::server::testing {

namespace {

// A failed connection leaves status 0 and a null body; because allow_exceptions is false, a
// non-JSON body becomes a discarded value instead of throwing.
ApiAnswer answer_of(const httplib::Result& result) {
  ApiAnswer answer;
  if (!result) return answer;
  answer.status = result->status;
  answer.headers = result->headers;
  answer.body = nlohmann::json::parse(result->body, nullptr, false);
  return answer;
}

// Without a token the header still goes out, as "Bearer null", matching the client before sign-in.
httplib::Headers auth(const std::optional<std::string>& token) {
  return {{"Authorization", "Bearer " + token.value_or("null")}};
}

crypto::KeyPair main_key(const std::string& phrase) {
  auto key = crypto::generate_wallet(phrase);
  // An empty result from generate_wallet means the phrase was not accepted; throwing stops a test
  // from running without a key.
  if (!key) throw std::runtime_error("bad test phrase");
  return *key;
}

}  // namespace

ApiAnswer ApiClient::send(const std::string& method, const std::string& path, const httplib::Headers& headers,
                          const std::string& body) const {
  httplib::Client client("127.0.0.1", port_);
  // With URL encoding off, paths go out exactly as given, so tests control any percent-encoding
  // themselves.
  client.set_url_encode(false);
  client.set_read_timeout(std::chrono::seconds(10));
  httplib::Request request;
  request.method = method;
  request.path = path;
  request.headers = headers;
  request.body = body;
  // Content-Type is set only when there is a body, so GET and a DELETE without a body carry no
  // JSON type.
  if (!body.empty()) request.set_header("Content-Type", "application/json");
  return answer_of(client.send(request));
}

ApiAnswer ApiClient::get(const std::string& path, const std::optional<std::string>& token) const {
  return send("GET", path, auth(token));
}

ApiAnswer ApiClient::post(const std::string& path, const nlohmann::json& body,
                          const std::optional<std::string>& token) const {
  return send("POST", path, auth(token), body.dump());
}

ApiAnswer ApiClient::put(const std::string& path, const nlohmann::json& body, const std::string& token) const {
  return send("PUT", path, auth(token), body.dump());
}

ApiAnswer ApiClient::patch(const std::string& path, const nlohmann::json& body, const std::string& token) const {
  return send("PATCH", path, auth(token), body.dump());
}

ApiAnswer ApiClient::del(const std::string& path, const std::string& token, const nlohmann::json& body) const {
  // The default null body sends DELETE with no body; any other JSON, even an empty object, is
  // serialized.
  return send("DELETE", path, auth(token), body.is_null() ? "" : body.dump());
}

std::string TestAccount::digest() const { return crypto::hash_sha256(password); }

// The key is derived from the phrase again on every call, and nothing is cached.
std::string TestAccount::public_key() const { return main_key(phrase).public_key_hex(); }

std::string TestAccount::encrypted_phrase() const { return *crypto::encrypt_phrase(phrase, password); }

std::string TestAccount::sign(const std::string& text) const { return crypto::sign_message(main_key(phrase), text); }

nlohmann::json TestAccount::sign_up_body() const {
  return {{"name", "Test " + username}, {"password", digest()},
          {"username", username},       {"encryptedSeedPhrase", encrypted_phrase()},
          {"publicKey", public_key()},  {"captcha", ""}};
}

SignedIn sign_in(const ApiClient& api, const TestAccount& account, const std::string& user_agent) {
  const auto body = nlohmann::json{{"username", account.username}, {"password", account.digest()}}.dump();
  const auto answer =
      api.send("POST", "/v1/auth/sign-in", {{"Authorization", "Bearer null"}, {"User-Agent", user_agent}}, body);
  if (answer.status != 200) throw std::runtime_error("sign-in failed: " + answer.body.dump());
  // at() throws if a 200 answer lacks either field.
  return {answer.body.at("accessToken"), answer.body.at("sessionId")};
}

SignedIn sign_up_and_in(const ApiClient& api, const TestAccount& account) {
  const auto answer = api.post("/v1/auth/sign-up", account.sign_up_body());
  if (answer.status != 200) throw std::runtime_error("sign-up failed: " + answer.body.dump());
  // The sign-up answer yields no token here; the separate sign-in supplies it.
  return sign_in(api, account);
}

}  // namespace velmor::server::testing
