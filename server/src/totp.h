// Time-based one-time codes (RFC 6238): HMAC-SHA1, 30-second steps, 6 digits, secrets written in
// base32 (RFC 4648, upper case, no padding) as authenticator apps take them.
//
// Thread-safety: free functions without shared state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::server {

inline constexpr std::int64_t kTotpStepSeconds = 30;

// A fresh 20-byte secret in base32 (32 characters).
std::string generate_totp_secret();

std::string base32_encode(const std::vector<std::uint8_t>& bytes);
// Upper or lower case, padding optional; nullopt for any other character.
std::optional<std::vector<std::uint8_t>> base32_decode(std::string_view text);

// The 6-digit code of a time step (Unix time / 30).
std::string totp_code(const std::vector<std::uint8_t>& secret, std::int64_t step);

// The time step whose code equals `code`, among the step of unix_time and the one before and after
// it; nullopt when none matches or the code is not 6 digits. Compared in constant time.
std::optional<std::int64_t> match_totp(std::string_view base32_secret, std::string_view code, std::int64_t unix_time);

// The otpauth:// address that authenticator apps read from the QR code.
std::string totp_uri(std::string_view issuer, std::string_view account, std::string_view base32_secret);

}  // namespace velmor::server
