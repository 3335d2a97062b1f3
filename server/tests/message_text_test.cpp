/*
 * Checks that HTML mail bodies are reduced to their visible text and that text is cut to a leading
 * number of characters.
 */
#include "message_text.h"

#include <gtest/gtest.h>

namespace velmor::server {
namespace {

TEST(PlainTextTest, KeepsOnlyTheVisibleText) {
  struct Case {
    const char* html;
    const char* text;
  };
  // Each tag boundary and whitespace run becomes one space with the ends trimmed; style and script
  // bodies and comments vanish in any case; unknown entities stay.
  const Case cases[] = {
      {"<p>Hello</p><p>world</p>", "Hello world"},
      {"  <div>\n  spaced \t out </div> ", "spaced out"},
      {"Tom &amp; Jerry &lt;3 &quot;hi&quot; &#39;x&#39;&nbsp;y", "Tom & Jerry <3 \"hi\" 'x' y"},
      {"<style>p { color: red }</style><p>shown</p><SCRIPT>alert(1)</SCRIPT>", "shown"},
      {"a<!-- hidden <p>not</p> -->b", "a b"},
      {"&unknown; stays", "&unknown; stays"},
      {"cut <b", "cut"},
  };
  for (const auto& [html, text] : cases) {
    SCOPED_TRACE(html);
    EXPECT_EQ(plain_text(html), text);
  }
}

TEST(PlainTextTest, CutsOnCharacterBoundaries) {
  // Counts characters, not bytes: the four characters "héll" take five bytes.
  EXPECT_EQ(leading_characters("héllo wörld", 4), "héll");
  EXPECT_EQ(leading_characters("short", 200), "short");
  EXPECT_EQ(leading_characters("日本語テキスト", 3), "日本語");
}

}  // namespace
}  // namespace velmor::server
