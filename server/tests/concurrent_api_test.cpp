// Many clients at once over real HTTP: kept-alive connections each get a worker, and reads running
// beside writes see every committed write and one consistent state per answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "test_support/mail_test.h"

namespace velmor::server::testing {
namespace {

using Clock = std::chrono::steady_clock;

class ConcurrentApiTest : public MailTest {};

// Lowers the flag when the scope ends, however it ends.
struct Lowers {
  std::atomic<bool>& flag;
  ~Lowers() { flag = false; }
};

// A connection held open between requests occupies its worker thread until the server's keep-alive
// timeout (2 s). With fewer workers than connections, every further batch of connections would wait
// that long for a turn.
TEST_F(ConcurrentApiTest, EveryKeptAliveConnectionIsServedAtOnce) {
  constexpr int kConnections = 40;
  const httplib::Headers auth{{"Authorization", "Bearer " + alice_user_.token}};
  std::vector<std::unique_ptr<httplib::Client>> connections;
  const auto start = Clock::now();
  for (int i = 0; i < kConnections; ++i) {
    connections.push_back(std::make_unique<httplib::Client>(client()));
    connections.back()->set_keep_alive(true);
    const auto answer = connections.back()->Get("/v1/mailboxes", auth);
    ASSERT_TRUE(answer) << "connection " << i;
    EXPECT_EQ(answer->status, 200);
  }
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(4)) << "connections waited for a worker";
}

TEST_F(ConcurrentApiTest, ReadersSeeEachCommittedWriteAndOneStatePerAnswer) {
  constexpr int kReaders = 6;
  constexpr int kMessages = 60;
  std::atomic<bool> writing = true;
  std::atomic<int> failures = 0;
  std::atomic<int> answers = 0;
  {
    std::vector<std::jthread> readers;
    for (int r = 0; r < kReaders; ++r) {
      readers.emplace_back([&, r] {
        // Alternately the first page and a search every message matches.
        for (int i = r; writing; ++i) {
          const auto page = list(alice_user_, "INBOX", i % 2 == 0 ? "" : "?search=update%20number");
          ++answers;
          if (page.status != 200) {
            ++failures;
            continue;
          }
          const auto total = page.body["total"].get<std::size_t>();
          const auto shown = page.body["results"].size();
          // A total from before a delivery with rows from after it (or the reverse) breaks this.
          if (shown != std::min<std::size_t>(total, 50) || page.body.contains("nextCursor") != (total > 50)) {
            ++failures;
          }
        }
      });
    }
    const Lowers stop_readers{writing};
    for (int i = 0; i < kMessages; ++i) {
      const auto subject = "update number " + std::to_string(i);
      ASSERT_EQ(submit(bob_user_, message_body(bob_user_, {&alice_user_}, subject)).status, 200);
      // Once the submit has answered, any read sees its message.
      const auto page = list(alice_user_, "INBOX");
      ASSERT_EQ(page.status, 200);
      EXPECT_EQ(page.body["total"], i + 1);
      EXPECT_EQ(page.body["results"].at(0)["subject"], subject);
      EXPECT_EQ(mailbox_record(alice_user_, "INBOX")["total"], i + 1);
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(answers, kReaders);
}

}  // namespace
}  // namespace velmor::server::testing
