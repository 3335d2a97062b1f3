#include "sqlite_search_index.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>

namespace velmor::server {

namespace {

// Trigram postings read to estimate how many of the mailbox's messages hold a trigram.
constexpr std::size_t kSampleEntries = 64;
// Trigrams probed; a search is at most a few hundred bytes.
constexpr std::size_t kMaxProbes = 32;
// A trigram estimated to have more postings than this is not read whole.
constexpr std::size_t kMaxFetched = 4096;
// At most this many candidates are checked against their text one by one.
constexpr std::size_t kMaxChecked = 512;
// Checking one candidate costs about as much as reading this many postings: a further trigram is read
// only while it has fewer postings than that many times the candidates it could rule out.
constexpr double kPostingsPerCheck = 20;

std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> found;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      found.push_back(text.substr(start, i - start));
      start = i;
    }
  }
  return found;
}

// Text as one FTS5 string: quotes doubled, so no character is query syntax.
std::string fts5_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// The text with each character folded as the trigram tokenizer folds it: the first character of each
// trigram it emits, and the last trigram whole. Under three characters: empty.
std::string folded(SqliteDatabase& db, std::string_view text) {
  std::string out;
  std::string rest_of_last;
  db.tokenize("trigram", text, [&](std::string_view trigram) {
    const auto lead = static_cast<unsigned char>(trigram.front());
    const std::size_t first = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.append(trigram.substr(0, first));
    rest_of_last.assign(trigram.substr(first));
  });
  return out + rest_of_last;
}

// The keys of the mailbox's postings of a trigram, ascending, at most `limit` of them.
std::vector<std::int64_t> postings(SqliteDatabase& db, MailboxId mailbox, std::string_view trigram, std::size_t limit) {
  auto rows = db.prepare(
      "SELECT rowid FROM message_search WHERE message_search MATCH ?3 AND rowid BETWEEN ?1 AND ?2 "
      "ORDER BY rowid LIMIT ?4");
  rows.bind_all(search_key(mailbox, 0), search_key(mailbox, kMaxIndexedUid), fts5_string(trigram),
                static_cast<std::int64_t>(limit));
  std::vector<std::int64_t> keys;
  while (rows.step()) keys.push_back(rows.integer(0));
  return keys;
}

struct TrigramEstimate {
  std::string_view trigram;
  double postings = 0;
  std::vector<std::int64_t> sample;  // every posting when there are at most kSampleEntries
};

// The keys of the mailbox's entries holding the search's rarest trigrams, ascending: a superset of
// the matches. None when the trigrams are too common for that to beat the index's own phrase search.
// A trigram's postings are estimated from the spread of its first few keys over the mailbox's uids.
std::optional<std::vector<std::int64_t>> rare_candidates(SqliteDatabase& db, MailboxId mailbox, Uid next_uid,
                                                         const std::vector<std::string_view>& chars) {
  const auto first = search_key(mailbox, 0);
  std::vector<TrigramEstimate> estimates;
  std::set<std::string_view> probed;
  for (std::size_t i = 0; i + 3 <= chars.size() && probed.size() < kMaxProbes; ++i) {
    const std::string_view trigram(chars[i].data(), chars[i + 2].data() + chars[i + 2].size() - chars[i].data());
    if (!probed.insert(trigram).second) continue;
    auto sample = postings(db, mailbox, trigram, kSampleEntries + 1);
    if (sample.empty()) return std::vector<std::int64_t>{};
    const double postings_seen = static_cast<double>(sample.size());
    const double estimate = sample.size() <= kSampleEntries
                                ? postings_seen
                                : postings_seen * static_cast<double>(next_uid) /
                                      static_cast<double>(sample.back() - first + 1);
    if (sample.size() > kSampleEntries) sample.clear();
    estimates.push_back({trigram, estimate, std::move(sample)});
  }
  std::sort(estimates.begin(), estimates.end(),
            [](const auto& a, const auto& b) { return a.postings < b.postings; });

  std::optional<std::vector<std::int64_t>> candidates;
  for (auto& estimate : estimates) {
    if (estimate.postings > static_cast<double>(kMaxFetched)) break;
    if (candidates && estimate.postings > kPostingsPerCheck * static_cast<double>(candidates->size())) break;
    auto keys = estimate.sample.empty() ? postings(db, mailbox, estimate.trigram, kMaxFetched + 1)
                                        : std::move(estimate.sample);
    if (keys.size() > kMaxFetched) break;
    if (candidates) {
      std::vector<std::int64_t> both;
      std::set_intersection(candidates->begin(), candidates->end(), keys.begin(), keys.end(),
                            std::back_inserter(both));
      keys = std::move(both);
    }
    candidates = std::move(keys);
  }
  if (!candidates || candidates->size() > kMaxChecked) return std::nullopt;
  return candidates;
}

}  // namespace

// Texts of three characters or more are trigram phrases. The index answers a phrase by walking the
// postings of every trigram in it, and a trigram found in most messages (a common sender domain)
// costs a walk through the whole mailbox. So when some of the trigrams are rare, the few entries
// holding the rarest are checked against the whole text instead.
std::vector<Uid> matching_uids(SqliteDatabase& db, MailboxId mailbox, const std::string& search) {
  const auto first = search_key(mailbox, 0);
  const auto last = search_key(mailbox, kMaxIndexedUid);
  std::vector<Uid> uids;
  const auto chars = characters(search);
  if (chars.size() < 3) {
    auto rows = db.prepare(
        "SELECT rowid FROM message_search WHERE rowid BETWEEN ?1 AND ?2 "
        "AND instr(lower(content), lower(?3)) > 0 ORDER BY rowid");
    rows.bind_all(first, last, search);
    while (rows.step()) uids.push_back(rows.integer(0) - first);
    return uids;
  }

  auto mailbox_row = db.prepare("SELECT next_uid FROM mailboxes WHERE id = ?");
  mailbox_row.bind_all(mailbox);
  const Uid next_uid = mailbox_row.step() ? mailbox_row.integer(0) : 1;
  if (const auto candidates = rare_candidates(db, mailbox, next_uid, chars)) {
    const auto needle = folded(db, search);
    for (const auto key : *candidates) {
      auto row = db.prepare("SELECT content FROM message_search WHERE rowid = ?");
      row.bind_all(key);
      if (row.step() && folded(db, row.text(0)).find(needle) != std::string::npos) uids.push_back(key - first);
    }
    return uids;
  }

  auto rows = db.prepare(
      "SELECT rowid FROM message_search WHERE message_search MATCH ?3 AND rowid BETWEEN ?1 AND ?2 ORDER BY rowid");
  rows.bind_all(first, last, fts5_string(search));
  while (rows.step()) uids.push_back(rows.integer(0) - first);
  return uids;
}

}  // namespace velmor::server
