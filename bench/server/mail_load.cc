// Load of the mail service's message endpoints, in two steps run by mail-requests.sh:
//   mail_load seed DATA_DIR COUNT [ACCOUNTS]
//                                        fills the Inbox of the account "bench" with COUNT messages straight
//                                        through the storage layer and prints a bearer token for it; with
//                                        ACCOUNTS, the messages are dealt in turn to that many accounts
//                                        ("bench", "bench2", ...), so the service holds COUNT and "bench" a share
//   mail_load measure PORT TOKEN         times the first page and searches one request at a time, then
//                                        each with 50 concurrent kept-alive clients, then submits, against
//                                        a server started on that data directory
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

int seed(const std::string& data_dir, int count, int accounts) {
  SqliteStore store(data_dir);
  std::vector<AccountId> ids;
  for (int i = 1; i <= accounts; ++i) {
    const auto username = i == 1 ? std::string("bench") : "bench" + std::to_string(i);
    NewAccount account{username, "Bench", "unused", "unused", "0x02" + std::to_string(i), {}};
    account.mailboxes.assign(std::begin(Accounts::kMainMailboxes), std::end(Accounts::kMainMailboxes));
    const auto id = store.create_account(account, unix_now());
    if (!id) return 1;
    ids.push_back(*id);
  }
  const auto token = random_hex(32);
  store.create_session({"bench-session", sha256_hex(token), ids.front(), "bench", "", unix_now(), unix_now() + 86400});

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
      const auto owner = ids[static_cast<std::size_t>(done % accounts)];
      delivery.copies.push_back({owner, "INBOX", message, message.subject + "\n" + message.from + "\n" + message.html});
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

Timing percentiles(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples[samples.size() * 99 / 100]};
}

double elapsed_ms(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Timing time_requests(httplib::Client& client, const std::vector<std::string>& paths, int rounds,
                     const httplib::Headers& headers) {
  std::vector<double> samples;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    const auto result = client.Get(paths[static_cast<std::size_t>(i) % paths.size()], headers);
    if (!result || result->status != 200) std::fprintf(stderr, "request failed\n");
    samples.push_back(elapsed_ms(start));
  }
  return percentiles(std::move(samples));
}

struct LoadResult {
  Timing timing;
  double per_second = 0;
  long failures = 0;
};

// kClients threads, each on its own kept-alive connection like a browser's, request the paths in turn
// (each client starting at a different one) for kLoadDuration: as fast as answers come when interval is
// zero, else one request per interval each (phases spread over the clients). A paced request's time
// counts from when it was due, so a server that falls behind is charged for the wait too.
constexpr int kClients = 50;
constexpr auto kLoadDuration = std::chrono::seconds(10);

LoadResult concurrent_load(int port, const std::vector<std::string>& paths, const httplib::Headers& headers,
                           std::chrono::milliseconds interval = {}) {
  std::vector<std::vector<double>> samples(kClients);
  std::atomic<long> failures = 0;
  const auto begin = Clock::now();
  const auto until = begin + kLoadDuration;
  {
    std::vector<std::jthread> clients;
    for (int i = 0; i < kClients; ++i) {
      clients.emplace_back([&, i] {
        httplib::Client own("127.0.0.1", port);
        own.set_keep_alive(true);
        // A slow answer is a sample, not a failure.
        own.set_read_timeout(std::chrono::seconds(60));
        auto& own_samples = samples[static_cast<std::size_t>(i)];
        auto due = begin + interval * i / kClients;
        for (std::size_t next = static_cast<std::size_t>(i); due < until && Clock::now() < until; ++next) {
          std::this_thread::sleep_until(due);
          const auto start = interval.count() > 0 ? due : Clock::now();
          due += interval;
          const auto result = own.Get(paths[next % paths.size()], headers);
          if (result && result->status == 200) {
            own_samples.push_back(elapsed_ms(start));
          } else {
            ++failures;
          }
        }
      });
    }
  }
  std::vector<double> all;
  for (const auto& own : samples) all.insert(all.end(), own.begin(), own.end());
  // Until the last answer: a request sent just before the end still counts.
  const std::chrono::duration<double> took = Clock::now() - begin;
  const auto answered = static_cast<double>(all.size());
  return {percentiles(std::move(all)), answered / took.count(), failures.load()};
}

// Returns once the server has answered what an earlier step left queued (a connection waiting for a
// worker is served in turn), so that one step's backlog is not measured as the next step's latency.
void settle(int port, const httplib::Headers& headers) {
  httplib::Client probe("127.0.0.1", port);
  probe.set_read_timeout(std::chrono::minutes(5));
  probe.Get("/v1/mailboxes", headers);
}

void print_load(const std::string& what, const LoadResult& load) {
  std::printf("%s, %d concurrent clients for %lld s: median %.1f ms, p99 %.1f ms, %.0f requests/s (%ld failed)\n",
              what.c_str(), kClients, static_cast<long long>(kLoadDuration.count()), load.timing.median_ms,
              load.timing.p99_ms, load.per_second, load.failures);
}

int measure(int port, const std::string& token) {
  const httplib::Headers headers{{"Authorization", "Bearer " + token}};
  httplib::Client client("127.0.0.1", port);
  const auto mailboxes = nlohmann::json::parse(client.Get("/v1/mailboxes", headers)->body);
  const std::string inbox = mailboxes["results"][0]["id"];
  const std::string list = "/v1/mailboxes/" + inbox + "/messages";
  std::printf("Inbox: %lld messages\n", mailboxes["results"][0]["total"].get<long long>());

  // "invoice" is the common word (one message in nine); the others match a few messages, one or none.
  const std::vector<std::string> searches{list + "?search=invoice", list + "?search=Tom%20%26%20Jerry",
                                          list + "?search=sender42%40example", list + "?search=C%2B%2B",
                                          list + "?search=message%2099999"};
  const auto page = time_requests(client, {list}, 200, headers);
  std::printf("first page:  median %.1f ms, p99 %.1f ms (200 requests, one at a time)\n", page.median_ms,
              page.p99_ms);
  const auto search = time_requests(client, searches, 100, headers);
  std::printf("search:      median %.1f ms, p99 %.1f ms (100 requests over 5 texts, one at a time)\n",
              search.median_ms, search.p99_ms);
  const auto common = time_requests(client, {searches.front()}, 50, headers);
  std::printf("search \"invoice\": median %.1f ms, p99 %.1f ms (50 requests, one at a time)\n", common.median_ms,
              common.p99_ms);

  using std::chrono::milliseconds;
  const struct {
    std::string what;
    std::vector<std::string> paths;
    milliseconds interval;
  } loads[] = {
      {"first page, each client as fast as answers come", {list}, milliseconds(0)},
      {"first page, each client every 100 ms", {list}, milliseconds(100)},
      {"search over 5 texts, each client as fast as answers come", searches, milliseconds(0)},
      {"search over 5 texts, each client every 1 s", searches, milliseconds(1000)},
  };
  for (const auto& load : loads) {
    print_load(load.what, concurrent_load(port, load.paths, headers, load.interval));
    settle(port, headers);
  }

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
  if ((args.size() == 3 || args.size() == 4) && args[0] == "seed") {
    return seed(args[1], std::stoi(args[2]), args.size() == 4 ? std::max(1, std::stoi(args[3])) : 1);
  }
  if (args.size() == 3 && args[0] == "measure") return measure(std::stoi(args[1]), args[2]);
  std::fprintf(stderr, "usage: mail_load seed DATA_DIR COUNT [ACCOUNTS] | mail_load measure PORT TOKEN\n");
  return 2;
}
