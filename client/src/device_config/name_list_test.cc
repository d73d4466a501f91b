#include "device_config/name_list.h"

#include <gtest/gtest.h>

namespace vemra::norvale {
namespace {

using Pieces = std::vector<std::string_view>;

TEST(SplitNameList, KeepsEmptyPiecesAndTrimsUnicodeWhiteSpace) {
  const std::pair<const char*, Pieces> cases[] = {
      {"", {""}},
      {"Q1", {"Q1"}},
      {" Q3 ,Q5,,foo, Q+7", {"Q3", "Q5", "", "foo", "Q+7"}},
      {"Q1,", {"Q1", ""}},
      {",", {"", ""}},
      {"\tQ1\r\n, \x0bQ2\x0c", {"Q1", "Q2"}},
      // No-break space, ideographic space, line separator, next line, en quad.
      {"\xc2\xa0Q1\xe3\x80\x80,\xe2\x80\xa8Q2\xc2\x85,\xe2\x80\x80 C 3 \xe2\x80\x80",
       {"Q1", "Q2", "C 3"}},
      // Zero-width space and BOM are not white space.
      {"\xe2\x80\x8bQ1,\xef\xbb\xbfQ2", {"\xe2\x80\x8bQ1", "\xef\xbb\xbfQ2"}},
      {"C1, C2", {"C1", "C2"}},
      {"\xc3\xa9 ", {"\xc3\xa9"}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(split_name_list(text), pieces) << text;
}

TEST(TrimWhiteSpace, StopsAtBytesThatAreNotWhiteSpace) {
  EXPECT_EQ(trim_white_space("  "), "");
  EXPECT_EQ(trim_white_space("\xc2\xa0\xc2\xa0"), "");
  EXPECT_EQ(trim_white_space(" \xff "), "\xff");  // a stray byte is kept, not skipped over
}

}  // namespace
}  // namespace vemra::norvale
