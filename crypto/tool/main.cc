// velmor-crypto: the library's operations from the command line, so that other implementations
// can check that they read and write the same formats. Each command prints its result as one
// line on stdout and exits 0, or prints an error on stderr and exits 1.

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "velmor/crypto/aes_text.h"
#include "velmor/crypto/ecies.h"
#include "velmor/crypto/encoding.h"
#include "velmor/crypto/encrypted_zip.h"
#include "velmor/crypto/message.h"
#include "velmor/crypto/phrase_key.h"
#include "velmor/crypto/signature.h"
#include "velmor/crypto/wallet.h"

namespace {

using namespace velmor::crypto;
using Args = std::span<const std::string>;

// A command's failure, reported on stderr.
struct Failure {
  // The text printed after "velmor-crypto: " on stderr.
  std::string message;
};

// Always returns EXIT_SUCCESS, so a command can end with return print(...).
int print(const std::string& line) {
  std::cout << line << '\n';
  return EXIT_SUCCESS;
}

// Unwraps a Result or throws its error as a Failure, which main reports with exit code 1.
template <class T>
T take(Result<T> result) {
  if (!result) throw Failure{result.error()};
  return std::move(*result);
}

Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot read " + path};
  // Reads in binary mode, so the bytes arrive unchanged.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream state is checked after the write, so a failed open and a failed write both throw.
  if (!out) throw Failure{"cannot write " + path.string()};
}

Bytes private_key_bytes(std::string_view hex) {
  if (hex.starts_with("0x")) hex.remove_prefix(2);
  std::optional<Bytes> key = from_hex(hex);
  // Accepts an optional "0x" prefix. Exactly 32 bytes (64 hex digits) are required.
  if (!key || key->size() != 32) throw Failure{"a private key is 64 hex digits"};
  return std::move(*key);
}

std::uint32_t parse_index(const std::string& text) {
  std::uint32_t index = 0;
  // from_chars rejects signs, leading spaces and values above 4294967295.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  // The end check rejects trailing text, such as "12a".
  if (error != std::errc{} || end != text.data() + text.size()) throw Failure{"INDEX is a decimal number"};
  return index;
}

int wallet(Args args) {
  // The arguments come as PASSWORD ENCRYPTED_PHRASE, but decrypt_phrase takes the encrypted text
  // first, hence the swap.
  const std::string phrase = take(decrypt_phrase(args[1], args[0]));
  const std::uint32_t index = args.size() > 2 ? parse_index(args[2]) : 0;
  const KeyPair key_pair = take(generate_wallet(phrase, index));
  // The JSON is built by concatenation, which works because both hex strings contain no quotes or
  // backslashes.
  return print(R"({"privateKey":")" + key_pair.private_key_hex() + R"(","publicKey":")" + key_pair.public_key_hex() +
               R"("})");
}

int zip(Args args) {
  std::vector<Attachment> attachments;
  // Arguments after PASSWORD, OUTFILE and HTML are attachments.
  for (const std::string& attachment : args.subspan(3)) {
    // The split is at the first '=', so a name cannot contain '=' but a file path can.
    const std::size_t equals = attachment.find('=');
    if (equals == std::string::npos) throw Failure{"attachments are given as NAME=FILE"};
    attachments.push_back({attachment.substr(0, equals), "attachment", read_file(attachment.substr(equals + 1))});
  }
  write_file(args[1], take(create_encrypted_zip(args[2], attachments, args[0])));
  return EXIT_SUCCESS;
}

int unzip(Args args) {
  const std::vector<ZipEntry> entries = take(read_encrypted_zip(read_file(args[1]), args[0]));
  const std::filesystem::path directory(args[2]);
  std::filesystem::create_directories(directory);
  for (const ZipEntry& entry : entries) {
    const std::filesystem::path name(entry.name);
    // Only plain file names: an entry must not write outside the directory.
    if (name != name.filename() || name == "." || name == "..") throw Failure{"unsafe entry name " + entry.name};
    write_file(directory / name, entry.content);
  }
  return EXIT_SUCCESS;
}

