/*
 * Tests Result through small functions that return a value or an err and chain steps with
 * VEMRA_TRY and VEMRA_TRY_VOID. The checks cover the first failing step's error, value and error
 * kept apart when both are strings, move-only values, and void results.
 */
#include "util/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vemra {
namespace {

Result<int, std::string> parse_digit(char c) {
  if (c < '0' || c > '9') return err(std::string("not a digit: ") + c);
  return c - '0';
}

Result<int, std::string> sum_of_digits(char a, char b) {
  VEMRA_TRY(int x, parse_digit(a));
  VEMRA_TRY(int y, parse_digit(b));
  return x + y;
}

TEST(Result, PropagatesTheFirstError) {
  EXPECT_EQ(sum_of_digits('3', '4').value(), 7);
  EXPECT_EQ(sum_of_digits('3', 'x').error(), "not a digit: x");
  // Both characters are bad, but 'y' is parsed first, so its error returns before 'x' is looked
  // at.
  EXPECT_EQ(sum_of_digits('y', 'x').error(), "not a digit: y");
}

TEST(Result, KeepsValueAndErrorApartWhenTheyShareAType) {
  Result<std::string, std::string> ok = std::string("v");
  Result<std::string, std::string> bad = err(std::string("e"));
  EXPECT_TRUE(ok.ok());
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(*ok, "v");
  EXPECT_EQ(bad.error(), "e");
}

TEST(Result, HoldsMoveOnlyValues) {
  Result<std::unique_ptr<int>, int> r = std::make_unique<int>(5);
  std::unique_ptr<int> p = std::move(r).value();
  EXPECT_EQ(*p, 5);
}

Result<void, int> check_positive(int v) {
  if (v <= 0) return err(v);
  return {};
}

Result<void, int> check_both(int a, int b) {
  VEMRA_TRY_VOID(check_positive(a));
  VEMRA_TRY_VOID(check_positive(b));
  return {};
}

TEST(Result, VoidResultsPropagateToo) {
  EXPECT_TRUE(check_both(1, 2).ok());
  EXPECT_EQ(check_both(1, -2).error(), -2);
}

}  // namespace
}  // namespace vemra
