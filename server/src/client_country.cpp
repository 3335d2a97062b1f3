/*
 * Labels a client address as "Local network" or "Unknown". The text is parsed as IPv4, then as
 * IPv6. IPv4 loopback, private and link-local ranges count as local, and so do IPv6 ::1,
 * unique-local and link-local addresses and IPv4-mapped forms of the local IPv4 ranges. Text that
 * is neither form is "Unknown".
 */
#include "client_country.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <string>

namespace velmor::server {

namespace {

bool is_local_ipv4(const std::uint8_t* a) {
  // The masked second byte covers 172.16 through 172.31: for 172.31, 31 & 0xf0 is 16.
  return a[0] == 127 || a[0] == 10 || (a[0] == 172 && (a[1] & 0xf0) == 16) || (a[0] == 192 && a[1] == 168) ||
         (a[0] == 169 && a[1] == 254);
}

bool is_local(std::string_view text) {
  const std::string address(text);
  std::array<std::uint8_t, 16> bytes{};
  if (inet_pton(AF_INET, address.c_str(), bytes.data()) == 1) return is_local_ipv4(bytes.data());
  if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) return false;
  static constexpr std::array<std::uint8_t, 16> kLoopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  static constexpr std::array<std::uint8_t, 12> kMappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (bytes == kLoopback) return true;
  if (std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), bytes.begin())) return is_local_ipv4(bytes.data() + 12);
  return (bytes[0] & 0xfe) == 0xfc || (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80);  // unique local, link local
}

}  // namespace

std::string client_country(std::string_view address) { return is_local(address) ? "Local network" : "Unknown"; }

}  // namespace velmor::server
