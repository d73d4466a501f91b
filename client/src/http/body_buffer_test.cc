/*
 * Tests the reply-body buffer. grown_capacity is checked against a table of growth steps, and
 * BodyBuffer appends under several limits and piece sizes for its capacity bounds and
 * all-or-nothing refusal. Reservations are checked next, then which Content-Length values
 * announced_body_length accepts.
 */
#include "http/body_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace vemra::norvale::http {
namespace {

// The largest size_t, used as a limit that never binds and to reach overflow near it.
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kGiB = std::size_t{1} << 30;

TEST(GrownCapacity, DoublesFromAMinimumAndJumpsToTheLimitPastItsHalf) {
  // Traced: {1500, 1501, 4096} would double to 3000, past the half of 2048, so the limit comes
  // back; {1024, 1025} doubles to 2048, equal to the half, which stands. In the last row current
  // is already past half, so the limit is returned before 2 * current could wrap.
  const struct {
    std::size_t current, needed, limit, capacity;
  } cases[] = {
      {0, 1, 4096, 256},             // the minimum
      {0, 1000, 4096, 1000},         // what is needed, when that is more
      {256, 257, 4096, 512},         // twice the current
      {512, 2000, 4096, 2000},       // what is needed, when that is more than twice
      {1024, 1025, 4096, 2048},      // exactly half the limit is not past it
      {2048, 2049, 4096, 4096},      // from half to the limit
      {1500, 1501, 4096, 4096},      // twice would pass half: the limit, not 3000
      {0, 3000, 4096, 4096},         // needed past half: the limit
      {0, 1, 300, 300},              // the minimum past half: the limit
      {3000, 3001, 4096, 4096},      // already past half, after a reservation
      {kGiB / 4, kGiB / 4 + 1, kGiB, kGiB / 2},
      {kGiB / 2, kGiB / 2 + 1, kGiB, kGiB},
      {std::size_t{1} << 40, (std::size_t{1} << 40) + 1, kNoLimit, std::size_t{1} << 41},
      {kNoLimit / 2 + 1, kNoLimit / 2 + 2, kNoLimit, kNoLimit},  // twice would overflow
  };
  for (const auto& c : cases)
    EXPECT_EQ(grown_capacity(c.current, c.needed, c.limit), c.capacity)
        << c.current << " needing " << c.needed << " of " << c.limit;
}

// Bytes that differ from one offset to the next, so that a misplaced or
// repeated piece shows.
std::string pattern(std::size_t from, std::size_t size) {
  std::string out(size, '\0');
  // Each byte depends only on its absolute offset, cycling through 23 letters, so pieces made from
  // the running length join up to pattern(0, total).
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>('a' + (from + i) % 23);
  return out;
}

TEST(BodyBuffer, GrowsWithinOneAndAHalfTimesItsLimitAndRefusesWhatWouldPassIt) {
  // Piece sizes include ones equal to, above and not dividing the limits; 5000 under a limit of
  // 4096 is refused on the first append, with nothing held.
  for (const std::size_t limit : {1000, 4096, 10'000}) {
    for (const std::size_t piece : {1, 7, 100, 333, 1000, 2049, 4096, 5000}) {
      BodyBuffer buffer(limit);
      std::string expected;
      for (;;) {
        const std::string bytes = pattern(expected.size(), piece);
        const std::size_t before = buffer.capacity();
        const auto appended = buffer.append(bytes);
        const std::size_t after = buffer.capacity();
        SCOPED_TRACE(::testing::Message() << "limit " << limit << ", pieces of " << piece
                                          << ", " << expected.size() << " held");
        EXPECT_LE(after, limit);
        if (after != before) {
          // In integers this is before + after <= 1.5 * limit; a growth from exactly half to the
          // limit, 2048 to 4096, totals 6144 and meets it with equality.
          EXPECT_LE(2 * (before + after), 3 * limit) << before << " to " << after;
        }
        // A refused append must leave the contents as they were, and the loop ends there.
        if (expected.size() + piece > limit) {
          EXPECT_EQ(appended, BodyBuffer::Append::PastLimit);
          EXPECT_EQ(buffer.contents(), expected);
          break;
        }
        ASSERT_EQ(appended, BodyBuffer::Append::Done);
        expected += bytes;
        ASSERT_EQ(buffer.contents(), expected);
      }
      // take still gives back every byte accepted before the refusal.
      EXPECT_EQ(std::move(buffer).take(), expected);
    }
  }
}

TEST(BodyBuffer, Reservations) {
  // An empty string's capacity is the library's own; a case that expects it shows nothing was
  // reserved.
  const std::size_t unreserved = std::string().capacity();
  const struct {
    const char* what;
    std::size_t limit;
    std::size_t held;  // bytes appended before the reservation
    std::size_t total;
    std::size_t capacity;
  } cases[] = {
      {"exactly what was asked", 4096, 0, 3000, 3000},
      {"up to the limit", 4096, 0, 4096, 4096},
      {"past the limit: nothing", 4096, 0, 4097, unreserved},
      {"once bytes are held: nothing", 4096, 300, 3000, 300},
      {"more than a string can hold: nothing", kNoLimit, 0, std::string().max_size() + 1,
       unreserved},
  };
  // In "once bytes are held", appending 300 grows the block to 300, above the 256 minimum, and the
  // reservation is then ignored. The max_size case makes the string's reserve throw, which regrow
  // catches.
  for (const auto& c : cases) {
    BodyBuffer buffer(c.limit);
    ASSERT_EQ(buffer.append(pattern(0, c.held)), BodyBuffer::Append::Done) << c.what;
    buffer.reserve(c.total);
    EXPECT_EQ(buffer.capacity(), c.capacity) << c.what;
    EXPECT_EQ(buffer.contents(), pattern(0, c.held)) << c.what;
  }
}

TEST(BodyBuffer, AReservedBodyFillsItsBlockWithoutGrowingAndOutgrowsItOnlyToTheLimit) {
  BodyBuffer buffer(4096);
  buffer.reserve(3000);
  const std::string body = pattern(0, 4096);
  // Four pieces of 750 fill the reserved 3000 exactly, with no growth.
  for (std::size_t at = 0; at < 3000; at += 750) {
    ASSERT_EQ(buffer.append(std::string_view(body).substr(at, 750)), BodyBuffer::Append::Done);
    EXPECT_EQ(buffer.capacity(), 3000u);
  }
  const char* block = buffer.contents().data();
  // The rest needs 4096 in all. Since 3000 already passes half the limit, grown_capacity gives
  // 4096, not 6000, and the block moves.
  ASSERT_EQ(buffer.append(std::string_view(body).substr(3000)), BodyBuffer::Append::Done);
  EXPECT_EQ(buffer.capacity(), 4096u);  // not twice the reservation
  EXPECT_NE(buffer.contents().data(), block);
  block = buffer.contents().data();
  const std::string taken = std::move(buffer).take();
  EXPECT_EQ(taken, body);
  EXPECT_EQ(taken.data(), block);  // moved out, not copied
}

TEST(AnnouncedBodyLength, OnlyASingleDecimalContentLengthWithoutTransferEncoding) {
  // Names match in any letter case, leading zeros are allowed, and the largest 64-bit value is
  // accepted while one more is refused. A sign, a space, a list, hex, a repeated header even with
  // the same value, or a Transfer-Encoding before or after gives none.
  const struct {
    Headers headers;
    std::optional<std::size_t> length;
  } cases[] = {
      {{{"Content-Length", "3000"}}, 3000},
      {{{"content-length", "0"}}, 0},
      {{{"Content-Type", "application/json"}, {"CONTENT-LENGTH", "007"}}, 7},
      {{{"Content-Length", "18446744073709551615"}}, kNoLimit},
      {{}, std::nullopt},
      {{{"Content-Length", ""}}, std::nullopt},
      {{{"Content-Length", "12a"}}, std::nullopt},
      {{{"Content-Length", "-1"}}, std::nullopt},
      {{{"Content-Length", "+5"}}, std::nullopt},
      {{{"Content-Length", "1 2"}}, std::nullopt},
      {{{"Content-Length", "5, 5"}}, std::nullopt},
      {{{"Content-Length", "0x10"}}, std::nullopt},
      {{{"Content-Length", "18446744073709551616"}}, std::nullopt},  // one past the largest
      {{{"Content-Length", "10"}, {"Content-Length", "10"}}, std::nullopt},
      {{{"Transfer-Encoding", "chunked"}, {"Content-Length", "10"}}, std::nullopt},
      {{{"Content-Length", "10"}, {"transfer-encoding", "gzip"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.headers) shown += name + ": " + value + "; ";
    EXPECT_EQ(announced_body_length(c.headers), c.length) << shown;
  }
}

}  // namespace
}  // namespace vemra::norvale::http
