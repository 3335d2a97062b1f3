// Load of the mail service's message endpoints, in two steps run by mail-requests.sh:
//   mail_load seed DATA_DIR COUNT        fills one account's Inbox with COUNT messages straight through
//                                        the storage layer and prints a bearer token for it
//   mail_load measure PORT TOKEN         times the first page, searches, 50 concurrent clients and
//                                        submits against a server started on that data directory
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "accounts.h"
#include "iso_time.h"
#include "random_token.h"
#include "sqlite_store.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace velmor::server;

constexpr int kBatch = 1000;
const char* kWords[] = {"invoice", "meeting", "travel", "report", "holiday", "budget", "Tom & Jerry", "C++", "#launch"};

int seed(const std::string& data_dir, int count) {
  SqliteStore store(data_dir);
  NewAccount account{"bench", "Bench", "unused", "unused", "0x02", {}};
  account.mailboxes.assign(std::begin(Accounts::kMainMailboxes), std::end(Accounts::kMainMailboxes));
  const auto id = store.create_account(account, unix_now());
  if (!id) return 1;
  const auto token = random_hex(32);
  store.create_session({"bench-session", sha256_hex(token), *id, "bench", "", unix_now(), unix_now() + 86400});

  const auto start = unix_now() - count;
  for (int done = 0; done < count;) {
    Delivery delivery;
    for (int i = 0; i < kBatch && done < count; ++i, ++done) {
      StoredMessage message;
      const std::string word = kWords[done % std::size(kWords)];
      message.thread = "t" + std::to_string(done / 3);
      message.from = R"({"address":"sender)" + std::to_string(done % 500) + R"(@example.org","name":"Sender"})";
      message.to = R"([{"address":"bench@velmor.test","name":"Bench"}])";
      message.subject = "Message " + std::to_string(done) + " about " + word;
      message.html = "<p>Body of message " + std::to_string(done) + " on " + word + " with some ordinary words.</p>";
      message.intro = "Body of message " + std::to_string(done);
      message.idate = start + done;
      message.date = iso_time(message.idate);
      delivery.copies.push_back({*id, "INBOX", message, message.subject + "\n" + message.from + "\n" + message.html});
    }
    store.deliver(delivery, unix_now());
  }
  std::printf("%s\n", token.c_str());
  return 0;
}

struct Timing {
  double median_ms = 0;
  double p99_ms = 0;
};

Timing time_requests(httplib::Client& client, const std::vector<std::string>& paths, int rounds,
                     const httplib::Headers& headers) {
  std::vector<double> samples;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    const auto result = client.Get(paths[static_cast<std::size_t>(i) % paths.size()], headers);
    if (!result || result->status != 200) std::fprintf(stderr, "request failed\n");
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples[samples.size() * 99 / 100]};
}

int measure(int port, const std::string& token) {
  const httplib::Headers headers{{"Authorization", "Bearer " + token}};
  httplib::Client client("127.0.0.1", port);
  const auto mailboxes = nlohmann::json::parse(client.Get("/v1/mailboxes", headers)->body);
  const std::string inbox = mailboxes["results"][0]["id"];
  const std::string list = "/v1/mailboxes/" + inbox + "/messages";
  std::printf("Inbox: %lld messages\n", mailboxes["results"][0]["total"].get<long long>());

  const auto page = time_requests(client, {list}, 200, headers);
  std::printf("first page:  median %.1f ms, p99 %.1f ms (200 requests)\n", page.median_ms, page.p99_ms);
  const auto search =
      time_requests(client,
                    {list + "?search=invoice", list + "?search=Tom%20%26%20Jerry", list + "?search=sender42%40example",
                     list + "?search=C%2B%2B", list + "?search=message%2099999"},
                    100, headers);
  std::printf("search:      median %.1f ms, p99 %.1f ms (100 requests over 5 texts)\n", search.median_ms,
              search.p99_ms);

  constexpr int kClients = 50;
  constexpr auto kDuration = std::chrono::seconds(10);
  std::atomic<long> requests = 0;
  std::atomic<long> failures = 0;
  std::vector<std::jthread> clients;
  const auto until = Clock::now() + kDuration;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&] {
      httplib::Client own("127.0.0.1", port);
      while (Clock::now() < until) {
        const auto result = own.Get(list, headers);
        ++(result && result->status == 200 ? requests : failures);
      }
    });
  }
  clients.clear();
  std::printf("first page, %d concurrent clients: %.0f requests/s (%ld failed)\n", kClients,
              static_cast<double>(requests) / static_cast<double>(kDuration.count()), failures.load());

  const nlohmann::json body{{"from", {{"address", "bench@velmor.test"}, {"name", "Bench"}}},
                            {"to", {{{"address", "bench@velmor.test"}, {"name", "Bench"}}}},
                            {"cc", nlohmann::json::array()},
                            {"bcc", nlohmann::json::array()},
                            {"subject", "submitted"},
                            {"html", "<p>a submitted message with a short body</p>"},
                            {"attachments", nlohmann::json::array()}};
  const auto text = body.dump();
  int sent = 0;
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(5)) {
    const auto result = client.Post("/v1/messages/submit", headers, text, "application/json");
    if (result && result->status == 200) ++sent;
  }
  const std::chrono::duration<double> took = Clock::now() - start;
  std::printf("submit (Sent copy and one local delivery), one client: %.0f messages/s\n", sent / took.count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "seed") return seed(args[1], std::stoi(args[2]));
  if (args.size() == 3 && args[0] == "measure") return measure(std::stoi(args[1]), args[2]);
  std::fprintf(stderr, "usage: mail_load seed DATA_DIR COUNT | mail_load measure PORT TOKEN\n");
  return 2;
}
