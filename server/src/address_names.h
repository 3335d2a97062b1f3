// Rules for the local part of the service's addresses (the text before the at sign). Names are
// compared in lower case; callers lower-case them first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor::server {

std::string ascii_lower(std::string_view text);

// Why the name breaks a rule, or nullopt when it is fine.
// User names: 5 to 30 of a-z, 0-9 and ".", no ".." and no "." first or last.
std::optional<std::string> user_name_problem(std::string_view name);
// Free aliases: as user names, and not digits only.
std::optional<std::string> alias_name_problem(std::string_view name);
// Short addresses (paid): 1 to 4 characters, otherwise as aliases.
std::optional<std::string> short_name_problem(std::string_view name);

}  // namespace velmor::server
