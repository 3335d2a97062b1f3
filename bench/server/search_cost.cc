// CPU cost of one message search in the storage layer, without HTTP: opens a data directory seeded by
// `velmor_mail_load seed` (migrating it, as the server would), then lists the "bench" account's Inbox
// with each search text ROUNDS times, one query after another, and prints the median and 99th
// percentile of the thread's CPU time and of the wall time per query.
//
// Usage: velmor_search_cost DATA_DIR [ROUNDS]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "sqlite_store.h"

namespace {

using namespace velmor::server;

double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double wall_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Spread {
  double median = 0;
  double p99 = 0;
};

Spread spread(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples[samples.size() * 99 / 100]};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: velmor_search_cost DATA_DIR [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc == 3 ? std::max(1, std::stoi(argv[2])) : 200;

  const double open_start = wall_ms();
  SqliteStore store(argv[1]);
  std::printf("opened (and migrated) in %.0f ms\n", wall_ms() - open_start);

  const auto account = store.find_account_by_username("bench");
  const auto inbox = account ? store.find_mailbox_by_path(account->id, "INBOX") : std::nullopt;
  if (!inbox) {
    std::fprintf(stderr, "no \"bench\" account with an Inbox in %s\n", argv[1]);
    return 1;
  }
  std::printf("Inbox: %lld messages\n", static_cast<long long>(inbox->total));

  // The texts of the HTTP benchmark, a two-character one (scanned, not looked up) and a second page.
  const std::vector<std::string> searches{"invoice", "Tom & Jerry", "sender42@example", "C++", "message 99999", "ou"};
  std::printf("%-20s %8s %28s %28s\n", "search", "matches", "CPU median / p99 (ms)", "wall median / p99 (ms)");
  for (const auto& text : searches) {
    for (const bool second_page : {false, true}) {
      MessageQuery query{inbox->id, text, std::nullopt, 50};
      if (second_page) {
        const auto first = store.list_messages(account->id, query);
        if (!first || first->messages.size() < 50) continue;
        query.after = ListCursor{first->messages.back().idate, first->messages.back().uid};
      }
      std::vector<double> cpu;
      std::vector<double> wall;
      std::int64_t matches = 0;
      for (int i = 0; i < rounds; ++i) {
        const double cpu_start = thread_cpu_ms();
        const double wall_start = wall_ms();
        const auto page = store.list_messages(account->id, query);
        cpu.push_back(thread_cpu_ms() - cpu_start);
        wall.push_back(wall_ms() - wall_start);
        matches = page ? page->total : -1;
      }
      const auto c = spread(cpu);
      const auto w = spread(wall);
      const auto label = "\"" + text + "\"" + (second_page ? ", page 2" : "");
      std::printf("%-20s %8lld %17.2f / %8.2f %17.2f / %8.2f\n", label.c_str(), static_cast<long long>(matches),
                  c.median, c.p99, w.median, w.p99);
    }
  }
  return 0;
}
