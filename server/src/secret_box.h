// Seals small secrets kept in the database (two-factor secrets) with a key that lives in its own file
// beside it, so that a copy of the database alone does not give them away.
//
// Thread-safety: immutable after construction; seal() and open() may run on many threads at once.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmor::server {

class SecretBox {
 public:
  static constexpr const char* kKeyFileName = "secret.key";

  // Reads the key file of the data directory, creating it (owner-only) with a random key on first use.
  // Throws std::runtime_error when it cannot be read or written, or has the wrong size.
  explicit SecretBox(const std::filesystem::path& data_dir);

  // XSalsa20-Poly1305 under a fresh nonce, as Base64 text.
  std::string seal(std::string_view plain) const;
  // nullopt when the text was not sealed by this key or was altered.
  std::optional<std::string> open(std::string_view sealed) const;

 private:
  std::array<unsigned char, 32> key_{};
};

}  // namespace velmor::server
