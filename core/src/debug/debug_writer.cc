#include "debug/debug_writer.h"

#include <cstdio>

#include "debug/number_text.h"

namespace vemra {

namespace {

void indent(std::string& out, int level) { out.append(static_cast<std::size_t>(level) * 4, ' '); }

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t utf8_sequence_length(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  std::uint32_t code;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

void append_hex_escape(std::string& out, const char* format, unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  out += buffer;
}

}  // namespace

DebugWriter::Composite DebugWriter::record(std::string_view name) {
  return Composite(*this, Composite::Kind::Record, name);
}
DebugWriter::Composite DebugWriter::tuple(std::string_view name) {
  return Composite(*this, Composite::Kind::Tuple, name);
}
DebugWriter::Composite DebugWriter::list() { return Composite(*this, Composite::Kind::List, {}); }
DebugWriter::Composite DebugWriter::set() { return Composite(*this, Composite::Kind::Set, {}); }

DebugWriter::Composite::Composite(DebugWriter& writer, Kind kind, std::string_view name)
    : writer_(writer), kind_(kind), level_(writer.depth_) {
  writer_.out_ += name;
  if (kind_ == Kind::List) writer_.out_ += '[';
  if (kind_ == Kind::Set) writer_.out_ += '{';
}

void DebugWriter::Composite::begin(std::string_view name) {
  std::string& out = writer_.out_;
  const bool first = !has_entries_;
  has_entries_ = true;
  if (writer_.alternate_) {
    if (first) {
      if (kind_ == Kind::Record) out += " {";
      if (kind_ == Kind::Tuple) out += '(';
      out += '\n';
    }
    indent(out, level_ + 1);
  } else if (first) {
    if (kind_ == Kind::Record) out += " { ";
    if (kind_ == Kind::Tuple) out += '(';
  } else {
    out += ", ";
  }
  if (kind_ == Kind::Record) {
    out += name;
    out += ": ";
  }
  writer_.depth_ = level_ + 1;
}

void DebugWriter::Composite::end() {
  writer_.depth_ = level_;
  if (writer_.alternate_) writer_.out_ += ",\n";
}

void DebugWriter::Composite::finish() {
  std::string& out = writer_.out_;
  const bool closes = has_entries_ || kind_ == Kind::List || kind_ == Kind::Set;
  if (!closes) return;
  if (writer_.alternate_ && has_entries_) {
    indent(out, level_);
  } else if (kind_ == Kind::Record) {
    out += ' ';
  }
  switch (kind_) {
    case Kind::Record:
    case Kind::Set:
      out += '}';
      break;
    case Kind::Tuple:
      out += ')';
      break;
    case Kind::List:
      out += ']';
      break;
  }
}

void write_debug(DebugWriter& w, bool value) { w.raw(value ? "true" : "false"); }

void write_debug(DebugWriter& w, double value) { w.raw(float_text(value)); }

void write_debug(DebugWriter& w, uint128 value) {
  char digits[40];
  char* p = digits + sizeof digits;
  do {
    *--p = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  w.raw(std::string_view(p, static_cast<std::size_t>(digits + sizeof digits - p)));
}

void write_debug(DebugWriter& w, std::string_view text) { w.raw(quoted_text(text)); }

void write_debug(DebugWriter& w, const std::complex<double>& value) {
  w.record("Complex").field("re", value.real()).field("im", value.imag()).finish();
}

std::string quoted_text(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    const std::size_t length = utf8_sequence_length(text);
    if (length == 0) {
      append_hex_escape(out, "\\x%02x", byte);
      text.remove_prefix(1);
      continue;
    }
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          append_hex_escape(out, "\\u{%x}", byte);
        } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) {
          // C1 control characters U+0080..U+009F.
          append_hex_escape(out, "\\u{%x}", static_cast<unsigned char>(text[1]));
        } else {
          out.append(text.substr(0, length));
        }
    }
    text.remove_prefix(length);
  }
  out += '"';
  return out;
}

}  // namespace vemra