struct Command {
  std::string usage;
  // The counts exclude the command name itself.
  std::size_t min_args;
  std::size_t max_args;
  std::function<int(Args)> run;
};

const std::map<std::string, Command>& commands() {
  // Built once on first use. std::map keeps the usage listing in name order. Most lambdas pass
  // their arguments to the library in reverse order.
  static const std::map<std::string, Command> table = {
      {"encrypt-cbc", {"KEYSTRING TEXT", 2, 2, [](Args a) { return print(encrypt_aes256_cbc(a[1], a[0])); }}},
      {"decrypt-cbc", {"KEYSTRING DATA", 2, 2, [](Args a) { return print(take(decrypt_aes256_cbc(a[1], a[0]))); }}},
      {"encrypt-password", {"PASSWORD TEXT", 2, 2, [](Args a) { return print(encrypt_aes256p(a[1], a[0])); }}},
      {"decrypt-password", {"PASSWORD DATA", 2, 2, [](Args a) { return print(take(decrypt_aes256p(a[1], a[0]))); }}},
      {"derive-key", {"PASSWORD", 1, 1, [](Args a) { return print(take(derive_key(a[0]))); }}},
      {"encrypt-phrase", {"PASSWORD PHRASE", 2, 2, [](Args a) { return print(take(encrypt_phrase(a[1], a[0]))); }}},
      {"wallet", {"PASSWORD ENCRYPTED_PHRASE [INDEX]", 2, 3, wallet}},
      {"sign", {"PHRASE TEXT", 2, 2, [](Args a) { return print(sign_message(take(generate_wallet(a[0])), a[1])); }}},
      {"verify",
       {"PUBLIC_KEY TEXT SIGNATURE", 3, 3,
        [](Args a) { return print(verify_signature(a[0], a[1], a[2]) ? "true" : "false"); }}},
      {"encrypt-ecies",
       {"PUBLIC_KEY TEXT", 2, 2, [](Args a) { return print(take(encrypt_secret_ecies(a[1], a[0]))); }}},
      {"decrypt-ecies",
       {"PRIVATE_KEY SECRET", 2, 2, [](Args a) { return print(take(decrypt_ecies(a[1], private_key_bytes(a[0])))); }}},
      {"decrypt-message",
       {"PASSWORD ENCRYPTED_PHRASE SECRET BODY", 4, 4,
        [](Args a) {
          const Result<std::string> body = decrypt_message(a[3], a[0], a[1], a[2]);
          if (!body) std::cerr << "velmor-crypto: " << body.error() << '\n';
          // Unlike the other commands, a failed decryption prints an empty line and exits 0, with
          // the error on stderr only.
          return print(body ? *body : "");
        }}},
      {"zip", {"PASSWORD OUTFILE HTML [NAME=FILE ...]", 3, SIZE_MAX, zip}},
      {"unzip", {"PASSWORD ZIPFILE OUTDIR", 3, 3, unzip}},
  };
  return table;
}

int usage() {
  std::cerr << "usage: velmor-crypto COMMAND ARGS...\n";
  for (const auto& [name, command] : commands()) std::cerr << "  " << name << ' ' << command.usage << '\n';
  return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const auto found = commands().find(argv[1]);
  if (found == commands().end()) return usage();
  const Command& command = found->second;
  // Skips the program name and the command name.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (args.size() < command.min_args || args.size() > command.max_args) {
    std::cerr << "usage: velmor-crypto " << found->first << ' ' << command.usage << '\n';
    return EXIT_FAILURE;
  }
  try {
    // Each command returns its own exit code. Any exception it throws becomes exit 1 with a
    // message on stderr.
    return command.run(args);
  } catch (const Failure& failure) {
    std::cerr << "velmor-crypto: " << failure.message << '\n';
  } catch (const std::exception& error) {
    // Catches library and standard errors such as invalid_argument, and filesystem_error from
    // create_directories.
    std::cerr << "velmor-crypto: " << error.what() << '\n';
  }
  return EXIT_FAILURE;
}
