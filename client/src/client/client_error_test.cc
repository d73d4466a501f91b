/*
 * Checks each error kind's rendered message, including HTTP and JSON variants with and without
 * extra detail and empty texts, that kind numbers follow the declared order, and that an OS error
 * code picks up the system text.
 */
#include "client/client_error.h"

#include <gtest/gtest.h>

namespace vemra::norvale {
namespace {

// An error paired with the exact text fmt must give for it.
struct RenderCase {
  ClientError error;
  std::string message;
};

TEST(ClientError, RendersEachKindIntoItsTemplate) {
  // HttpError, IoError and JsonError entries go through ClientError's implicit converting
  // constructors.
  const RenderCase cases[] = {
      {HttpError::builder(), "HTTP request failed: builder error"},
      {HttpError::request("https://x/ruvo"),
       "HTTP request failed: error sending request for url (https://x/ruvo)"},
      {HttpError::redirect("https://x/a"),
       "HTTP request failed: error following redirect for url (https://x/a)"},
      {HttpError::decode(), "HTTP request failed: error decoding response body"},
      {ClientError::api(429, "rate limited"), "API error (code=429): rate limited"},
      {ClientError::api(-1, "x"), "API error (code=-1): x"},
      {ClientError::api(0, ""), "API error (code=0): "},
      {ClientError::auth("credential mutex poisoned"),
       "Authentication failed: credential mutex poisoned"},
      {IoError{"No such file or directory", 2}, "IO error: No such file or directory (os error 2)"},
      {IoError::other("failed to write whole buffer"), "IO error: failed to write whole buffer"},
      {JsonError{"missing field `api_key`", JsonError::Position{1, 2}},
       "JSON error: missing field `api_key` at line 1 column 2"},
      {JsonError{"invalid type: null, expected a string", std::nullopt},
       "JSON error: invalid type: null, expected a string"},
      {ClientError::timeout(Duration::from_secs(120)), "Operation timed out after 120s"},
      {ClientError::device_not_found("norvale-kc"), "Device not found: 'norvale-kc'"},
      {ClientError::device_not_found(""), "Device not found: ''"},
      {ClientError::invalid_input("shots must be greater than 0"),
       "Invalid input: shots must be greater than 0"},
      {ClientError::conversion("bad gate"), "Circuit-to-TOVA conversion error: bad gate"},
  };
  // Messages must match exactly, so each template's spacing and punctuation are fixed here.
  for (const auto& c : cases) EXPECT_EQ(c.error.fmt(), c.message);
}

// These numbers are part of the interface, so reordering Kind or the payload variant breaks this
// test.
TEST(ClientError, KindNumbersFollowTheDeclaredOrder) {
  EXPECT_EQ(static_cast<int>(ClientError(HttpError::builder()).kind()), 0);
  EXPECT_EQ(static_cast<int>(ClientError::api(1, "").kind()), 1);
  EXPECT_EQ(static_cast<int>(ClientError::auth("").kind()), 2);
  EXPECT_EQ(static_cast<int>(ClientError(IoError::other("")).kind()), 3);
  EXPECT_EQ(static_cast<int>(ClientError(JsonError{}).kind()), 4);
  // A default Duration is enough, since only the kind is checked.
  EXPECT_EQ(static_cast<int>(ClientError::timeout({}).kind()), 5);
  EXPECT_EQ(static_cast<int>(ClientError::device_not_found("").kind()), 6);
  EXPECT_EQ(static_cast<int>(ClientError::invalid_input("").kind()), 7);
  EXPECT_EQ(static_cast<int>(ClientError::conversion("").kind()), 8);
}

TEST(ClientError, OsErrorsCarryTheSystemTextAndCode) {
  // Errno 2 is ENOENT on Linux, whose system text is expected here.
  const IoError e = IoError::from_errno(2);
  EXPECT_EQ(e.describe(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace vemra::norvale
