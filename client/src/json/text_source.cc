/*
 * Implements the strict text reader. value() tries the inline fast paths first; value_in_full then
 * reads a pending colon and whitespace, and hands off to number() or other_value(). Containers
 * push a Level when opened. next_element() and next_key() read the commas, and close() pops the
 * Level at the closing bracket. pos_, depth_ with levels_, pending_colon_, value_start_ and
 * scratch_ are shared across calls, so the calls must follow the order the values take in the
 * text. Every failure goes through fail_after, which turns a byte count into a line and column.
 */
#include "json/text_source.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "util/utf8.h"

namespace vemra::norvale::json {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// 1e0 to 1e22, every one an exact double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Any byte that is not a hex digit gives -1, which hex4() reports as an invalid escape.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes 1 to 4 bytes depending on the code point's size; for example, 0xE9 becomes 0xC3 0xA9. The
// callers pass at most 0x10FFFF, because escape() builds larger values only from surrogate pairs.
void append_utf8(std::string& out, unsigned code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// A decimal number that does not fit a double is either too large or too
// small; the decimal exponent of its first significant digit tells which.
bool too_large(std::string_view lexeme) {
  // Worked examples: "123.4e5" has its first significant digit at 10^2, plus exponent 5, giving 7
  // > 0, so it is too large. "0.001e-400" gives -3 - 400, so it is too small.
  std::size_t i = lexeme[0] == '-' ? 1 : 0;
  long long magnitude = 0;
  bool significant = false;
  for (; i < lexeme.size() && is_digit(lexeme[i]); ++i) {
    if (lexeme[i] != '0') significant = true;
    if (significant) ++magnitude;
  }
  // A count of n digits from the first non-zero one means that digit stands at 10^(n-1). With no
  // significant digit before the point, the fraction's leading zeros lower the position instead.
  magnitude = significant ? magnitude - 1 : 0;
  if (!significant && i < lexeme.size() && lexeme[i] == '.') {
    for (++i; i < lexeme.size() && lexeme[i] == '0'; ++i) --magnitude;
    --magnitude;
  }
  while (i < lexeme.size() && lexeme[i] != 'e' && lexeme[i] != 'E') ++i;
  long long exponent = 0;
  if (i < lexeme.size()) {
    ++i;
    const bool negative = lexeme[i] == '-';
    if (lexeme[i] == '-' || lexeme[i] == '+') ++i;
    // The cap also keeps exponent * 10 from overflowing on a very long run of exponent digits.
    constexpr long long kCap = 1'000'000'000'000LL;  // far beyond any double
    for (; i < lexeme.size(); ++i) exponent = std::min(kCap, exponent * 10 + (lexeme[i] - '0'));
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

}  // namespace

JsonError TextSource::fail_after(std::size_t read, std::string description) const {
  // `read` bytes have been read; the last of them is where the failure lies.
  const std::string_view before = text_.substr(0, read);
  const std::size_t line = 1 + std::count(before.begin(), before.end(), '\n');
  const std::size_t line_start = before.rfind('\n');
  const std::size_t column = line_start == std::string_view::npos ? read : read - line_start - 1;
  return JsonError{std::move(description), JsonError::Position{line, column}};
}

JsonError TextSource::fail(std::string description) const {
  return fail_after(pos_, std::move(description));
}

// Adding one makes the byte at `at` the last one read, which is the byte fail_after reports.
JsonError TextSource::fail_at(std::size_t at, std::string description) const {
  return fail_after(at + 1, std::move(description));
}

// Placed at the last byte of the text, so an empty text fails at column 0.
JsonError TextSource::fail_at_end(std::string description) const {
  return fail_after(text_.size(), std::move(description));
}

Result<void, JsonError> TextSource::finish() {
  skip_whitespace();
  if (!at_end()) return err(fail_at(pos_, "trailing characters"));
  return {};
}

// next_key() only marks the colon as pending, so value() reads it before the member's value.
Result<void, JsonError> TextSource::colon() {
  skip_whitespace();
  if (at_end()) return err(fail_at_end("EOF while parsing an object"));
  if (peek() != ':') return err(fail_at(pos_, "expected `:`"));
  ++pos_;
  pending_colon_ = false;
  return {};
}

// `result` already holds a default Token, and the readers fill it in place. The colon and
// whitespace come before value_start_ is set, so text_of() slices from the value's first byte.
void TextSource::value_in_full(Result<Token, JsonError>& result) {
  if (pending_colon_) {
    if (auto read = colon(); !read.ok()) {
      result = err(std::move(read).error());
      return;
    }
  }
  skip_whitespace();
  value_start_ = pos_;
  if (!at_end() && (peek() == '-' || (peek() >= '0' && peek() <= '9'))) {
    if (auto read = number(result.value()); !read.ok()) result = err(std::move(read).error());
    return;
  }
  if (auto read = other_value(result.value()); !read.ok()) result = err(std::move(read).error());
}

Result<void, JsonError> TextSource::other_value(Token& token) {
  if (at_end()) return err(fail_at_end("EOF while parsing a value"));
  switch (peek()) {
    case '"': {
      ++pos_;
      VEMRA_TRY_VOID(string(token.text));
      token.kind = Token::Kind::String;
      return {};
    }
    case '[': return open(Token::Kind::Array, token);
    case '{': return open(Token::Kind::Object, token);
    case 't':
      ++pos_;
      VEMRA_TRY_VOID(literal("rue"));
      token.kind = Token::Kind::Bool;
      token.boolean = true;
      return {};
    case 'f':
      ++pos_;
      VEMRA_TRY_VOID(literal("alse"));
      // boolean keeps its default, false.
      token.kind = Token::Kind::Bool;
      return {};
    case 'n':
      ++pos_;
      // The kind stays Null, as set in the default Token.
      return literal("ull");
    default: return err(fail_at(pos_, "expected value"));
  }
}

Result<void, JsonError> TextSource::open(Token::Kind kind, Token& token) {
  // levels_ has kMaxDepth slots. One more container fails at its opening bracket, before pos_
  // moves.
  if (depth_ >= levels_.size()) return err(fail_at(pos_, "recursion limit exceeded"));
  ++pos_;
  // first is set so that the first element or key is read without a leading comma.
  levels_[depth_++] = Level{kind == Token::Kind::Object, true};
  token.kind = kind;
  return {};
}

Result<std::string, JsonError> TextSource::text_of(const Token& first) {
  const std::size_t start = value_start_;  // reading the rest moves it
  VEMRA_TRY_VOID(skip_rest(first));
  // skip_rest() leaves pos_ just past the value's last byte, so the slice is exactly the value's
  // bytes, including any whitespace inside it.
  return std::string(text_.substr(start, pos_ - start));
}

Result<void, JsonError> TextSource::skip() {
  const auto first = value();  // the token is used where it is, not copied
  if (!first.ok()) return err(first.error());
  return skip_rest(first.value());
}

// Iterative, so that skipping deep values takes no stack: reads until the
// innermost open container has ended.
Result<void, JsonError> TextSource::skip_container() {
  // outer is the depth before the innermost container opened. A nested value() raises depth_ and
  // each close lowers it, so the loop ends once that container has closed.
  const std::size_t outer = depth_ - 1;
  while (depth_ > outer) {
    if (levels_[depth_ - 1].object) {
      VEMRA_TRY(const auto key, next_key());
      // No key means close() has already lowered depth_, so the while condition is checked again.
      // After a key, value() reads its colon and the member's value.
      if (!key) continue;
    } else {
      VEMRA_TRY(const bool more, next_element());
      if (!more) continue;
    }
    VEMRA_TRY_VOID(value());
  }
  return {};
}

// The closing bracket is checked before the comma, so "[]" ends without one. In "[1,]" the comma
// is read and the ']' after it is reported.
Result<bool, JsonError> TextSource::next_element_in_full() {
  skip_whitespace();
  if (at_end()) return err(fail_at_end("EOF while parsing a list"));
  if (peek() == ']') {
    close();
    return false;
  }
  Level& level = levels_[depth_ - 1];
  if (level.first) {
    level.first = false;
    return true;
  }
  if (peek() != ',') return err(fail_at(pos_, "expected `,` or `]`"));
  ++pos_;
  skip_whitespace();
  if (!at_end() && peek() == ']') return err(fail_at(pos_, "trailing comma"));
  return true;
}

// Like next_element(): a comma is required before every key but the first. Reading a key sets
// pending_colon_, so the following value() checks for the ':'.
Result<std::optional<std::string_view>, JsonError> TextSource::next_key() {
  skip_whitespace();
  if (at_end()) return err(fail_at_end("EOF while parsing an object"));
  if (peek() == '}') {
    close();
    return std::optional<std::string_view>();
  }
  Level& level = levels_[depth_ - 1];
  if (level.first) {
    level.first = false;
  } else {
    if (peek() != ',') return err(fail_at(pos_, "expected `,` or `}`"));
    ++pos_;
    skip_whitespace();
    if (at_end()) return err(fail_at_end("EOF while parsing an object"));
    if (peek() == '}') return err(fail_at(pos_, "trailing comma"));
  }
  if (peek() != '"') return err(fail_at(pos_, "key must be a string"));
  ++pos_;
  std::string_view key;
  VEMRA_TRY_VOID(string(key));
  pending_colon_ = true;
  return std::optional<std::string_view>(key);
}

// Called after the first letter, so "true" is checked as 't' followed by "rue". Any other byte
// fails where it differs.
Result<void, JsonError> TextSource::literal(std::string_view rest) {
  for (const char expected : rest) {
    if (at_end()) return err(fail_at_end("EOF while parsing a value"));
    if (peek() != expected) return err(fail_at(pos_, "expected ident"));
    ++pos_;
  }
  return {};
}

// Called after the opening quote. A string without escapes is handed out as
// a view of the text itself; one with escapes is decoded into scratch_.
Result<void, JsonError> TextSource::string(std::string_view& out) {
  // At the first backslash, the bytes read so far are copied into scratch_, and everything after
  // is appended to it. For example, "a\nb" builds 'a', a newline, then 'b'. The returned view then
  // points into scratch_, so the next escaped string overwrites it.
  const std::size_t start = pos_;
  bool decoded = false;
  while (true) {
    if (at_end()) return err(fail_at_end("EOF while parsing a string"));
    const unsigned char c = static_cast<unsigned char>(peek());
    if (c == '"') {
      ++pos_;
      // The view stops short of the closing quote, which is pos_ - 1.
      out = decoded ? std::string_view(scratch_) : text_.substr(start, pos_ - 1 - start);
      return {};
    }
    if (c == '\\') {
      if (!decoded) scratch_.assign(text_.substr(start, pos_ - start));
      decoded = true;
      ++pos_;
      VEMRA_TRY_VOID(escape());
      continue;
    }
    if (c < 0x20)
      return err(fail_at(pos_, "control character (\\u0000-\\u001F) found while parsing a string"));
    std::size_t length = 1;
    if (c >= 0x80) {
      // A byte of 0x80 or more must begin a character that decode_utf8 accepts. Its length moves
      // pos_ past the whole character at once.
      const auto character = decode_utf8(text_, pos_);
      if (!character) return err(fail_at(pos_, "invalid unicode code point"));
      length = character->length;
    }
    if (decoded) scratch_.append(text_.substr(pos_, length));
    pos_ += length;
  }
}

// Called after the backslash; appends the escaped character to scratch_.
Result<void, JsonError> TextSource::escape() {
  if (at_end()) return err(fail_at_end("EOF while parsing a string"));
  const char c = text_[pos_++];
  switch (c) {
    case '"': scratch_ += '"'; return {};
    case '\\': scratch_ += '\\'; return {};
    case '/': scratch_ += '/'; return {};
    case 'b': scratch_ += '\b'; return {};
    case 'f': scratch_ += '\f'; return {};
    case 'n': scratch_ += '\n'; return {};
    case 'r': scratch_ += '\r'; return {};
    case 't': scratch_ += '\t'; return {};
    case 'u': break;
    // pos_ - 1 points back at the escape letter.
    default: return err(fail_at(pos_ - 1, "invalid escape"));
  }
  VEMRA_TRY(const unsigned unit, hex4());
  if (unit >= 0xDC00 && unit <= 0xDFFF)
    return err(fail_at(pos_ - 1, "lone trailing surrogate in hex escape"));
  if (unit < 0xD800 || unit > 0xDBFF) {
    append_utf8(scratch_, unit);
    return {};
  }
  // A leading surrogate must be followed at once by the escape of a trailing one.
  if (text_.substr(pos_, 2) != "\\u")
    return err(fail_at(pos_ - 1, "lone leading surrogate in hex escape"));
  pos_ += 2;
  VEMRA_TRY(const unsigned trailing, hex4());
  if (trailing < 0xDC00 || trailing > 0xDFFF)
    return err(fail_at(pos_ - 1, "lone leading surrogate in hex escape"));
  append_utf8(scratch_, 0x10000 + ((unit - 0xD800) << 10) + (trailing - 0xDC00));
  return {};
}

// Reads exactly four hex digits, most significant first; "00e9" gives 233.
Result<unsigned, JsonError> TextSource::hex4() {
  unsigned value = 0;
  for (int i = 0; i < 4; ++i) {
    if (at_end()) return err(fail_at_end("EOF while parsing a string"));
    const int digit = hex_digit(peek());
    if (digit < 0) return err(fail_at(pos_, "invalid escape"));
    value = value * 16 + static_cast<unsigned>(digit);
    ++pos_;
  }
  return value;
}

// Reads the JSON number grammar, and also collects a significand and a decimal exponent. Integers
// are given exactly when from_chars fits them in 64 bits; everything else becomes a double.
Result<void, JsonError> TextSource::number(Token& token) {
  const std::size_t start = pos_;
  // The significand's digits as one integer, exact while there are at most
  // 19 of them, and the decimal exponent: what the fast road below needs.
  std::uint64_t significand = 0;
  std::size_t digit_count = 0;
  std::int64_t exponent = 0;
  // The message depends on whether the text ended or held a byte that cannot start a digit.
  const auto no_digit = [&] {
    return at_end() ? fail_at_end("EOF while parsing a value") : fail_at(pos_, "invalid number");
  };
  // Reads one or more significand digits; false when there is none.
  const auto digits = [&] {
    const std::size_t first = pos_;
    // Past 19 digits the sum wraps, and digit_count keeps the fast road from using it.
    for (; !at_end() && is_digit(peek()); ++pos_)
      significand = significand * 10 + static_cast<unsigned>(peek() - '0');
    digit_count += pos_ - first;
    return pos_ > first;
  };
  const bool negative = peek() == '-';
  if (negative) ++pos_;
  // A lone "0" is allowed, but "01" fails at the second digit.
  if (!at_end() && peek() == '0') {
    ++pos_;
    ++digit_count;
    if (!at_end() && is_digit(peek())) return err(fail_at(pos_, "invalid number"));
  } else if (!digits()) {
    return err(no_digit());
  }
  bool integral = true;
  if (!at_end() && peek() == '.') {
    integral = false;
    ++pos_;
    const std::size_t before = digit_count;
    if (!digits()) return err(no_digit());
    // Each fraction digit lowers the exponent by one; for example, "1.25" gives significand 125
    // and exponent -2.
    exponent -= static_cast<std::int64_t>(digit_count - before);
  }
  if (!at_end() && (peek() == 'e' || peek() == 'E')) {
    integral = false;
    ++pos_;
    // The sign is noted before it is skipped.
    const bool minus = !at_end() && peek() == '-';
    if (!at_end() && (peek() == '+' || peek() == '-')) ++pos_;
    if (at_end() || !is_digit(peek())) return err(no_digit());
    std::int64_t written = 0;
    constexpr std::int64_t kCap = 1'000'000;  // beyond the fast road, not beyond from_chars
    // The cap keeps written from overflowing, and a capped exponent only sends the number past the
    // fast road.
    for (; !at_end() && is_digit(peek()); ++pos_) written = std::min(kCap, written * 10 + (peek() - '0'));
    exponent += minus ? -written : written;
  }
  const std::string_view lexeme = text_.substr(start, pos_ - start);
  const char* first = lexeme.data();
  const char* last = first + lexeme.size();
  // Integers keep their exact value when they fit 64 bits; larger ones
  // become floating-point numbers.
  if (integral && negative) {
    // "-5" gives Int -5. A value below the int64 range fails here and falls through to Float.
    if (std::from_chars(first, last, token.int_value).ec == std::errc()) {
      token.kind = Token::Kind::Int;
      return {};
    }
  } else if (integral) {
    // "18446744073709551615" fits, but 2^64 fails here and becomes a Float.
    if (std::from_chars(first, last, token.uint_value).ec == std::errc()) {
      token.kind = Token::Kind::UInt;
      return {};
    }
  }
  token.kind = Token::Kind::Float;
  // A significand and a power of ten that are both exact doubles give the
  // nearest double in one rounding, the value from_chars finds the long way.
  constexpr std::uint64_t kExactSignificand = std::uint64_t{1} << 53;
  // With significand at most 2^53 and the power of ten at most 10^22, both are exact doubles. For
  // example, "1.5e3" gives significand 15 and exponent 2, so 15 * 100 = 1500.
  if (digit_count <= 19 && significand <= kExactSignificand && exponent >= -22 && exponent <= 22) {
    const double magnitude = exponent < 0 ? static_cast<double>(significand) / kPowersOfTen[-exponent]
                                          : static_cast<double>(significand) * kPowersOfTen[exponent];
    token.float_value = negative ? -magnitude : magnitude;
    return {};
  }
  // from_chars fails here only when the value is out of range; too_large() then decides between
  // overflow and underflow.
  if (std::from_chars(first, last, token.float_value).ec == std::errc()) return {};
  // Reported at the number's last byte.
  if (too_large(lexeme)) return err(fail_at(pos_ - 1, "number out of range"));
  // Too small to tell from zero.
  token.float_value = negative ? -0.0 : 0.0;
  return {};
}

}  // namespace vemra::norvale::json
