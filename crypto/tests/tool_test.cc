// The command-line tool that other implementations call: its interface, exit codes and output.

#include <gtest/gtest.h>

#include <fstream>

#include "test_data.h"

namespace velmor::crypto {
namespace {

using testing::ProcessResult;

// Every test here runs the tool binary as a separate process.
constexpr std::string_view kAbout =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about";

// VELMOR_CRYPTO_TOOL is the tool's path, prepended as argv[0].
ProcessResult tool(std::vector<std::string> args) {
  args.insert(args.begin(), VELMOR_CRYPTO_TOOL);
  return testing::run_process(args);
}

// The one line a command prints, without its line break.
std::string line(const ProcessResult& result) {
  // Expects success and a trailing newline, then strips exactly one character. Newlines inside the
  // output are kept.
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(result.out.ends_with('\n'));
  return result.out.substr(0, result.out.size() - 1);
}

TEST(Tool, RunsTheOpenChainEndToEnd) {
  // The non-ASCII password checks that UTF-8 arguments pass through unchanged.
  const std::string stored = line(tool({"encrypt-phrase", "pässword", std::string(kAbout)}));
  const std::string wallet = line(tool({"wallet", "pässword", stored}));
  // The expected keys for kAbout at the default index 0.
  EXPECT_EQ(wallet, R"({"privateKey":"0x754fde3f5e60ef2c7649061e06957c29017fe21032a8017132c0078e37f6193a",)"
                    R"("publicKey":"0x020a689d5bcd523c8572bf03fc0c11f0b7d2f6deccdddf80a8bcfa0c8fee6d11b7"})");
  const std::string message_key = "00112233445566778899aabbccddeeff";
  // ECIES is checked end to end: wrapping to the compressed public key, then unwrapping with the
  // matching private key, returns the same message key.
  const std::string secret = line(
      tool({"encrypt-ecies", "0x020a689d5bcd523c8572bf03fc0c11f0b7d2f6deccdddf80a8bcfa0c8fee6d11b7", message_key}));
  EXPECT_EQ(line(tool({"decrypt-ecies", "0x7c9c91f9f3a7c5d3a69b6acaed3515f334b8d3dcca24d8c7d06f7e3ad77a4d69", secret})),
            message_key);
  const std::string body = line(tool({"encrypt-cbc", message_key, "<p>hi\nthere</p>"}));
  EXPECT_EQ(line(tool({"decrypt-message", "pässword", stored, secret, body})), "<p>hi\nthere</p>");
  // With a wrong password, decrypt-message still exits 0 and prints an empty line, with its error
  // going to stderr.
  EXPECT_EQ(line(tool({"decrypt-message", "wrong", stored, secret, body})), "");
}

TEST(Tool, SignsAndVerifies) {
  const std::string key = "0x020a689d5bcd523c8572bf03fc0c11f0b7d2f6deccdddf80a8bcfa0c8fee6d11b7";
  const std::string signature = line(tool({"sign", std::string(kAbout), key}));
  // The key text itself serves as the signed text here.
  EXPECT_EQ(line(tool({"verify", key, key, signature})), "true");
  EXPECT_EQ(line(tool({"verify", key, "other text", signature})), "false");
  // Malformed inputs to verify give "false" rather than a failing exit.
  EXPECT_EQ(line(tool({"verify", "0x02", key, "0x00"})), "false");
}

// Covers the usage paths (no command, an unknown command, too few arguments), bad data for each
// command, and an unreadable file. Every case must leave stdout empty.
TEST(Tool, FailsWithExitCodeOneAndNothingOnStdout) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {},
           {"no-such-command"},
           {"decrypt-password", "pw"},
           {"decrypt-password", "pw", "00:00"},
           {"decrypt-cbc", "short", "00:00"},
           {"wallet", "pw", "00:00"},
           {"wallet", "pw", "00:00", "not a number"},
           {"sign", "not a phrase", "text"},
           {"decrypt-ecies", "0x1234", "00"},
           {"encrypt-ecies", "0x02", "text"},
           {"unzip", "pw", "/nonexistent/archive.zip", "/tmp"},
       }) {
    const ProcessResult result = tool(args);
    EXPECT_EQ(result.exit_code, 1) << (args.empty() ? "" : args[0]);
    EXPECT_EQ(result.out, "") << (args.empty() ? "" : args[0]);
  }
}

TEST(Tool, ZipsAndUnzips) {
  testing::TemporaryDirectory directory;
  const auto attachment = directory.path() / "source.bin";
  std::ofstream(attachment) << "attachment bytes";
  const auto archive = directory.path() / "Encrypted file.zip";
  // The attachment is given as NAME=FILE. The name, not the source file's name, becomes the entry
  // name.
  ASSERT_EQ(tool({"zip", "pw", archive.string(), "<p>body</p>", "doc.txt=" + attachment.string()}).exit_code, 0);
  const auto out = directory.path() / "out";
  ASSERT_EQ(tool({"unzip", "pw", archive.string(), out.string()}).exit_code, 0);
  // The HTML argument comes out of the archive as email.html.
  std::ifstream body(out / "email.html"), doc(out / "doc.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(body), {}), "<p>body</p>");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(doc), {}), "attachment bytes");
  // A wrong password must fail even though the archive is intact.
  EXPECT_EQ(tool({"unzip", "wrong", archive.string(), out.string()}).exit_code, 1);
}

}  // namespace
}  // namespace velmor::crypto
