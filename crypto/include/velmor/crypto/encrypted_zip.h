#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velmor/crypto/bytes.h"
#include "velmor/crypto/result.h"

namespace velmor::crypto {

// Password-protected archives of "file" messages: ZIP with every entry deflated and encrypted
// with WinZip AES-256 under the password, readable by common ZIP tools.

struct Attachment {
  std::string filename;
  std::string content_disposition;  // "attachment" or "inline"
  Bytes content;
};

// "email.html" with `html` first, then each attachment of disposition "attachment" under its
// file name, in the given order; inline images stay out. Fails on an empty password, a name
// used twice and an archive library failure.
Result<Bytes> create_encrypted_zip(std::string_view html, std::span<const Attachment> attachments,
                                   std::string_view password);

// The same archive as base64 without a data-URL prefix, as the message's attachment content.
Result<std::string> create_and_get_encrypted_zip_base64(std::string_view html, std::span<const Attachment> attachments,
                                                        std::string_view password);

struct ZipEntry {
  std::string name;
  Bytes content;
};

// Every entry of an archive, in archive order. Fails on a wrong password, damaged data and
// anything that is not a ZIP archive.
Result<std::vector<ZipEntry>> read_encrypted_zip(std::span<const std::uint8_t> archive, std::string_view password);

}  // namespace velmor::crypto
