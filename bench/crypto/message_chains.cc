// Times the two end-to-end message chains as a client runs them, with nothing cached:
//   open: phrase key, phrase decryption, seed, derivation, ECIES unwrap, body decryption;
//   send: message key, body encryption, three wraps (sender and two recipients).
// Prints medians over the runs; --json prints one JSON object instead.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "velmor/crypto/aes_text.h"
#include "velmor/crypto/ecies.h"
#include "velmor/crypto/hd_key.h"
#include "velmor/crypto/message.h"
#include "velmor/crypto/phrase.h"
#include "velmor/crypto/phrase_key.h"
#include "velmor/crypto/wallet.h"

namespace {

using namespace velmor::crypto;
using Clock = std::chrono::steady_clock;

// Every key pair and seed below comes from this one fixed phrase, so the reader and both
// recipients differ only in wallet index.
constexpr std::string_view kPhrase = "legal winner thank year wave sausage worth useful legal winner thank yellow";
constexpr std::string_view kPassword = "correct horse battery staple";

// By default each step is timed over 50 runs with a body of 20000 bytes, and the results print as
// text.
struct Options {
  int runs = 50;
  std::size_t body_bytes = 20000;
  bool json = false;
};

Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--json") {
      options.json = true;
    } else if (arg == "--runs" && i + 1 < argc) {
      // The value is clamped to at least 1, so median never gets an empty vector; a non-numeric
      // value parses as 0 by atoi and becomes 1.
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--body-bytes" && i + 1 < argc) {
      options.body_bytes = static_cast<std::size_t>(std::atol(argv[++i]));
    } else {
      std::cerr << "usage: velmor-crypto-bench [--runs N] [--body-bytes N] [--json]\n";
      std::exit(EXIT_FAILURE);
    }
  }
  return options;
}

// Repeats a paragraph with multibyte characters until the text plus the 6-byte closing tag reaches
// the size, then cuts it. For 20000 bytes the text is cut to 19994 and "</div>" brings it back to
// at most 20000.
std::string sample_body(std::size_t bytes) {
  std::string body = "<div>";
  while (body.size() + 6 < bytes) body += "<p>Grüße aus Velmor Mail, 世界 🌍. The quarterly figures follow.</p>";
  body.resize(std::min(body.size(), bytes - 6));
  while (!body.empty() && (static_cast<unsigned char>(body.back()) & 0xC0) == 0x80) body.pop_back();
  if (!body.empty() && static_cast<unsigned char>(body.back()) >= 0xC0) body.pop_back();
  return body + "</div>";
}

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sorts a copy of the samples. An even count averages the two middle values: 1, 2, 3, 9 gives 2.5.
double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t mid = samples.size() / 2;
  return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

// Unwraps a Result or exits with its error, so a failing step ends the run instead of timing a
// failure path.
template <class T>
T must(Result<T> result) {
  if (!result) {
    std::cerr << "velmor-crypto-bench: " << result.error() << '\n';
    std::exit(EXIT_FAILURE);
  }
  return std::move(*result);
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse_options(argc, argv);

  const std::string body = sample_body(options.body_bytes);
  // All setup happens before timing: the stored phrase, the reader's key pair and two recipient
  // keys. The second recipient's key is uncompressed hex, a different public key form from the
  // first.
  const std::string stored_phrase = must(encrypt_phrase(kPhrase, kPassword));
  const KeyPair reader = must(generate_wallet(kPhrase));
  const std::string first_recipient = must(generate_wallet(kPhrase, 1)).public_key_hex();
  const std::string second_recipient = must(generate_wallet(kPhrase, 2)).public_key.uncompressed_hex();
  const std::string message_key = generate_secret_key();
  const std::string encrypted_body = encrypt_aes256_cbc(body, message_key);
  // The message key is wrapped for the reader, so eciesUnwrap and openChain can unwrap it with the
  // reader's private key.
  const std::string secret = must(encrypt_secret_ecies(message_key, reader.public_key_hex()));

  // Each step of the open chain on its own, then the chain as the reader calls it.
  const std::vector<std::pair<std::string, std::function<void()>>> open_steps = {
      {"phraseKey", [] { must(derive_key(kPassword)); }},
      {"phraseDecryption", [&] { must(decrypt_aes256_cbc(stored_phrase, must(derive_key(kPassword)))); }},
      {"seed", [] { must(phrase_to_seed(kPhrase)); }},
      {"derivation",
       [seed = must(phrase_to_seed(kPhrase))] {
         // The seed is computed once when the lambda is made, so this step times only the master
         // key and the path and child derivation.
         must(derive_child(must(derive_path(must(master_key(seed)), "m/44'/60'/0'/0/0")), 0));
       }},
      {"eciesUnwrap", [&] { must(decrypt_ecies(secret, reader.private_key)); }},
      {"bodyDecryption", [&] { must(decrypt_aes256_cbc(encrypted_body, message_key)); }},
      {"openChain", [&] { must(decrypt_message(encrypted_body, kPassword, stored_phrase, secret)); }},
      {"sendChain",
       [&] {
         // The ciphertext is discarded; only the cost of producing it is timed.
         const std::string key = generate_secret_key();
         encrypt_aes256_cbc(body, key);
         for (const std::string& public_key : {reader.public_key_hex(), first_recipient, second_recipient}) {
           must(encrypt_secret_ecies(key, public_key));
         }
       }},
  };

  std::map<std::string, double> medians;
  for (const auto& [name, run] : open_steps) {
    // Three untimed runs come before each step's timed runs.
    for (int i = 0; i < 3; ++i) run();  // warm-up
    std::vector<double> samples;
    for (int i = 0; i < options.runs; ++i) {
      const Clock::time_point start = Clock::now();
      run();
      samples.push_back(milliseconds_since(start));
    }
    // Medians are kept by name in a std::map, so the JSON keys come out in alphabetical order
    // rather than step order.
    medians[name] = median(samples);
  }

  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(3);
  if (options.json) {
    out << R"({"implementation":"c++","runs":)" << options.runs << R"(,"bodyBytes":)" << body.size();
    // Each key gets an "Ms" suffix, for example "openChainMs".
    for (const auto& [name, value] : medians) out << ",\"" << name << "Ms\":" << value;
    out << "}\n";
  } else {
    out << "C++ message chains, median of " << options.runs << " runs, body of " << body.size() << " bytes\n";
    // Each name looked up here is one of the steps timed above.
    out << "  open chain " << medians["openChain"] << " ms  (phrase key " << medians["phraseKey"] << ", phrase "
        << medians["phraseDecryption"] << " incl. its key, seed " << medians["seed"] << ", derivation "
        << medians["derivation"] << ", unwrap " << medians["eciesUnwrap"] << ", body " << medians["bodyDecryption"]
        << ")\n";
    out << "  send chain " << medians["sendChain"] << " ms  (message key, body encryption, three wraps)\n";
  }
  std::cout << out.str();
  return EXIT_SUCCESS;
}
