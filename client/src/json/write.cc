/*
 * Turns Value trees into compact JSON text. append_value walks the tree recursively, handing
 * strings and keys to append_text, which checks UTF-8 before append_string quotes and escapes
 * them, and numbers to number_text. The first refused string or non-finite float stops the walk
 * with an error that has no position. write_compact returns the text only on success, so the
 * partly filled buffer is dropped.
 */
#include "json/write.h"

#include <cmath>
#include <cstdint>

#include "debug/number_text.h"
#include "util/utf8.h"

namespace vemra::norvale::json {
namespace {

// These are exactly the bytes that JSON forbids raw inside a string; DEL and bytes from 0x80 up
// pass through.
bool needs_escape(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\'; }

// The two-character escape JSON has for some bytes, or nothing.
std::string_view short_escape(unsigned char byte) {
  switch (byte) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return {};
  }
}

// Writer errors carry no position, since they come from a tree and not from text.
JsonError refused(const char* description) { return JsonError{description, std::nullopt}; }

Result<void, JsonError> append_text(std::string& out, const std::string& text) {
  // Validation comes before any byte is written, so a refused string adds nothing to out.
  if (!is_valid_utf8(text)) return err(refused("string is not valid UTF-8"));
  append_string(out, text);
  return {};
}

Result<void, JsonError> append_value(std::string& out, const Value& value) {
  switch (value.type()) {
    case Value::value_t::null: out += "null"; return {};
    case Value::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return {};
    case Value::value_t::number_float:
      // NaN and infinities have no JSON form; finite floats fall through to the shared number
      // case.
      if (!std::isfinite(value.get<double>())) return err(refused("number is not finite"));
      [[fallthrough]];
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned: out += number_text(value); return {};
    case Value::value_t::string: return append_text(out, value.get_ref<const std::string&>());
    case Value::value_t::array: {
      out += '[';
      for (auto it = value.cbegin(); it != value.cend(); ++it) {
        if (it != value.cbegin()) out += ',';
        // Returns at the first nested failure; the elements after it are not visited.
        VEMRA_TRY_VOID(append_value(out, *it));
      }
      out += ']';
      return {};
    }
    case Value::value_t::object: {
      // The tree keeps its members sorted by key bytes already.
      out += '{';
      for (auto it = value.cbegin(); it != value.cend(); ++it) {
        if (it != value.cbegin()) out += ',';
        VEMRA_TRY_VOID(append_text(out, it.key()));
        out += ':';
        // Keys go through the same UTF-8 check as string values.
        VEMRA_TRY_VOID(append_value(out, it.value()));
      }
      out += '}';
      return {};
    }
    case Value::value_t::binary:
    case Value::value_t::discarded: break;
  }
  // Binary and discarded values reach this point after leaving the switch.
  return err(refused("value has no JSON text"));
}

}  // namespace

void append_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!needs_escape(byte)) continue;
    // Unescaped bytes are copied as one run up to the byte that needs escaping, instead of one
    // byte at a time.
    out += text.substr(copied, i - copied);
    copied = i + 1;
    if (const std::string_view escape = short_escape(byte); !escape.empty()) {
      out += escape;
    } else {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  // Copies whatever follows the last escaped byte, or the whole text when nothing needed escaping.
  out += text.substr(copied);
  out += '"';
}

std::string number_text(const Value& number) {
  if (number.is_number_float()) return json_float_text(number.get<double>());
  if (number.is_number_unsigned()) return std::to_string(number.get<std::uint64_t>());
  // Whatever is neither float nor unsigned is read as int64, so a non-number here breaks the
  // precondition.
  return std::to_string(number.get<std::int64_t>());
}

std::string number_text(const Token& number) {
  if (number.kind == Token::Kind::Float) return json_float_text(number.float_value);
  if (number.kind == Token::Kind::UInt) return std::to_string(number.uint_value);
  // Int is the fallback kind, mirroring the Value overload.
  return std::to_string(number.int_value);
}

Result<std::string, JsonError> write_compact(const Value& value) {
  std::string out;
  VEMRA_TRY_VOID(append_value(out, value));
  return out;
}

}  // namespace vemra::norvale::json
