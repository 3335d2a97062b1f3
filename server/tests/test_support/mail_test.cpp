/*
 * Gives mail tests three signed-up users plus helpers that find mailboxes by path, list and read
 * messages, and build and submit messages. SetUp signs each user up and stores the token, which
 * every helper then sends. Mailbox ids are looked up again on each call rather than cached.
 */
#include "test_support/mail_test.h"

#include <stdexcept>

namespace velmor::server::testing {

void MailTest::SetUp() {
  ApiTest::SetUp();
  // Pointers let the loop write each token into the member itself rather than into a copy.
  for (auto* user : {&alice_user_, &bob_user_, &carol_user_}) user->token = sign_up_and_in(api(), user->account).token;
}

nlohmann::json MailTest::mailbox_record(const User& user, const std::string& path) const {
  const auto answer = api().get("/v1/mailboxes", user.token);
  // Only the results array of the listing is searched, and the first mailbox with a matching path
  // is returned.
  for (const auto& mailbox : answer.body["results"]) {
    if (mailbox["path"] == path) return mailbox;
  }
  throw std::runtime_error("no mailbox " + path);
}

std::string MailTest::mailbox(const User& user, const std::string& path) const {
  return mailbox_record(user, path)["id"];
}

ApiAnswer MailTest::list(const User& user, const std::string& path, const std::string& query) const {
  // The query string is appended verbatim, so callers include the leading "?".
  return api().get("/v1/mailboxes/" + mailbox(user, path) + "/messages" + query, user.token);
}

nlohmann::json MailTest::newest(const User& user, const std::string& path) const {
  const auto page = list(user, path);
  // The first entry of the first page is taken as the newest message.
  if (page.body["results"].empty()) throw std::runtime_error("no message in " + path);
  const auto& first = page.body["results"][0];
  // The full message is fetched with the mailbox id and the numeric id that the listing entry
  // reports.
  return api()
      .get("/v1/mailboxes/" + first["mailbox"].get<std::string>() + "/messages/" +
               std::to_string(first["id"].get<int>()),
           user.token)
      .body;
}

nlohmann::json MailTest::message_body(const User& from, const std::vector<const User*>& to, const std::string& subject,
                                      const nlohmann::json& extra) const {
  auto recipients = nlohmann::json::array();
  for (const auto* user : to) recipients.push_back({{"address", user->address()}, {"name", user->account.username}});
  nlohmann::json body{{"from", {{"address", from.address()}, {"name", from.account.username}}},
                      {"to", recipients},
                      {"cc", nlohmann::json::array()},
                      {"bcc", nlohmann::json::array()},
                      {"subject", subject},
                      {"html", "<p>" + subject + " body</p>"},
                      {"attachments", nlohmann::json::array()},
                      {"captcha", ""}};
  // update overwrites top-level keys, so extra replaces whole fields such as to or html rather
  // than merging into them.
  body.update(extra);
  return body;
}

ApiAnswer MailTest::submit(const User& from, const nlohmann::json& body) const {
  return api().post("/v1/messages/submit", body, from.token);
}

}  // namespace velmor::server::testing
