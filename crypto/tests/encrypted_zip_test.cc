/*
 * Tests the password-protected zip writer and reader. create_encrypted_zip stores the HTML body
 * first as email.html, followed by the attachments in order. An attachment marked "inline" is not
 * written. 7z serves as an outside reader to check names, order, the AES-256 Deflate method,
 * contents and refusal of a wrong password. read_encrypted_zip is checked on the writer's own
 * archives and on a stored AE-2 archive, including its detection of damaged bytes.
 */
#include "velmor/crypto/encrypted_zip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "test_data.h"
#include "velmor/crypto/encoding.h"

namespace velmor::crypto {
namespace {

using testing::run_process;
using testing::TemporaryDirectory;

const std::string kHtml = "<!doctype html><html lang=\"en\"><body><p>Grüße 🌍</p></body></html>";

std::vector<Attachment> attachments() {
  Bytes binary;
  // i * 7 wraps at 256, giving 5000 non-text bytes.
  for (int i = 0; i < 5000; ++i) binary.push_back(static_cast<std::uint8_t>(i * 7));
  return {
      {"report.pdf", "attachment", binary},
      {"logo.png", "inline", to_bytes("inline image bytes")},
      {"notes – été.txt", "attachment", to_bytes("plain text\n")},
  };
}

std::filesystem::path write_archive(const std::filesystem::path& directory, const Bytes& archive) {
  const auto path = directory / "Encrypted file.zip";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  return path;
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(EncryptedZip, SevenZipOpensItWithThePasswordWithEntriesInOrder) {
  const Result<Bytes> archive = create_encrypted_zip(kHtml, attachments(), "pass wörd");
  ASSERT_TRUE(archive) << archive.error();
  TemporaryDirectory directory;
  const auto path = write_archive(directory.path(), *archive);

  // -slt lists each property on its own "Key = value" line, and -p supplies the password.
  const testing::ProcessResult listing = run_process({"7z", "l", "-slt", "-ppass wörd", path.string()});
  ASSERT_EQ(listing.exit_code, 0);
  std::vector<std::string> names, methods;
  const std::regex line(R"(^(Path|Method) = (.*)$)");
  std::istringstream in(listing.out);
  for (std::string text; std::getline(in, text);) {
    std::smatch match;
    if (!std::regex_match(text, match, line)) continue;
    (match[1] == "Path" ? names : methods).push_back(match[2]);
  }
  ASSERT_FALSE(names.empty());
  // The first Path line names the archive itself, which leaves only the entries.
  names.erase(names.begin());  // the archive itself
  EXPECT_EQ(names, (std::vector<std::string>{"email.html", "report.pdf", "notes – été.txt"}));
  ASSERT_EQ(methods.size(), 3u);
  // Each entry must be encrypted with AES-256 and compressed with Deflate.
  for (const std::string& method : methods) EXPECT_TRUE(method.starts_with("AES-256 Deflate")) << method;

  const auto out = directory.path() / "out";
  ASSERT_EQ(run_process({"7z", "x", "-y", "-ppass wörd", "-o" + out.string(), path.string()}).exit_code, 0);
  EXPECT_EQ(read_text(out / "email.html"), kHtml);
  EXPECT_EQ(to_bytes(read_text(out / "report.pdf")), attachments()[0].content);
  EXPECT_EQ(read_text(out / "notes – été.txt"), "plain text\n");
  // The inline image must be absent from the extracted files.
  EXPECT_FALSE(std::filesystem::exists(out / "logo.png"));
}

TEST(EncryptedZip, SevenZipRefusesAWrongPassword) {
  TemporaryDirectory directory;
  const auto path = write_archive(directory.path(), *create_encrypted_zip(kHtml, {}, "right"));
  const auto out = directory.path() / "out";
  EXPECT_NE(run_process({"7z", "x", "-y", "-pwrong", "-o" + out.string(), path.string()}).exit_code, 0);
}

TEST(EncryptedZip, ReadsBackItsOwnArchives) {
  const std::string base64 = *create_and_get_encrypted_zip_base64(kHtml, attachments(), "pw");
  // The result is bare base64, with no data-URL prefix.
  EXPECT_EQ(base64.find("data:"), std::string::npos);
  const Bytes archive = *from_base64(base64);
  const Result<std::vector<ZipEntry>> entries = read_encrypted_zip(archive, "pw");
  ASSERT_TRUE(entries) << entries.error();
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].name, "email.html");
  EXPECT_EQ(to_string((*entries)[0].content), kHtml);
  EXPECT_EQ((*entries)[1].content, attachments()[0].content);

  EXPECT_FALSE(read_encrypted_zip(archive, "wrong"));
  Bytes damaged = archive;
  // Flipping one bit a third of the way in must be detected.
  damaged[damaged.size() / 3] ^= 0x40;
  EXPECT_FALSE(read_encrypted_zip(damaged, "pw"));
  EXPECT_FALSE(read_encrypted_zip(to_bytes("not a zip archive"), "pw"));
}

TEST(EncryptedZip, ReadsAe2ArchivesAsBrowsersWriteThem) {
  // Written by @zip.js/zip.js with the password "pw": AE-2 entries, which store no CRC.
  std::ifstream in(std::filesystem::path(VELMOR_CRYPTO_TEST_DATA_DIR) / "ae2_archive.zip", std::ios::binary);
  const Bytes archive(std::istreambuf_iterator<char>(in), {});
  const Result<std::vector<ZipEntry>> entries = read_encrypted_zip(archive, "pw");
  ASSERT_TRUE(entries) << entries.error();
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ(to_string((*entries)[0].content), "<p>hello</p>");
  EXPECT_EQ((*entries)[1].name, "data.bin");
  ASSERT_EQ((*entries)[1].content.size(), 999u);
  // Byte k of data.bin holds k & 0xff, so the last one is 998 & 0xff = 230.
  EXPECT_EQ((*entries)[1].content[998], 998 & 0xff);

  // data.bin's encrypted data runs from byte 176 to 484, its last 10 bytes the authentication code.
  for (const std::size_t offset : {200, 480}) {
    Bytes damaged = archive;
    damaged[offset] ^= 0x01;
    EXPECT_FALSE(read_encrypted_zip(damaged, "pw")) << offset;
  }
}

TEST(EncryptedZip, RefusesAnEmptyPasswordAndDuplicateNames) {
  // The writer must refuse an empty password, two attachments with the same name, and an
  // attachment named like the body.
  EXPECT_FALSE(create_encrypted_zip(kHtml, {}, ""));
  const std::vector<Attachment> twice = {{"a.txt", "attachment", to_bytes("1")},
                                         {"a.txt", "attachment", to_bytes("2")}};
  EXPECT_FALSE(create_encrypted_zip(kHtml, twice, "pw"));
  const std::vector<Attachment> body_name = {{"email.html", "attachment", to_bytes("1")}};
  EXPECT_FALSE(create_encrypted_zip(kHtml, body_name, "pw"));
}

}  // namespace
}  // namespace velmor::crypto
