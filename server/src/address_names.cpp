/*
 * Checks a candidate local part against the address rules and returns the first broken rule as a
 * message for the user, or nullopt when the name passes. Each public check runs the shared
 * character rules first and then its own digit and length rules, so the message reported follows
 * that order. The checks expect lower-case input: an upper-case letter fails the character rule,
 * which is why callers lower-case with ascii_lower first.
 */
#include "address_names.h"

#include <algorithm>

namespace velmor::server {

namespace {

constexpr std::size_t kMinFreeLength = 5;
constexpr std::size_t kMaxFreeLength = 30;

std::optional<std::string> common_problem(std::string_view name) {
  if (name.empty()) return "The name is required";
  if (!std::all_of(name.begin(), name.end(),
                   [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'; })) {
    return "Only letters (a-z), numbers (0-9) and periods (.) are allowed";
  }
  if (name.find("..") != std::string_view::npos) return "The name cannot contain consecutive periods";
  // Safe to call front and back here because the empty name was rejected first.
  if (name.front() == '.' || name.back() == '.') return "The name cannot start or end with a period";
  return std::nullopt;
}

std::optional<std::string> length_problem(std::string_view name, std::size_t min, std::size_t max) {
  if (name.size() < min || name.size() > max) {
    return "The name must be " + std::to_string(min) + " to " + std::to_string(max) + " characters long";
  }
  return std::nullopt;
}

std::optional<std::string> digits_only_problem(std::string_view name) {
  if (std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return "The name must contain at least one letter";
  }
  return std::nullopt;
}

}  // namespace

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::optional<std::string> user_name_problem(std::string_view name) {
  if (auto problem = common_problem(name)) return problem;
  return length_problem(name, kMinFreeLength, kMaxFreeLength);
}

std::optional<std::string> alias_name_problem(std::string_view name) {
  if (auto problem = common_problem(name)) return problem;
  if (auto problem = digits_only_problem(name)) return problem;
  // A name that is otherwise fine but 1 to 4 characters long, such as "abc", gets the paid-address
  // message here rather than the general length message from the next line.
  if (name.size() < kMinFreeLength) {
    return "Names under " + std::to_string(kMinFreeLength) + " characters are short addresses, which are paid";
  }
  return length_problem(name, kMinFreeLength, kMaxFreeLength);
}

std::optional<std::string> short_name_problem(std::string_view name) {
  if (auto problem = common_problem(name)) return problem;
  if (auto problem = digits_only_problem(name)) return problem;
  // kMinFreeLength - 1 makes the range 1 to 4, so short names and free names never overlap.
  return length_problem(name, 1, kMinFreeLength - 1);
}

}  // namespace velmor::server
