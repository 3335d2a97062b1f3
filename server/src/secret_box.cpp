/*
 * Seals and opens short strings with a 32-byte secretbox key kept in a file in the data directory.
 * The constructor creates that file on first start, or reads it on later starts, and seal and open
 * then use only the key in memory. A sealed value is base64 of a random nonce followed by the MAC
 * and the ciphertext.
 */
#include "secret_box.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "sodium_init.h"

namespace velmor::server {

namespace {

static_assert(crypto_secretbox_KEYBYTES == 32);

constexpr auto kBase64 = sodium_base64_VARIANT_ORIGINAL;

// Succeeds only when exactly size bytes can be read and then end of file follows. A short file, a
// read error or even one extra byte count as failure.
bool read_exactly(int fd, unsigned char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = read(fd, out + done, size - done);
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  unsigned char extra;
  return read(fd, &extra, 1) == 0;
}

// Keeps writing until every byte is written, then fsyncs so the key is on disk before it is used.
bool write_exactly(int fd, const unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = write(fd, data + done, size - done);
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return fsync(fd) == 0;
}

}  // namespace

SecretBox::SecretBox(const std::filesystem::path& data_dir) {
  require_sodium();
  const auto file = data_dir / kKeyFileName;
  // O_EXCL: of two servers starting at once, one writes the key and the other reads it.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // A new key is generated only when this call created the file.
  if (fd >= 0) {
    crypto_secretbox_keygen(key_.data());
    const bool written = write_exactly(fd, key_.data(), key_.size());
    close(fd);
    if (!written) throw std::runtime_error("cannot write " + file.string());
    return;
  }
  // Reached whenever the exclusive create failed, for any reason. If the file cannot then be
  // opened for reading, the constructor throws.
  fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot read " + file.string());
  const bool read_ok = read_exactly(fd, key_.data(), key_.size());
  close(fd);
  if (!read_ok) throw std::runtime_error(file.string() + " is not a key of " + std::to_string(key_.size()) + " bytes");
}

std::string SecretBox::seal(std::string_view plain) const {
  // Layout: the nonce, then the MAC and ciphertext that crypto_secretbox_easy writes. For example,
  // 11 plain bytes give 24 + 16 + 11 = 51 bytes.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  unsigned char* nonce = box.data();
  // Each call uses a fresh random nonce, so sealing the same text twice gives different results.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), nonce, key_.data());
  std::string text(sodium_base64_encoded_len(box.size(), kBase64), '\0');
  sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), kBase64);
  // Drops the NUL that sodium_bin2base64 writes at the end.
  text.pop_back();
  return text;
}

std::optional<std::string> SecretBox::open(std::string_view sealed) const {
  // Decoded bytes never outnumber the base64 characters, so this buffer is big enough. A decoding
  // error, or a result shorter than nonce plus MAC, gives nullopt.
  std::vector<unsigned char> box(sealed.size());
  std::size_t size = 0;
  if (sodium_base642bin(box.data(), box.size(), sealed.data(), sealed.size(), nullptr, &size, nullptr, kBase64) != 0 ||
      size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return std::nullopt;
  }
  std::string plain(size - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  // Fails, and open returns nullopt, when the MAC does not match: the text was changed or was
  // sealed under another key.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 box.data() + crypto_secretbox_NONCEBYTES, size - crypto_secretbox_NONCEBYTES,
                                 box.data(), key_.data()) != 0) {
    return std::nullopt;
  }
  return plain;
}

}  // namespace velmor::server
