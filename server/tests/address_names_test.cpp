/*
 * Checks the user, alias and short-address name rules against one table; each *_problem call
 * yields something that converts to false when the name passes, hence the negation before
 * comparing.
 */
#include "address_names.h"

#include <string>

#include <gtest/gtest.h>

namespace velmor::server {
namespace {

// The rows show the limits: user and alias names stop at 30 characters, all digits pass only as a
// user name, and capitals, hyphens, spaces and leading, trailing or doubled dots fail every rule.
TEST(AddressNamesTest, UserAliasAndShortNameRules) {
  const struct {
    std::string name;
    bool user;
    bool alias;
    bool short_address;
  } cases[] = {
      {"alice", true, true, false},
      {"a.b.c1", true, true, false},
      {std::string(30, 'a'), true, true, false},
      {std::string(31, 'a'), false, false, false},
      {"12345", true, false, false},
      {"al", false, false, true},
      {"a", false, false, true},
      {"a.bc", false, false, true},
      {"1234", false, false, false},
      {"", false, false, false},
      {"al..ice", false, false, false},
      {".alice", false, false, false},
      {"alice.", false, false, false},
      {"Alice", false, false, false},
      {"al-ice", false, false, false},
      {"al ice", false, false, false},
  };
  for (const auto& [name, user, alias, short_address] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(!user_name_problem(name), user);
    EXPECT_EQ(!alias_name_problem(name), alias);
    EXPECT_EQ(!short_name_problem(name), short_address);
  }
  EXPECT_EQ(ascii_lower("Shop.ALICE1"), "shop.alice1");
}

}  // namespace
}  // namespace velmor::server
